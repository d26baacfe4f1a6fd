// Writes the seed corpus of the fuzz targets: small valid files of each kind the readers accept,
// so that fuzzing starts deep inside each format. Usage: fuzz_make_seeds OUTPUT_DIR
//
// Besides what the project's own writers make, libjpeg and libpng are driven directly for the
// variants their decoders handle on separate paths (arithmetic coding, restart markers, CMYK,
// odd sampling; palettes, low and high bit depths, interlacing, transparency, text chunks).
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "imaging/Bmp.h"
#include "imaging/FileBuilders.h"
#include "imaging/Ico.h"
#include "imaging/Jpeg.h"
#include "imaging/Png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using imaging::fixture::BuildBmp;
using imaging::fixture::BuildDib;
using imaging::fixture::BuildIco;
using imaging::fixture::PadRows;

// Colours ramp with the position by integer division, so they start at 0 and stop short of 255: a
// width of 4 gives reds 0, 63, 127 and 191. Pixels are 0xAARRGGBB, added row by row from the top.
imaging::Image Pattern(int width, int height, std::uint32_t alpha) {
  imaging::Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto r = static_cast<std::uint32_t>(x * 255 / width);
      const auto g = static_cast<std::uint32_t>(y * 255 / height);
      // Pixels whose x + y divides by 3 get alpha 0x40 whatever the argument says, so even an
      // image made with 0xFF is partly translucent. With alpha 0xC0 and width 4, pixel (1, 0)
      // becomes 0xC03F0060.
      image.pixels.push_back(((x + y) % 3 ? alpha : 0x40u) << 24 | r << 16 | g << 8 | 0x60);
    }
  }
  return image;
}

// Tables read best one case to a line.
// clang-format off
std::vector<std::pair<std::string, Bytes>> BmpSeeds() {
  // Pixel bytes are written out by hand and must agree with the palettes. In the 4 bit entry 0x21,
  // 0x00 is indices 2, 1, 0, high half first, so three colours suffice; 0x1F in the core entry
  // uses index 15 and needs all 16.
  return {
      {"1bit", BuildBmp({.width = 3, .height = 2, .bitCount = 1, .palette = {0xFF0000, 0x0000FF},
                         .bits = PadRows({{0xA0}, {0x60}})})},
      {"4bit-topdown", BuildBmp({.width = 3, .height = -2, .bitCount = 4, .coloursUsed = 3,
                                 .palette = {0, 0xFFFFFF, 0x00FF00},
                                 .bits = PadRows({{0x21, 0x00}, {0x02, 0x20}})})},
      {"8bit", BuildBmp({.width = 2, .height = 2, .bitCount = 8, .coloursUsed = 2,
                         .palette = {0, 0xFFFFFF}, .bits = PadRows({{0, 1}, {1, 0}})})},
      {"16bit-v5", BuildBmp({.headerSize = 124, .width = 3, .height = -2, .bitCount = 16,
                             .compression = 3, .masks = {0xF800, 0x07E0, 0x001F, 0},
                             .bits = PadRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})})},
      {"16bit-alpha", BuildBmp({.width = 1, .height = 1, .bitCount = 16, .compression = 6,
                                .masks = {0x0F00, 0x00F0, 0x000F, 0xF000},
                                .bits = PadRows({{0x00, 0x8F}})})},
      {"core-4bit", BuildBmp({.headerSize = 12, .width = 2, .height = 1, .bitCount = 4,
                              .palette = std::vector<std::uint32_t>(16, 0x102030),
                              .bits = PadRows({{0x1F}})})},
      {"24bit", imaging::WriteBmp24(Pattern(5, 3, 0xFF))},
      {"32bit-alpha", imaging::WriteBmp32(Pattern(4, 3, 0x80))},
  };
}
// clang-format on

std::vector<std::pair<std::string, Bytes>> IcoSeeds() {
  const auto paletted = [](int bitCount) {
    return imaging::IconImage{
        .image = Pattern(8, 8, 0xFF), .bitCount = bitCount, .hasAlpha = false};
  };
  const imaging::IconImage alpha{.image = Pattern(4, 4, 0xC0)};
  const imaging::IconImage zeroRgb{.image = Pattern(4, 4, 0xFF), .hasAlpha = false};
  Bytes cursor = imaging::WriteIco({paletted(1)});
  // A cursor file shares the icon layout and differs in the type field at offset 2, which is 1 for
  // icons and 2 for cursors, low byte first, so patching this byte turns the icon file into a
  // cursor file.
  cursor[2] = 2;
  return {
      {"4bit-and-32bit", imaging::WriteIco({paletted(4), alpha})},
      {"8bit", imaging::WriteIco({paletted(8)})},
      {"24bit-and-0rgb", imaging::WriteIco({paletted(24), zeroRgb})},
      {"1bit-cursor", cursor},
      {"png", BuildIco({imaging::EncodePng(Pattern(3, 3, 0x90))})},
  };
}

