#include "imaging/Jpeg.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <new>
#include <string>

#include "base/ScopeExit.h"

namespace imaging {

namespace {

constexpr int kMaxScans = 1000;
constexpr long kMaxWorkingMemory = 512L * 1024 * 1024;  // as the message in Abort says
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
// 0xAARRGGBB in memory order; the X/A byte is written as 0xFF when decoding.
constexpr J_COLOR_SPACE kDecodeSpace = kLittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kEncodeSpace = kLittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// libjpeg reports errors through this; jumping back is the library's documented way out.
// Functions that call setjmp below hold no object with a destructor, so the jump skips none.
struct ErrorState {
  jpeg_error_mgr manager;  // first: libjpeg hands back a pointer to it
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

ErrorState& StateOf(j_common_ptr info) {
  return *reinterpret_cast<ErrorState*>(info->err);
}

[[noreturn]] void AbortWith(j_common_ptr info, const char* message) {
  std::snprintf(StateOf(info).message, JMSG_LENGTH_MAX, "%s", message);
  std::longjmp(StateOf(info).jump, 1);
}

[[noreturn]] void Abort(j_common_ptr info) {
  // Running out of the memory budget shows up as a request for a backing store we do not have.
  if (info->err->msg_code == JERR_NO_BACKING_STORE) {
    AbortWith(info, "image needs more than 512 MB of working memory");
  }
  info->err->format_message(info, StateOf(info).message);
  std::longjmp(StateOf(info).jump, 1);
}

bool MeansLostData(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      return true;
    default:
      return false;
  }
}

// Trace messages and harmless warnings are dropped: nothing reaches stderr.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && MeansLostData(info->err->msg_code)) Abort(info);
}

void IgnoreOutput(j_common_ptr) {}

void InstallErrorHandling(ErrorState& state) {
  jpeg_std_error(&state.manager);
  state.manager.error_exit = Abort;
  state.manager.emit_message = OnMessage;
  state.manager.output_message = IgnoreOutput;
  state.message[0] = '\0';
}

void CheckScanCount(j_common_ptr info) {
  // A crafted progressive file can repeat scans without end.
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    AbortWith(info, "too many scans");
  }
}

struct Decoder {
  jpeg_decompress_struct info;
  ErrorState error;
  jpeg_progress_mgr progress;
};

bool ReadHeader(Decoder& decoder, std::span<const std::uint8_t> file) {
  if (setjmp(decoder.error.jump)) return false;
  jpeg_create_decompress(&decoder.info);
  decoder.info.mem->max_memory_to_use = kMaxWorkingMemory;
  decoder.progress.progress_monitor = CheckScanCount;
  decoder.info.progress = &decoder.progress;
  jpeg_mem_src(&decoder.info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&decoder.info, TRUE);
  return true;
}

// Huffman coding spends at least one bit on the DC value of every block, so a file too short
// for that is refused before libjpeg allocates for the whole image (progressive files need all
// coefficients at once). Arithmetic coding has no such floor; the memory budget covers it.
bool HasRoomForBlocks(const jpeg_decompress_struct& info, std::size_t fileSize) {
  if (info.arith_code) return true;
  std::uint64_t blocks = 0;
  for (int i = 0; i < info.num_components; ++i) {
    blocks += std::uint64_t{info.comp_info[i].width_in_blocks} * info.comp_info[i].height_in_blocks;
  }
  return blocks <= std::uint64_t{fileSize} * 8;
}

bool StartOutput(Decoder& decoder, J_COLOR_SPACE space) {
  if (setjmp(decoder.error.jump)) return false;
  decoder.info.out_color_space = space;
  jpeg_start_decompress(&decoder.info);
  return true;
}

// Adobe stores CMYK inverted, so the stored value is the light let through, not the ink.
void ConvertCmykRow(const JSAMPLE* cmyk, int width, bool inverted, std::uint32_t* out) {
  for (int x = 0; x < width; ++x, cmyk += 4) {
    const auto light = [&](int i) { return inverted ? unsigned{cmyk[i]} : 255u - cmyk[i]; };
    const unsigned k = light(3);
    out[x] = 0xFF000000u | ((light(0) * k / 255) << 16) | ((light(1) * k / 255) << 8) |
             (light(2) * k / 255);
  }
}

