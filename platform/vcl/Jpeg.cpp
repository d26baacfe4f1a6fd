#include "vcl/Jpeg.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "imaging/Jpeg.h"
#include "vcl/GraphicsSupport.h"

namespace {

struct FrameSize {
  int width;
  int height;
};

// Walks the markers from SOI to the first frame header (SOF0..SOF15) and reads its size. Scan
// data or the end of the image before a frame, a marker that runs past the data, or a zero
// dimension (a height left to a DNL marker) make the file unusable.
std::optional<FrameSize> ReadFrameSize(std::span<const std::uint8_t> d) {
  if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
  std::size_t pos = 2;
  while (pos < d.size()) {
    if (d[pos] != 0xFF) return std::nullopt;
    while (pos < d.size() && d[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= d.size()) return std::nullopt;
    const std::uint8_t marker = d[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
    if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
    if (d.size() - pos < 2) return std::nullopt;
    const std::size_t length = (std::size_t{d[pos]} << 8) | d[pos + 1];
    if (length < 2 || d.size() - pos < length) return std::nullopt;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8) return std::nullopt;
      const int height = (d[pos + 3] << 8) | d[pos + 4];
      const int width = (d[pos + 5] << 8) | d[pos + 6];
      if (width == 0 || height == 0) return std::nullopt;
      return FrameSize{width, height};
    }
    pos += length;
  }
  return std::nullopt;
}

std::unique_ptr<TBitmap> BitmapOf(const imaging::Image& image) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap->ScanLine(y));
    const std::uint32_t* from =
        image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    std::transform(from, from + image.width, row, [](std::uint32_t p) { return p & 0xFFFFFF; });
  }
  return bitmap;
}

// The pixels of a bitmap, read from a private copy so that the source keeps sharing its image.
imaging::Image ImageOf(TBitmap* source) {
  TBitmap copy;
  copy.Assign(source);
  imaging::Image image{copy.Width(), copy.Height(), {}};
  image.pixels.reserve(static_cast<std::size_t>(image.width) *
                       static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const auto* row = static_cast<const std::uint32_t*>(copy.ScanLine(y));
    std::transform(row, row + image.width, std::back_inserter(image.pixels),
                   [](std::uint32_t p) { return p | 0xFF000000u; });
  }
  return image;
}

}  // namespace

// The file, its frame size, and the decoded bitmap once something needed it. Shared by images
// assigned from one another; never changes except for the decoding cache.
class TJPEGData {
 public:
  TJPEGData(std::vector<std::uint8_t> bytes, FrameSize size)
      : Bytes(std::move(bytes)), Size(size) {}

  const std::vector<std::uint8_t> Bytes;
  const FrameSize Size;
  std::unique_ptr<TBitmap> Bitmap;
  bool DecodeFailed = false;
};

const TClassInfo& TJPEGImage::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TJPEGImage, TGraphic>("TJPEGImage");
  return info;
}

TJPEGImage::TJPEGImage() = default;

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    FData = nullptr;
    Changed(this);
  } else if (auto* jpeg = dynamic_cast<TJPEGImage*>(Source)) {
    if (jpeg == this) return;
    FData = jpeg->FData;
    FCompressionQuality = jpeg->FCompressionQuality;
    Changed(this);
  } else if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    if (bitmap->Empty()) {
      Assign(nullptr);
      return;
    }
    std::vector<std::uint8_t> file =
        imaging::WriteJpeg(ImageOf(bitmap), FCompressionQuality, false);
    if (file.empty()) throw EInvalidGraphic(SInvalidJpeg);
    LoadFromBytes(std::move(file));
  } else {
    TGraphic::Assign(Source);
  }
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  auto* bitmap = dynamic_cast<TBitmap*>(Dest);
  if (!bitmap) {
    TGraphic::AssignTo(Dest);
    return;
  }
  bitmap->Assign(Empty() ? nullptr : Decoded());
}

bool TJPEGImage::Empty() const {
  return !FData;
}

int TJPEGImage::Width() const {
  return FData ? FData->Size.width : 0;
}

int TJPEGImage::Height() const {
  return FData ? FData->Size.height : 0;
}

void TJPEGImage::SetCompressionQuality(int Value) {
  FCompressionQuality = std::clamp(Value, 1, 100);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  LoadFromBytes(vcl_detail::ReadRest(*Stream, SInvalidJpeg));
}

void TJPEGImage::ReadData(TStream* Stream) {
  LoadFromBytes(vcl_detail::ReadLengthPrefixed(*Stream, SInvalidJpeg));
}

void TJPEGImage::LoadFromBytes(std::vector<std::uint8_t> Bytes) {
  if (Bytes.empty()) {
    Assign(nullptr);
    return;
  }
  const std::optional<FrameSize> size = ReadFrameSize(Bytes);
  if (!size) throw EInvalidGraphic(SInvalidJpeg);
  FData = std::make_shared<TJPEGData>(std::move(Bytes), *size);
  Changed(this);
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  if (FData)
    Stream->WriteBuffer(FData->Bytes.data(), static_cast<std::int64_t>(FData->Bytes.size()));
}

void TJPEGImage::WriteData(TStream* Stream) {
  vcl_detail::WriteLengthPrefixed(*Stream, FData ? std::span<const std::uint8_t>(FData->Bytes)
                                                 : std::span<const std::uint8_t>());
}

// A file that failed once is not decoded again; every use raises the same error.
TBitmap* TJPEGImage::Decoded() const {
  TJPEGData& data = *FData;
  if (!data.Bitmap && !data.DecodeFailed) {
    auto image = imaging::ReadJpeg(data.Bytes);
    if (image)
      data.Bitmap = BitmapOf(*image);
    else
      data.DecodeFailed = true;
  }
  if (!data.Bitmap) throw EInvalidGraphic(SInvalidJpeg);
  return data.Bitmap.get();
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& R) {
  if (FData) ACanvas->StretchDraw(R, Decoded());
}

void InitializeJpegUnit() {
  TPicture::RegisterFileFormat("jpeg", "JPEG Image File", GraphicClassOf<TJPEGImage>());
  TPicture::RegisterFileFormat("jpg", "JPEG Image File", GraphicClassOf<TJPEGImage>());
}