// The defaults describe a baseline RGB picture stored as YCbCr with chroma halved both ways.
// Callers use designated initialisers, which must follow the order of declaration here, so moving
// a field breaks them.
struct RawJpegOptions {
  J_COLOR_SPACE input = JCS_RGB;
  J_COLOR_SPACE stored = JCS_YCbCr;
  // The other components keep what jpeg_set_colorspace chose. With chroma at 1 by 1, 2 and 1 make
  // 4:2:2, and 4 and 1 make 4:1:1.
  int lumaH = 2, lumaV = 2;  // the first component's sampling factors
  bool arithmetic = false;
  bool optimized = false;
  bool progressive = false;
  int restartRows = 0;
  bool markers = false;  // a comment and an Exif-like application segment
};

// Inputs are valid, so libjpeg's default error handling (exit) never runs.
Bytes RawJpeg(int width, int height, const RawJpegOptions& options) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // Set before jpeg_create_compress, which can already report errors through it. info keeps the
  // pointer, so error has to live as long as info does.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates and grows the output itself. buffer and size are final
  // only after jpeg_finish_compress, and the memory is then ours to free.
  jpeg_mem_dest(&info, &buffer, &size);
  const int components = options.input == JCS_CMYK ? 4 : options.input == JCS_GRAYSCALE ? 1 : 3;
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = options.input;
  // Order matters from here: jpeg_set_defaults reads in_color_space and resets the other
  // parameters, and jpeg_set_colorspace resets the sampling factors, so the options are applied
  // after both.
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, options.stored);
  jpeg_set_quality(&info, 50, TRUE);
  info.comp_info[0].h_samp_factor = options.lumaH;
  info.comp_info[0].v_samp_factor = options.lumaV;
  info.arith_code = options.arithmetic ? TRUE : FALSE;
  info.optimize_coding = options.optimized ? TRUE : FALSE;
  info.restart_in_rows = options.restartRows;
  // The scan script depends on the number of components and the stored colour space, so it comes
  // after those are set.
  if (options.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // libjpeg takes extra markers only between jpeg_start_compress and the first scan line.
  if (options.markers) {
    static const char kComment[] = "seed";
    // The segment holds zero bytes, so its length comes from sizeof less the terminator, 16 bytes;
    // strlen would stop after the first four.
    static const char kExif[] = "Exif\0\0MM\0*\0\0\0\x08\0\0";
    jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(kComment),
                      sizeof kComment - 1);
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(kExif),
                      sizeof kExif - 1);
  }
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
  while (info.next_scanline < info.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<JSAMPLE>((i * 37 + info.next_scanline * 11) & 0xFF);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<std::pair<std::string, Bytes>> JpegSeeds() {
  const imaging::Image image = Pattern(8, 8, 0xFF);
  const imaging::Image wide = Pattern(17, 9, 0xFF);
  return {
      {"444", imaging::WriteJpeg(image, {.quality = 50})},
      {"420", imaging::WriteJpeg(wide, {.quality = 50, .sampling = imaging::JpegSampling::k420})},
      {"grey", imaging::WriteJpeg(image, {.quality = 50, .greyscale = true})},
      {"progressive",
       imaging::WriteJpeg(
           wide, {.quality = 50, .sampling = imaging::JpegSampling::k420, .progressive = true})},
      {"arithmetic", RawJpeg(19, 11, {.arithmetic = true})},
      {"arithmetic-progressive", RawJpeg(19, 11, {.arithmetic = true, .progressive = true})},
      {"restarts-422", RawJpeg(33, 17, {.lumaV = 1, .optimized = true, .restartRows = 1})},
      {"411-markers", RawJpeg(35, 9, {.lumaH = 4, .lumaV = 1, .markers = true})},
      {"cmyk-adobe",
       RawJpeg(9, 9, {.input = JCS_CMYK, .stored = JCS_CMYK, .lumaH = 1, .lumaV = 1})},
      {"ycck", RawJpeg(9, 9, {.input = JCS_CMYK, .stored = JCS_YCCK, .progressive = true})},
  };
}

// The same rule of declaration order holds as for RawJpegOptions. transparency must stay off for
// the colour types with alpha, for which PNG forbids tRNS.
struct RawPngOptions {
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  bool transparency = false;  // tRNS: per palette entry, or one colour
  bool chunks = false;        // gAMA, sRGB, pHYs and text
};

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

Bytes RawPng(int width, int height, const RawPngOptions& options) {
  // Everything that owns memory is made before the jump point, so an error frees it too.
  Bytes out, pixels;
  std::vector<png_bytep> rows;
  // With no error handlers given, libpng prints its message and jumps to png_jmpbuf, so the calls
  // that rely on this come after the setjmp below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null png leaves info null, and the test stops before png_jmpbuf touches it. setjmp answers 0
  // the first time and non-zero when libpng jumps back, which lands in the same cleanup.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};  // reported by WriteAll as a seed that could not be made
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               options.bitDepth, options.colourType,
               options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const bool paletted = options.colourType == PNG_COLOR_TYPE_PALETTE;
  png_color palette[16];
  png_byte alphas[16];
  for (int i = 0; i < 16; ++i) {
    palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 16), 0x60};
    alphas[i] = static_cast<png_byte>(i * 17);
  }
  // Depth 4 gives 1 << 4 = 16 entries, and depth 8 is held to the same 16, the size of the array.
  if (paletted) png_set_PLTE(png, info, palette, 1 << std::min(options.bitDepth, 4));
  if (options.transparency) {
    png_color_16 colour{};
    colour.red = colour.green = colour.blue = colour.gray = 1;
    // A palette takes one alpha per entry, and all 16 are passed, so the depth must be at least 4
    // here. Other types name a single colour, 1 in each channel, that counts as transparent.
    if (paletted)
      png_set_tRNS(png, info, alphas, 16, nullptr);
    else
      png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  if (options.chunks) {
    png_set_gAMA(png, info, 0.45455);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    static char key[] = "Comment";
    static char text[] = "seed";
    png_text entry{};
    entry.compression = PNG_TEXT_COMPRESSION_zTXt;
    entry.key = key;
    entry.text = text;
    png_set_text(png, info, &entry, 1);
  }
  png_write_info(png, info);
  // Rounded up to whole bytes: 7 pixels at 4 bits need 28 bits and get 4 bytes, 11 pixels at 1 bit
  // get 2.
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  // rows will hold pointers into pixels, so it gets its full size now and must not grow later.
  pixels.resize(rowBytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep row = pixels.data() + rowBytes * static_cast<std::size_t>(y);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // Byte 2 of row 3 gives (10 + 3) % 16 = 13, which at 4 bits becomes 0xDD, two pixels of
      // index 13.
      const auto index = static_cast<png_byte>((i * 5 + static_cast<std::size_t>(y)) % 16);
      // Palette indices stay within its 16 entries, packed two to a byte at 4 bits.
      row[i] = paletted ? static_cast<png_byte>(options.bitDepth == 4 ? index * 0x11 : index)
                        : static_cast<png_byte>(i * 29 + static_cast<std::size_t>(y) * 7);
    }
    rows.push_back(row);
  }
  // Takes all rows at once because an interlaced image is written in several passes over them.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::pair<std::string, Bytes>> PngSeeds() {
  return {
      {"opaque", imaging::EncodePng(Pattern(5, 4, 0xFF))},
      {"alpha", imaging::EncodePng(Pattern(3, 7, 0x80))},
      {"one-pixel", imaging::EncodePng(Pattern(1, 1, 0x10))},
      {"grey1-interlaced",
       RawPng(11, 9, {.colourType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .interlaced = true})},
      {"grey8-trns-chunks",
       RawPng(5, 5, {.colourType = PNG_COLOR_TYPE_GRAY, .transparency = true, .chunks = true})},
      {"grey-alpha16", RawPng(4, 3, {.colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .bitDepth = 16})},
      {"palette4-trns",
       RawPng(7, 5, {.colourType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 4, .transparency = true})},
      {"palette8-interlaced",
       RawPng(9, 9, {.colourType = PNG_COLOR_TYPE_PALETTE, .interlaced = true, .chunks = true})},
      {"rgb16-trns-interlaced",
       RawPng(6, 6, {.bitDepth = 16, .interlaced = true, .transparency = true})},
      {"rgba16", RawPng(3, 4, {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .bitDepth = 16})},
  };
}

// Seeds already written stay on disk when a later one fails. create_directories accepts an
// existing directory and throws when it cannot make one.
bool WriteAll(const std::filesystem::path& directory,
              const std::vector<std::pair<std::string, Bytes>>& seeds) {
  std::filesystem::create_directories(directory);
  for (const auto& [name, bytes] : seeds) {
    if (bytes.empty()) {
      std::fprintf(stderr, "fuzz_make_seeds: could not make %s\n", name.c_str());
      return false;
    }
    std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // The && chain builds each set only when its turn comes and stops at the first that fails. The
  // exit code is then 1; 2 means a wrong command line.
  const bool ok = WriteAll(root / "bmp", BmpSeeds()) && WriteAll(root / "ico", IcoSeeds()) &&
                  WriteAll(root / "jpeg", JpegSeeds()) && WriteAll(root / "png", PngSeeds());
  return ok ? 0 : 1;
}