// Rows are appended as they arrive, so a truncated file fails before the size it declares is
// filled in. `cmykRow` is null unless the output is CMYK.
bool ReadRows(Decoder& decoder, Image* image, JSAMPLE* cmykRow) {
  if (setjmp(decoder.error.jump)) return false;
  const auto width = static_cast<std::size_t>(image->width);
  while (decoder.info.output_scanline < decoder.info.output_height) {
    const std::size_t row = decoder.info.output_scanline;
    image->pixels.resize((row + 1) * width);
    std::uint32_t* out = image->pixels.data() + row * width;
    JSAMPROW target = cmykRow ? cmykRow : reinterpret_cast<JSAMPROW>(out);
    jpeg_read_scanlines(&decoder.info, &target, 1);
    if (cmykRow) {
      ConvertCmykRow(cmykRow, image->width, decoder.info.saw_Adobe_marker, out);
    }
  }
  jpeg_finish_decompress(&decoder.info);
  return true;
}

Error JpegError(const std::string& message) {
  return Error{"JPEG: " + message};
}

// Grows a std::vector as libjpeg writes into it.
struct Destination {
  jpeg_destination_mgr manager;  // first: libjpeg hands back a pointer to it
  std::vector<std::uint8_t>* out;
};

Destination& DestinationOf(j_compress_ptr info) {
  return *reinterpret_cast<Destination*>(info->dest);
}

bool Grow(Destination& destination, std::size_t size) {
  try {
    destination.out->resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void StartDestination(j_compress_ptr info) {
  Destination& destination = DestinationOf(info);
  if (!Grow(destination, 4096)) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  destination.manager.next_output_byte = destination.out->data();
  destination.manager.free_in_buffer = destination.out->size();
}

boolean GrowDestination(j_compress_ptr info) {
  Destination& destination = DestinationOf(info);
  const std::size_t used = destination.out->size();
  if (!Grow(destination, used * 2)) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  destination.manager.next_output_byte = destination.out->data() + used;
  destination.manager.free_in_buffer = destination.out->size() - used;
  return TRUE;
}

void FinishDestination(j_compress_ptr info) {
  Destination& destination = DestinationOf(info);
  destination.out->resize(destination.out->size() - destination.manager.free_in_buffer);
}

struct Encoder {
  jpeg_compress_struct info;
  ErrorState error;
  Destination destination;
};

bool Compress(Encoder& encoder, const Image& image, const JpegWriteOptions& options) {
  if (setjmp(encoder.error.jump)) return false;
  jpeg_create_compress(&encoder.info);
  encoder.destination.manager.init_destination = StartDestination;
  encoder.destination.manager.empty_output_buffer = GrowDestination;
  encoder.destination.manager.term_destination = FinishDestination;
  encoder.info.dest = &encoder.destination.manager;
  encoder.info.image_width = static_cast<JDIMENSION>(image.width);
  encoder.info.image_height = static_cast<JDIMENSION>(image.height);
  encoder.info.input_components = 4;
  encoder.info.in_color_space = kEncodeSpace;
  jpeg_set_defaults(&encoder.info);  // YCbCr, 4:2:0
  if (options.greyscale) {
    jpeg_set_colorspace(&encoder.info, JCS_GRAYSCALE);
  } else if (options.sampling == JpegSampling::k444) {
    encoder.info.comp_info[0].h_samp_factor = 1;
    encoder.info.comp_info[0].v_samp_factor = 1;
  }
  jpeg_set_quality(&encoder.info, std::clamp(options.quality, 1, 100), TRUE);
  if (options.progressive) jpeg_simple_progression(&encoder.info);
  jpeg_start_compress(&encoder.info, TRUE);
  while (encoder.info.next_scanline < encoder.info.image_height) {
    // libjpeg only reads the rows it is given.
    const std::uint32_t* row =
        image.pixels.data() + static_cast<std::size_t>(encoder.info.next_scanline) * image.width;
    JSAMPROW samples = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(row));
    jpeg_write_scanlines(&encoder.info, &samples, 1);
  }
  jpeg_finish_compress(&encoder.info);
  return true;
}

// Reads the header into `decoder` and holds it to the limits; an empty string when it passes.
std::string CheckedHeader(Decoder& decoder, std::span<const std::uint8_t> file) {
  decoder.info.err = &decoder.error.manager;
  InstallErrorHandling(decoder.error);
  if (!ReadHeader(decoder, file)) return decoder.error.message;
  const jpeg_decompress_struct& info = decoder.info;
  if (!IsAcceptableSize(info.image_width, info.image_height)) {
    return "image too large: " + std::to_string(info.image_width) + " x " +
           std::to_string(info.image_height);
  }
  if (!HasRoomForBlocks(info, file.size())) {
    return "file too short for a " + std::to_string(info.image_width) + " x " +
           std::to_string(info.image_height) + " image";
  }
  return {};
}

// Entropy-coded data escapes every 0xFF byte, so the first 0xFF 0xD9 after the scan header is a
// marker: the end of the image.
bool HasEndAfter(std::span<const std::uint8_t> file, std::size_t from) {
  for (std::size_t at = from; at + 1 < file.size(); ++at) {
    if (file[at] == 0xFF && file[at + 1] == 0xD9) return true;
  }
  return false;
}

}  // namespace

