// TIcon: icon files, the image drawn from them, and its HICON.
#include <cstdlib>
#include <typeinfo>

#include "imaging/Ico.h"
#include "vcl/Graphics.h"
#include "vcl/GraphicsSupport.h"

namespace {

// Icons are drawn at the system's large-icon size when the file has it.
constexpr int kSystemIconSize = 32;

// A 32-bit bitmap of the given pixels (B, G, R, A in memory); the caller deletes it.
HBITMAP PixelBitmap(int width, int height, const std::vector<std::uint32_t>& pixels) {
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

// Colour image and AND mask (white = transparent) for CreateIconIndirect. Without alpha the
// fourth byte must be zero, or the icon would be taken for an alpha one.
HICON MakeIcon(const imaging::IconImage& icon) {
  const imaging::Image& image = icon.image;
  const std::size_t count = image.pixels.size();
  const bool haveMask = icon.andMask.size() == count;
  std::vector<std::uint32_t> color(count), mask(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = image.pixels[i];
    const bool transparent = haveMask ? icon.andMask[i] != 0 : (p >> 24) < 128;
    color[i] = icon.hasAlpha ? p : p & 0xFFFFFF;
    mask[i] = transparent ? 0xFFFFFF : 0;
  }
  HBITMAP colorBitmap = PixelBitmap(image.width, image.height, color);
  HBITMAP maskBitmap = PixelBitmap(image.width, image.height, mask);
  HICON handle = nullptr;
  if (colorBitmap && maskBitmap) {
    ICONINFO info{TRUE, 0, 0, maskBitmap, colorBitmap};
    handle = CreateIconIndirect(&info);
  }
  if (colorBitmap) DeleteObject(colorBitmap);
  if (maskBitmap) DeleteObject(maskBitmap);
  return handle;
}

// How far an image's size is from the size it is to be drawn at; an image above that size
// comes before one as far below it (shrinking keeps detail that enlarging has to invent).
long long SizeDistance(const imaging::IconImage& icon, int width, int height) {
  const long long dx = std::llabs(static_cast<long long>(icon.image.width) - width);
  const long long dy = std::llabs(static_cast<long long>(icon.image.height) - height);
  const bool below = icon.image.width < width || icon.image.height < height;
  return (dx + dy) * 2 + (below ? 1 : 0);
}

}  // namespace

// The file as loaded, all its images and the one chosen for Width, Height and Handle. Never
// changes, so icons share it freely.
class TIconImage {
 public:
  TIconImage(std::vector<std::uint8_t> bytes, std::vector<imaging::IconImage> images,
             std::size_t chosen)
      : Bytes(std::move(bytes)),
        FImages(std::move(images)),
        FChosen(chosen),
        FHandles(FImages.size(), nullptr) {}
  ~TIconImage() {
    for (HICON handle : FHandles)
      if (handle) DestroyIcon(handle);
  }
  TIconImage(const TIconImage&) = delete;
  TIconImage& operator=(const TIconImage&) = delete;

  const imaging::IconImage& Image() const { return FImages[FChosen]; }
  HICON Handle() { return HandleOf(FChosen); }

  // The image nearest a size it is to be drawn at: drawn at its own size, or near it, it stays
  // sharp. The chosen image wins among images of the same size.
  HICON HandleFor(int width, int height) {
    std::size_t best = FChosen;
    long long bestDistance = SizeDistance(FImages[FChosen], width, height);
    for (std::size_t i = 0; i < FImages.size(); ++i) {
      const long long distance = SizeDistance(FImages[i], width, height);
      if (distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    return HandleOf(best);
  }

  const std::vector<std::uint8_t> Bytes;

 private:
  HICON HandleOf(std::size_t index) {
    if (!FHandles[index]) FHandles[index] = MakeIcon(FImages[index]);
    return FHandles[index];
  }

  const std::vector<imaging::IconImage> FImages;
  const std::size_t FChosen;
  std::vector<HICON> FHandles;
};

const TClassInfo& TIcon::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TIcon, TGraphic>("TIcon");
  return info;
}

TIcon::TIcon() = default;

TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* Source) {
  auto* icon = dynamic_cast<TIcon*>(Source);
  if (Source && !icon) {
    TGraphic::Assign(Source);
    return;
  }
  if (icon == this) return;
  FImage = icon ? icon->FImage : nullptr;
  Changed(this);
}

// An icon's image never changes and it has no settings of its own.
bool TIcon::SameImage(const TGraphic& Other) const {
  // The exact class first: lists compare a row's picture with the same few icons over and over.
  const auto* icon = typeid(Other) == typeid(TIcon) ? static_cast<const TIcon*>(&Other)
                                                    : dynamic_cast<const TIcon*>(&Other);
  return icon && icon->FImage == FImage;
}

bool TIcon::Empty() const {
  return !FImage;
}

int TIcon::Width() const {
  return FImage ? FImage->Image().image.width : 0;
}

int TIcon::Height() const {
  return FImage ? FImage->Image().image.height : 0;
}

void TIcon::SetWidth(int Value) {
  if (Value != Width()) throw EInvalidGraphicOperation(SChangeIconSize);
}

void TIcon::SetHeight(int Value) {
  if (Value != Height()) throw EInvalidGraphicOperation(SChangeIconSize);
}

HICON TIcon::Handle() {
  return FImage ? FImage->Handle() : nullptr;
}

void TIcon::LoadFromStream(TStream* Stream) {
  LoadFromBytes(vcl_detail::ReadRest(*Stream, SInvalidIcon));
}

// Stored Data holds nothing for an empty icon, which is not a valid file.
void TIcon::ReadData(TStream* Stream) {
  std::vector<std::uint8_t> bytes = vcl_detail::ReadRest(*Stream, SInvalidIcon);
  if (bytes.empty()) {
    Assign(nullptr);
    return;
  }
  LoadFromBytes(std::move(bytes));
}

void TIcon::LoadFromBytes(std::vector<std::uint8_t> Bytes) {
  auto images = imaging::ReadIco(Bytes);
  if (!images) vcl_detail::RaiseInvalidGraphic(SInvalidIcon, images.error);
  if (images->empty()) vcl_detail::RaiseInvalidGraphic(SInvalidIcon, "no images");
  auto chosen = imaging::PickIcon(*images, kSystemIconSize, kSystemIconSize);
  if (!chosen) vcl_detail::RaiseInvalidGraphic(SInvalidIcon, "no usable image");
  FImage = std::make_shared<TIconImage>(std::move(Bytes), std::move(*images), *chosen);
  Changed(this);
}

void TIcon::SaveToStream(TStream* Stream) {
  if (FImage && !FImage->Bytes.empty())
    Stream->WriteBuffer(FImage->Bytes.data(), static_cast<std::int64_t>(FImage->Bytes.size()));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& R) {
  if (!FImage) return;
  const HICON handle = FImage->HandleFor(std::abs(R.Width()), std::abs(R.Height()));
  if (!handle) return;
  DrawIconEx(ACanvas->Handle(), R.Left, R.Top, handle, R.Width(), R.Height(), 0, nullptr,
             DI_NORMAL);
}
