/*
 * Checks JPEG writing, decoding and header inspection, looking both at encoded bytes and at
 * decoded pixels. A small gradient goes through WriteJpeg, its frame header is read straight from
 * the bytes, and ReadJpeg's result is compared with the source within a tolerance, as the coding
 * is lossy. Other forms come from libjpeg through LibjpegEncode, and WithFrameSize makes a file
 * claim another size without changing its data. Refusals are matched by the start of their
 * message.
 */
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "imaging/Jpeg.h"
#include "imaging/Png.h"

namespace imaging {
namespace {

int Channel(std::uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// Smooth colour: what JPEG keeps well at high quality, with sides that are not whole blocks.
Image Gradient(int width = 19, int height = 13) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Stays clear of clipping at 0 and 255: at 19 x 13 red ends at 40 + 18 * 160 / 19 = 191 and
      // green at 60 + 12 * 150 / 13 = 198.
      const auto r = static_cast<std::uint32_t>(40 + x * 160 / width);
      const auto g = static_cast<std::uint32_t>(60 + y * 150 / height);
      image.pixels.push_back(0xFF000000 | r << 16 | g << 8 | 0x80);
    }
  }
  return image;
}

// Compares red, green and blue but not alpha. The loop runs over a's pixels and indexes b with the
// same numbers, so b needs at least as many; an empty a gives 0.
int LargestDifference(const Image& a, const Image& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8) {
      largest =
          std::max(largest, std::abs(Channel(a.pixels[i], shift) - Channel(b.pixels[i], shift)));
    }
  }
  return largest;
}

// Offset of the first start-of-frame marker, found by walking the marker segments.
std::size_t FindFrame(const std::vector<std::uint8_t>& file) {
  std::size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const int marker = file[at + 1];
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;  // DHT, JPG and DAC share the range
    if (frame) return at;
    // The length is big-endian and counts its own two bytes but not the marker's: a segment at 2
    // with length bytes 00 10 puts the next marker at 2 + 2 + 16 = 20.
    at += 2 + (file[at + 2] << 8 | file[at + 3]);
  }
  ADD_FAILURE() << "no frame header";
  return 0;
}

struct RoundTrip {
  const char* name;
  JpegWriteOptions options;
  int frameMarker;
  int components;
  int lumaSampling;  // horizontal << 4 | vertical
  int tolerance;
};

TEST(Jpeg, RoundTripsEachWriterForm) {
  const std::vector<RoundTrip> cases = {
      {"4:4:4", {.quality = 95}, 0xC0, 3, 0x11, 8},
      {"4:2:0", {.quality = 95, .sampling = JpegSampling::k420}, 0xC0, 3, 0x22, 12},
      {"progressive 4:4:4", {.quality = 95, .progressive = true}, 0xC2, 3, 0x11, 8},
      {"progressive 4:2:0",
       {.quality = 95, .sampling = JpegSampling::k420, .progressive = true},
       0xC2,
       3,
       0x22,
       12},
      {"greyscale", {.quality = 95, .greyscale = true}, 0xC0, 1, 0x11, 8},
  };
  const Image image = Gradient();
  for (const auto& c : cases) {
    const auto file = WriteJpeg(image, c.options);
    ASSERT_FALSE(file.empty()) << c.name;
    const std::size_t frame = FindFrame(file);
    // Offsets from the marker: its code at 1, length at 2, precision at 4, height at 5, width at
    // 7, component count at 9, then the first component's id at 10 and its sampling byte at 11.
    EXPECT_EQ(file[frame + 1], c.frameMarker) << c.name;
    EXPECT_EQ(file[frame + 9], c.components) << c.name;
    EXPECT_EQ(file[frame + 11], c.lumaSampling) << c.name;

    const auto back = ReadJpeg(file);
    ASSERT_TRUE(back) << c.name << ": " << back.error;
    ASSERT_EQ(back->width, image.width);
    ASSERT_EQ(back->height, image.height);
    // JPEG stores no alpha, so the reader has to supply 0xFF; LargestDifference would not notice a
    // wrong one.
    EXPECT_TRUE(std::all_of(back->pixels.begin(), back->pixels.end(),
                            [](std::uint32_t p) { return p >> 24 == 0xFF; }))
        << c.name << ": opaque";
    Image expected = image;
    if (c.options.greyscale) {
      for (auto& p : expected.pixels) {
        // Luma weights in thousandths, with 500 added to round to nearest. The first pixel (40,
        // 60, 128) gives (11960 + 35220 + 14592 + 500) / 1000 = 62, which becomes 0xFF3E3E3E
        // below.
        const int luma =
            (299 * Channel(p, 16) + 587 * Channel(p, 8) + 114 * Channel(p, 0) + 500) / 1000;
        p = 0xFF000000 | static_cast<std::uint32_t>(luma) * 0x010101;
      }
    }
    EXPECT_LE(LargestDifference(*back, expected), c.tolerance) << c.name;
  }
}

