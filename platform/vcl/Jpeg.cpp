/*
 * Keeps a JPEG as the bytes of its file and decodes it only when a bitmap is needed. Loading reads
 * the header and puts a new TJPEGData in FData. Draw and AssignTo go through Decoded, which caches
 * the bitmap in that object, so images sharing the data also share the decoding. A bitmap assigned
 * to the image is encoded first and then loaded like a file. Saving writes the kept bytes without
 * encoding again.
 */
#include "vcl/Jpeg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "imaging/Jpeg.h"
#include "vcl/GraphicsSupport.h"

namespace {

std::unique_ptr<TBitmap> BitmapOf(const imaging::Image& image) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap->ScanLine(y));
    const std::uint32_t* from =
        image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    // Clears the alpha byte, which the bitmap's rows do not use: 0xFF102030 becomes 0x00102030.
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
    // The reverse of BitmapOf: the unused fourth byte is set to opaque, so 0x00102030 becomes
    // 0xFF102030.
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
  TJPEGData(std::vector<std::uint8_t> bytes, imaging::JpegInfo size)
      : Bytes(std::move(bytes)), Size(size) {}

  const std::vector<std::uint8_t> Bytes;
  const imaging::JpegInfo Size;
  // Null until Decoded succeeds. It belongs to this object, so a pointer to it lasts only while
  // some image still holds the data.
  std::unique_ptr<TBitmap> Bitmap;
  std::string DecodeError;  // set once decoding failed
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
    // An empty bitmap has no pixels to encode, so it empties the image instead.
    if (bitmap->Empty()) {
      Assign(nullptr);
      return;
    }
    // Encoding finishes before FData is touched, so a failure leaves the image as it was.
    // LoadFromBytes reports the change.
    std::vector<std::uint8_t> file =
        imaging::WriteJpeg(ImageOf(bitmap), FCompressionQuality, false);
    if (file.empty()) vcl_detail::RaiseInvalidGraphic(SInvalidJpeg, "the bitmap cannot be encoded");
    LoadFromBytes(std::move(file));
  } else {
    TGraphic::Assign(Source);
  }
}

// The data is replaced, never changed where it is; Assign leaves Transparent alone, so it does
// not make copies differ.
bool TJPEGImage::SameImage(const TGraphic& Other) const {
  // Data is compared by pointer: the same file loaded twice gives two different images, while an
  // assigned copy is the same until either is reloaded or its quality changes. Two empty images of
  // equal quality are the same.
  const auto* jpeg = dynamic_cast<const TJPEGImage*>(&Other);
  return jpeg && jpeg->FData == FData && jpeg->FCompressionQuality == FCompressionQuality;
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  auto* bitmap = dynamic_cast<TBitmap*>(Dest);
  if (!bitmap) {
    TGraphic::AssignTo(Dest);
    return;
  }
  // The test for empty has to come first, since Decoded uses FData without checking it.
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
  // 0 becomes 1 and 250 becomes 100. Data already held is not compressed again; the value counts
  // from the next bitmap assigned.
  FCompressionQuality = std::clamp(Value, 1, 100);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  LoadFromBytes(vcl_detail::ReadRest(*Stream, SInvalidJpeg));
}

// A length of 0 is how an empty image is stored.
void TJPEGImage::ReadData(TStream* Stream) {
  std::vector<std::uint8_t> bytes = vcl_detail::ReadLengthPrefixed(*Stream, SInvalidJpeg);
  if (bytes.empty()) {
    Assign(nullptr);
    return;
  }
  LoadFromBytes(std::move(bytes));
}

void TJPEGImage::LoadFromBytes(std::vector<std::uint8_t> Bytes) {
  const auto info = imaging::ReadJpegInfo(Bytes);
  if (!info) vcl_detail::RaiseInvalidGraphic(SInvalidJpeg, info.error);
  // Reached only once the header was accepted, so a rejected file leaves the old data. A new
  // object is made rather than the old one changed, because other images may share it.
  FData = std::make_shared<TJPEGData>(std::move(Bytes), *info);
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
  // Needs a non-empty image. The method is const but fills the cache in the shared data, so the
  // bitmap it returns is seen by each image sharing that data: callers must neither change nor
  // delete it.
  TJPEGData& data = *FData;
  if (!data.Bitmap && data.DecodeError.empty()) {
    auto image = imaging::ReadJpeg(data.Bytes);
    if (image)
      data.Bitmap = BitmapOf(*image);
    else
      data.DecodeError = image.error;
  }
  if (!data.Bitmap) vcl_detail::RaiseInvalidGraphic(SInvalidJpeg, data.DecodeError);
  return data.Bitmap.get();
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& R) {
  if (FData) ACanvas->StretchDraw(R, Decoded());
}

void InitializeJpegUnit() {
  // Both extensions lead to one class. Running this again replaces the two entries and adds none.
  TPicture::RegisterFileFormat("jpeg", "JPEG Image File", GraphicClassOf<TJPEGImage>());
  TPicture::RegisterFileFormat("jpg", "JPEG Image File", GraphicClassOf<TJPEGImage>());
}