Result<JpegInfo> ReadJpegInfo(std::span<const std::uint8_t> file) {
  Decoder decoder{};
  // libjpeg's own destructor call, made whatever way the reading ends (safe on a half-made
  // decoder).
  const zest::ScopeExit release([&decoder] { jpeg_destroy_decompress(&decoder.info); });
  if (std::string problem = CheckedHeader(decoder, file); !problem.empty()) {
    return JpegError(problem);
  }
  // jpeg_read_header stops right after the first scan header.
  const std::size_t scanData = file.size() - decoder.info.src->bytes_in_buffer;
  if (!HasEndAfter(file, scanData)) return JpegError("no end of image after the scan header");
  return JpegInfo{static_cast<int>(decoder.info.image_width),
                  static_cast<int>(decoder.info.image_height)};
}

Result<Image> ReadJpeg(std::span<const std::uint8_t> file) {
  Decoder decoder{};
  // libjpeg's own destructor call, made whatever way the reading ends (safe on a half-made
  // decoder).
  const zest::ScopeExit release([&decoder] { jpeg_destroy_decompress(&decoder.info); });
  if (std::string problem = CheckedHeader(decoder, file); !problem.empty()) {
    return JpegError(problem);
  }
  const jpeg_decompress_struct& info = decoder.info;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  if (!StartOutput(decoder, cmyk ? JCS_CMYK : kDecodeSpace)) {
    return JpegError(decoder.error.message);
  }
  try {
    Image image;
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    std::vector<JSAMPLE> cmykRow(cmyk ? static_cast<std::size_t>(image.width) * 4 : 0);
    if (!ReadRows(decoder, &image, cmyk ? cmykRow.data() : nullptr)) {
      return JpegError(decoder.error.message);
    }
    return image;
  } catch (const std::bad_alloc&) {
    return JpegError("out of memory");
  }
}

std::vector<std::uint8_t> WriteJpeg(const Image& image, const JpegWriteOptions& options) {
  if (!image.IsValid()) return {};
  std::vector<std::uint8_t> out;
  Encoder encoder{};
  encoder.info.err = &encoder.error.manager;
  InstallErrorHandling(encoder.error);
  encoder.destination.out = &out;
  const bool done = Compress(encoder, image, options);
  jpeg_destroy_compress(&encoder.info);
  if (!done) return {};
  return out;
}

std::vector<std::uint8_t> WriteJpeg(const Image& image, int quality, bool subsample) {
  return WriteJpeg(
      image, {.quality = quality, .sampling = subsample ? JpegSampling::k420 : JpegSampling::k444});
}

}  // namespace imaging