TEST(Jpeg, ShortFormChoosesSubsampling) {
  const Image image = Gradient();
  const auto full = WriteJpeg(image, 90, false);
  const auto subsampled = WriteJpeg(image, 90, true);
  EXPECT_EQ(full[FindFrame(full) + 11], 0x11);
  EXPECT_EQ(subsampled[FindFrame(subsampled) + 11], 0x22);
}

// Files our writer does not make, written with libjpeg itself: every row is `row`. libjpeg's own
// error handling is fine here because the settings are known to be good.
std::vector<std::uint8_t> LibjpegEncode(
    int components, J_COLOR_SPACE space, const std::vector<JSAMPLE>& row,
    const std::function<void(jpeg_compress_struct&)>& configure) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates the output itself and grows it as needed.
  // jpeg_destroy_compress does not release it, so it is copied and freed by hand at the end.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(row.size() / static_cast<std::size_t>(components));
  info.image_height = 8;
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  // Runs after jpeg_set_defaults, which would overwrite the caller's settings, and before
  // jpeg_start_compress, which puts them to use.
  configure(info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {const_cast<JSAMPLE*>(row.data())};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

// 8x8 Adobe-style CMYK, stored inverted as print workflows write it.
std::vector<std::uint8_t> CmykJpeg(J_COLOR_SPACE stored, const std::uint8_t (&ink)[4]) {
  std::vector<JSAMPLE> row(8 * 4);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<JSAMPLE>(255 - ink[i % 4]);
  return LibjpegEncode(4, JCS_CMYK, row, [&](jpeg_compress_struct& info) {
    // The input stays CMYK; this picks what goes into the file, and for JCS_YCCK libjpeg converts.
    // For both it also writes the Adobe marker, by which a reader tells the two apart.
    jpeg_set_colorspace(&info, stored);
    jpeg_set_quality(&info, 95, TRUE);
  });
}

TEST(Jpeg, ConvertsCmykAndYcckToRgb) {
  struct Case {
    J_COLOR_SPACE stored;
    std::uint8_t ink[4];
    std::uint32_t expected;
  };
  // An expected channel is (255 - its ink) * (255 - black) / 255: with black at 128 and no other
  // ink, 255 * 127 / 255 = 127, or 0x7F.
  const Case cases[] = {
      {JCS_CMYK, {0, 255, 255, 0}, 0xFFFF0000},
      {JCS_YCCK, {0, 255, 255, 0}, 0xFFFF0000},
      {JCS_CMYK, {255, 0, 0, 0}, 0xFF00FFFF},
      {JCS_CMYK, {0, 0, 0, 128}, 0xFF7F7F7F},
  };
  for (const auto& c : cases) {
    const auto back = ReadJpeg(CmykJpeg(c.stored, c.ink));
    ASSERT_TRUE(back) << back.error;
    Image expected{8, 8, std::vector<std::uint32_t>(64, c.expected)};
    EXPECT_LE(LargestDifference(*back, expected), 4) << std::hex << c.expected;
  }
}

// A valid progressive file with one scan per bit plane of every coefficient: over 2000 scans.
std::vector<std::uint8_t> JpegWithEveryBitPlaneScanned() {
  std::vector<jpeg_scan_info> scans;
  constexpr int kLowestBit = 10;
  // The first DC scan sends the bits from 10 up, then ten more refine it by one bit each, from
  // (10, 9) to (1, 0). DC goes first because libjpeg rejects a script whose AC scans have no DC
  // scan before them.
  for (int bit = kLowestBit; bit >= 0; --bit) {
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, bit == kLowestBit ? 0 : bit + 1, bit});
  }
  // A progressive AC scan may hold just one component, so these are 3 * 63 * 11 = 2079 scans, 2090
  // with the eleven above.
  for (int component = 0; component < 3; ++component) {
    for (int k = 1; k < 64; ++k) {
      for (int bit = kLowestBit; bit >= 0; --bit) {
        scans.push_back({1, {component, 0, 0, 0}, k, k, bit == kLowestBit ? 0 : bit + 1, bit});
      }
    }
  }
  return LibjpegEncode(3, JCS_RGB, std::vector<JSAMPLE>(8 * 3, 0x80),
                       [&](jpeg_compress_struct& info) {
                         // libjpeg is given a pointer and not a copy, so scans has to live until
                         // LibjpegEncode returns.
                         info.scan_info = scans.data();
                         info.num_scans = static_cast<int>(scans.size());
                       });
}

