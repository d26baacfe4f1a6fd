/*
 * Checks that PNG encoding and decoding is lossless with straight alpha, that grey and RGB files
 * are widened to RGBA, and that WritePng leaves a whole file or says why not. The first tests stay
 * in memory, where libpng itself writes the forms that are not RGBA; the file tests share a
 * fixture that gives each its own directory and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "imaging/Png.h"

namespace imaging {
namespace {

TEST(Png, EncodesAndReadsBackExactlyWithStraightAlpha) {
  // The colour under zero alpha in 0x00123456 has to survive; a premultiplied step would turn it
  // into 0.
  const Image image{3, 2, {0xFF112233, 0x80FF0000, 0x00123456, 0x01FFFFFF, 0xFE000000, 0x7F7F7F7F}};
  const auto file = EncodePng(image);
  ASSERT_FALSE(file.empty());
  // After the 8-byte signature come 4 bytes of chunk length, 4 of type, 4 of width and 4 of
  // height, so depth is at 24 and colour type at 25.
  EXPECT_EQ(file[25], 6) << "colour type: RGBA";
  EXPECT_EQ(file[24], 8) << "bit depth";
  const auto back = ReadPng(file);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, image.pixels);
}

// Other PNG kinds, written with libpng directly, come back as 8-bit straight RGBA.
TEST(Png, ReadsGreyAndRgbFilesAsRgba) {
  struct Case {
    png_uint_32 format;
    std::vector<std::uint8_t> samples;  // one pixel
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {PNG_FORMAT_GRAY, {0x40}, 0xFF404040},
      {PNG_FORMAT_GA, {0x40, 0x80}, 0x80404040},
      {PNG_FORMAT_RGB, {1, 2, 3}, 0xFF010203},
  };
  for (const auto& c : cases) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = 1;
    png.height = 1;
    png.format = c.format;
    std::vector<std::uint8_t> file(256);
    // Goes in as the room in the buffer and comes back as the bytes written, to which the file is
    // then cut.
    png_alloc_size_t size = file.size();
    ASSERT_TRUE(
        png_image_write_to_memory(&png, file.data(), &size, 0, c.samples.data(), 0, nullptr));
    file.resize(size);
    const auto back = ReadPng(file);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back->pixels, std::vector<std::uint32_t>{c.expected}) << c.format;
  }
}

class PngFile : public testing::Test {
 protected:
  // The process id and test name keep parallel runs out of each other's files.
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("imaging-png-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

TEST_F(PngFile, WritesACompleteFileAndNoTemporary) {
  const Image image{2, 2, {0xFF000000, 0xFFFFFFFF, 0x80FF0000, 0x00000000}};
  const auto path = (directory_ / "out.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(image, path, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, EncodePng(image));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PngFile, ReportsWhyItCouldNotWrite) {
  const Image image{1, 1, {0xFF000000}};
  std::string error;
  EXPECT_FALSE(WritePng(image, (directory_ / "missing" / "out.png").string(), &error));
  EXPECT_NE(error.find("missing/out.png"), std::string::npos) << error;
  EXPECT_FALSE(WritePng(Image{}, (directory_ / "empty.png").string(), &error));
  // The string still held the previous message, so this also shows that it is replaced and not
  // appended to.
  EXPECT_EQ(error, "PNG: invalid image");
  EXPECT_FALSE(std::filesystem::exists(directory_ / "empty.png"));
  EXPECT_FALSE(WritePng(image, (directory_ / "missing" / "x.png").string(), nullptr));
}

}  // namespace
}  // namespace imaging
