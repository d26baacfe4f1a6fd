// JPEG through libjpeg-turbo.
//
// Reading takes baseline, progressive and arithmetic-coded files with any subsampling;
// greyscale, YCbCr and RGB become opaque RGB, and so do CMYK and YCCK (stored inverted, as
// Adobe writes them, when the file has an Adobe marker). Every libjpeg error becomes an error
// result with libjpeg's own message ("JPEG: Not a JPEG file: starts with 0x.. 0x.."); nothing is
// printed and the process never exits. Warnings that mean lost image data (a premature end of
// file, including a missing end marker, or corrupt entropy-coded data) fail the read too;
// harmless ones (extraneous bytes between markers, an unknown JFIF version) are ignored.
// Limits besides Image.h's sizes: 1000 scans, 512 MB of libjpeg working memory (progressive
// files hold every coefficient), and a Huffman-coded file must hold at least one bit for each
// 8x8 block it declares.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/Image.h"

namespace imaging {

Result<Image> ReadJpeg(std::span<const std::uint8_t> file);

struct JpegInfo {
  int width = 0;
  int height = 0;
};

// What can be checked without decoding, so that a file is refused when it is loaded rather than
// when it is first drawn: the markers up to and including the first scan header as libjpeg reads
// them, the limits above (size, data for every block), and an end-of-image marker after the scan
// header (a file cut short has none; ReadJpeg would fail on it). Entropy-coded data is not looked
// at, so a file that passes may still fail in ReadJpeg.
Result<JpegInfo> ReadJpegInfo(std::span<const std::uint8_t> file);

enum class JpegSampling { k444, k420 };

struct JpegWriteOptions {
  int quality = 90;                            // clamped to 1..100
  JpegSampling sampling = JpegSampling::k444;  // of the chroma; ignored for greyscale
  bool greyscale = false;                      // one luminance component
  bool progressive = false;                    // libjpeg's standard progression
};

// A JFIF file of the image's colour; alpha is ignored. Returns an empty vector for an invalid
// image or one libjpeg refuses (a side over 65500).
std::vector<std::uint8_t> WriteJpeg(const Image& image, const JpegWriteOptions& options);
// Baseline colour; `subsample` chooses 4:2:0 over 4:4:4.
std::vector<std::uint8_t> WriteJpeg(const Image& image, int quality, bool subsample);

}  // namespace imaging