// Arithmetic coding can describe a huge flat image in a few bytes.
// Four components, so that the largest size allowed needs more coefficient memory than the budget.
std::vector<std::uint8_t> ArithmeticProgressiveJpeg() {
  // 8192 x 8192 samples in four components at two bytes a coefficient take 2^29 bytes, 512 MB
  // counted in powers of two; three components would take 384 MB.
  return LibjpegEncode(4, JCS_CMYK, std::vector<JSAMPLE>(8 * 4, 0x80),
                       [](jpeg_compress_struct& info) {
                         info.arith_code = TRUE;
                         jpeg_simple_progression(&info);
                       });
}

// Patches a copy, as file is passed by value, and leaves the compressed data alone. Height
// precedes width, both big-endian: 20000 is stored as 0x4E 0x20.
std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> file, int width, int height) {
  const std::size_t frame = FindFrame(file);
  file[frame + 5] = static_cast<std::uint8_t>(height >> 8);
  file[frame + 6] = static_cast<std::uint8_t>(height);
  file[frame + 7] = static_cast<std::uint8_t>(width >> 8);
  file[frame + 8] = static_cast<std::uint8_t>(width);
  return file;
}

TEST(Jpeg, EveryLibjpegFailureIsAResultAndPrintsNothing) {
  const auto baseline = WriteJpeg(Gradient(), {});
  const auto progressive = WriteJpeg(Gradient(), {.progressive = true});
  std::vector<std::uint8_t> corruptScan = baseline;
  // Garbage right after the start-of-scan header.
  std::size_t scan = 2;
  while (!(corruptScan[scan] == 0xFF && corruptScan[scan + 1] == 0xDA)) ++scan;
  const std::size_t data = scan + 2 + (corruptScan[scan + 2] << 8 | corruptScan[scan + 3]);
  // The filler is 0xFE and not 0xFF, so that it forms no markers; the scan must hold at least 40
  // bytes.
  std::fill(corruptScan.begin() + static_cast<std::ptrdiff_t>(data),
            corruptScan.begin() + static_cast<std::ptrdiff_t>(data + 40), 0xFE);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* message;
  };
  // 8000 x 8000 is 64,000,000 pixels, under the 67,108,864 of 8192 x 8192, so that row passes the
  // pixel limit and fails on the file's length.
  const std::vector<Case> cases = {
      {"empty", {}, "JPEG: Empty input file"},
      {"a PNG", EncodePng(Gradient()), "JPEG: Not a JPEG file: starts with 0x89 0x50"},
      {"truncated",
       {baseline.begin(), baseline.begin() + baseline.size() / 2},
       "JPEG: Premature end of JPEG file"},
      {"no end marker", {baseline.begin(), baseline.end() - 2}, "JPEG: Premature end of JPEG file"},
      {"corrupt entropy data", corruptScan, "JPEG: Corrupt JPEG data"},
      {"zero width", WithFrameSize(baseline, 0, 13), "JPEG: Empty JPEG image"},
      {"beyond libjpeg's limit", WithFrameSize(baseline, 65535, 8),
       "JPEG: Maximum supported image dimension"},
      {"too many pixels", WithFrameSize(baseline, 20000, 20000),
       "JPEG: image too large: 20000 x 20000"},
      {"over a thousand scans", JpegWithEveryBitPlaneScanned(), "JPEG: too many scans"},
      {"too little data for its size", WithFrameSize(progressive, 8000, 8000),
       "JPEG: file too short for a 8000 x 8000 image"},
      {"progressive needing too much memory",
       WithFrameSize(ArithmeticProgressiveJpeg(), 8192, 8192),
       "JPEG: image needs more than 512 MB of working memory"},
  };
  for (const auto& c : cases) {
    // libjpeg's default handlers print to stderr and exit on a fatal error, so the capture
    // surrounds just the decode.
    testing::internal::CaptureStderr();
    const auto result = ReadJpeg(c.file);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result) << c.name;
    // rfind from position 0 can match at the very start or not at all, so this is a prefix test
    // that lets detail follow the message.
    EXPECT_EQ(result.error.rfind(c.message, 0), 0u) << c.name << ": " << result.error;
    EXPECT_EQ(printed, "") << c.name;
  }
}

// Start of image, a 1 x 1 baseline frame header of one component, end of image: no scan.
const std::vector<std::uint8_t> kFrameWithoutScan = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B,
                                                     0x08, 0x00, 0x01, 0x00, 0x01, 0x01,
                                                     0x01, 0x11, 0x00, 0xFF, 0xD9};

std::size_t FindMarker(const std::vector<std::uint8_t>& file, std::uint8_t marker) {
  for (std::size_t at = 0; at + 1 < file.size(); ++at)
    if (file[at] == 0xFF && file[at + 1] == marker) return at;
  ADD_FAILURE() << "no marker " << int{marker};
  return 0;
}

// The checks made at load time refuse what decoding would, as far as the scan header shows it.
TEST(Jpeg, InfoChecksEverythingUpToTheScanHeader) {
  const auto baseline = WriteJpeg(Gradient(), {});
  const auto progressive = WriteJpeg(Gradient(), {.progressive = true});
  const auto info = ReadJpegInfo(baseline);
  ASSERT_TRUE(info) << info.error;
  EXPECT_EQ(info->width, 19);
  EXPECT_EQ(info->height, 13);
  EXPECT_TRUE(ReadJpegInfo(progressive));
  // Bytes after the end marker are not the image's business.
  std::vector<std::uint8_t> trailing = baseline;
  trailing.insert(trailing.end(), {0x00, 0x11, 0x22});
  EXPECT_TRUE(ReadJpegInfo(trailing));

  const std::size_t scan = FindMarker(baseline, 0xDA);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* message;
  };
  // 60000 is below libjpeg's own side limit, so the pixel limit answers. 8193 x 8192 exceeds
  // 67,108,864 by one column of 8192 pixels, while 8192 x 8192 passes that check and fails on
  // length.
  const std::vector<Case> cases = {
      {"empty", {}, "JPEG: Empty input file"},
      {"frame header but no scan", kFrameWithoutScan,
       "JPEG: Invalid JPEG file structure: missing SOS marker"},
      {"cut after the frame header",
       {baseline.begin(), baseline.begin() + scan},
       "JPEG: Premature end of JPEG file"},
      {"cut in the scan data",
       {baseline.begin(), baseline.end() - 40},
       "JPEG: no end of image after the scan header"},
      {"over the pixel limit", WithFrameSize(baseline, 60000, 60000),
       "JPEG: image too large: 60000 x 60000"},
      {"just over the pixel limit", WithFrameSize(baseline, 8193, 8192),
       "JPEG: image too large: 8193 x 8192"},
      {"large frame, little data", WithFrameSize(baseline, 8192, 8192),
       "JPEG: file too short for a 8192 x 8192 image"},
  };
  for (const auto& c : cases) {
    const auto result = ReadJpegInfo(c.file);
    EXPECT_FALSE(result) << c.name;
    EXPECT_EQ(result.error.rfind(c.message, 0), 0u) << c.name << ": " << result.error;
    // Whatever the header check refuses the decoder must refuse as well, though its message may
    // differ.
    EXPECT_FALSE(ReadJpeg(c.file)) << c.name << " must not decode either";
  }
}

TEST(Jpeg, WriterRefusesInvalidImages) {
  // An empty vector is how the writer reports a refusal. Below, 3 pixels fall short of 2 * 2,
  // while the 70000 x 1 image has a matching count, so its width decides.
  EXPECT_TRUE(WriteJpeg(Image{}, {}).empty());
  EXPECT_TRUE(WriteJpeg(Image{2, 2, {0, 0, 0}}, {}).empty());
  EXPECT_TRUE(WriteJpeg(Image{70000, 1, std::vector<std::uint32_t>(70000)}, {}).empty())
      << "libjpeg's own limit is 65500";
}

}  // namespace
}  // namespace imaging
