// TBitmap: shared 32-bit images, the bitmap canvas, BMP files and drawing.
#include <algorithm>
#include <optional>
#include <typeinfo>
#include <utility>

#include "imaging/Bmp.h"
#include "vcl/Graphics.h"
#include "vcl/GraphicsSupport.h"

using vcl_detail::ColorRefOf;

namespace {

// Keeps a bitmap's pixels in a reference-counted image that several bitmaps may share, and copies
// them only when one bitmap is about to be written. Assign shares the image; the canvas, Handle
// and ScanLine go through Unshare first. The canvas draws on a memory DC that has the image
// selected, so FreeContext must run before the image is shared or replaced. Loading turns a file
// into 32-bit pixels, and the pixel format decides whether the fourth byte is saved again. Drawing
// is a plain transfer, or a blend from a temporary copy when transparency or alpha applies.
constexpr std::uint32_t kWhitePixel = 0x00FFFFFF;

// Pixels are 0xXXRRGGBB, colours 0x00BBGGRR.
constexpr std::uint32_t SwapRedBlue(std::uint32_t v) {
  // Drops the top byte and is its own inverse on the rest: 0x00112233 becomes 0x00332211, so it
  // serves both directions.
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

std::uint32_t Premultiplied(std::uint32_t p) {
  // Each channel is scaled by alpha / 255 with rounding, so none exceeds alpha. For 0x80FF6400
  // alpha is 128: red gives (255 * 128 + 127) / 255 = 128, green (100 * 128 + 127) / 255 = 50, and
  // the result is 0x80803200.
  const std::uint32_t a = p >> 24;
  std::uint32_t out = a << 24;
  for (int c = 0; c < 3; ++c) out |= (((p >> (8 * c)) & 0xFF) * a + 127) / 255 << (8 * c);
  return out;
}

std::uint32_t ReadLE(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  // Runs from the highest address down so that the first byte ends up lowest. Nothing here checks
  // the range; the caller must know that at + bytes lies within the span.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Bits per pixel of a BMP file ReadBmp accepted: the core header keeps it at another offset.
int FileBitCount(std::span<const std::uint8_t> file) {
  constexpr std::size_t kInfo = 14;
  // The furthest read below ends at 14 + 14 + 2 = 30 bytes. A shorter file yields 0, which
  // LoadFromBytes treats as not 32-bit.
  if (file.size() < kInfo + 16) return 0;
  const bool core = ReadLE(file, kInfo, 4) == 12;
  return static_cast<int>(ReadLE(file, kInfo + (core ? 10 : 14), 2));
}

std::shared_ptr<TBitmapImage> NewImage(int width, int height) {
  auto image = TBitmapImage::Create(width, height);
  // Callers rely on a non-null result and use the image without testing it.
  if (!image) throw EOutOfResources(SOutOfResources);
  return image;
}

}  // namespace

// The canvas of a bitmap draws on a memory DC holding the bitmap's own (unshared) image. An
// empty bitmap's DC holds a private 1 x 1 bitmap and clips everything away.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
  // The base destructor only detaches the handle, so the DC has to be deleted here.
  ~TBitmapCanvas() override { FreeContext(); }

  // Reports the DC as it stands: unlike Handle it neither creates one nor calls Changing, so
  // asking does not unshare the image.
  HDC Context() const { return RawHandle(); }

  void FreeContext() {
    HDC dc = RawHandle();
    if (!dc) return;
    // Order matters: SetHandle puts the DC's original font, brush and pen back, DeleteDC then lets
    // go of the bitmap, and only after that can the placeholder be deleted.
    SetHandle(nullptr);
    DeleteDC(dc);
    if (FPlaceholder) DeleteObject(std::exchange(FPlaceholder, nullptr));
  }

 protected:
  void CreateHandle() override {
    // Must come before the image's handle is taken, or drawing would reach every bitmap that
    // shares the image.
    FBitmap->Unshare();
    HDC dc = CreateCompatibleDC(nullptr);
    // Leaves the handle null, which RequiredState turns into EInvalidOperation.
    if (!dc) return;
    if (FBitmap->FImage) {
      SelectObject(dc, FBitmap->FImage->Handle());
    } else {
      FPlaceholder = CreateCompatibleBitmap(nullptr, 1, 1);
      if (FPlaceholder) SelectObject(dc, FPlaceholder);
      IntersectClipRect(dc, 0, 0, 0, 0);
    }
    SetHandle(dc);
  }

  void Changing() override {
    // Unsharing may delete this canvas's DC. The drawing methods call Changing before
    // RequiredState, which then makes a new DC on the private copy.
    FBitmap->Changing();
    TCanvas::Changing();
  }

  void Changed() override {
    TCanvas::Changed();
    FBitmap->Changed(FBitmap);
  }

 private:
  TBitmap* FBitmap;
  HBITMAP FPlaceholder = nullptr;
};

const TClassInfo& TBitmap::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TBitmap, TGraphic>("TBitmap");
  return info;
}

TBitmap::TBitmap() = default;

// The canvas's DC goes before the image it holds.
TBitmap::~TBitmap() {
  FCanvas.reset();
}

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    // A null source clears the image and size but leaves the formats and transparency settings
    // alone.
    ReplaceImage(nullptr, 0, 0);
    return;
  }
  auto* bitmap = dynamic_cast<TBitmap*>(Source);
  if (!bitmap) {
    TGraphic::Assign(Source);
    return;
  }
  if (bitmap == this) return;
  // A DC may hold an image only while its bitmap has it alone.
  bitmap->FreeContext();
  FPixelFormat = bitmap->FPixelFormat;
  FAlphaFormat = bitmap->FAlphaFormat;
  FTransparentColor = bitmap->FTransparentColor;
  FTransparentMode = bitmap->FTransparentMode;
  FTransparent = bitmap->FTransparent;
  // Comes last because it calls Changed, and listeners should see the copied settings. From here
  // both bitmaps share one image.
  ReplaceImage(bitmap->FImage, bitmap->FWidth, bitmap->FHeight);
}

bool TBitmap::SameImage(const TGraphic& Other) const {
  // The exact class first: lists compare a row's picture with the same few bitmaps over and over.
  const auto* bitmap = typeid(Other) == typeid(TBitmap) ? static_cast<const TBitmap*>(&Other)
                                                        : dynamic_cast<const TBitmap*>(&Other);
  // Compares image pointers, not pixels: two bitmaps loaded separately from the same file count as
  // different.
  return bitmap && bitmap->FImage == FImage && bitmap->FWidth == FWidth &&
         bitmap->FHeight == FHeight && bitmap->FPixelFormat == FPixelFormat &&
         bitmap->FAlphaFormat == FAlphaFormat && bitmap->FTransparentColor == FTransparentColor &&
         bitmap->FTransparentMode == FTransparentMode && bitmap->FTransparent == FTransparent;
}

bool TBitmap::Empty() const {
  // Tests the image rather than the size, since a 10 x 0 bitmap keeps its width but has no image.
  return !FImage;
}

void TBitmap::SetWidth(int Value) {
  SetSize(Value, FHeight);
}

void TBitmap::SetHeight(int Value) {
  SetSize(FWidth, Value);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FWidth && AHeight == FHeight) return;
  std::shared_ptr<TBitmapImage> image;
  if (AWidth > 0 && AHeight > 0) {
    image = NewImage(AWidth, AHeight);
    // Area gained by growing is white with a zero top byte. Going from 4 x 4 to 6 x 2 copies four
    // columns of two rows and leaves columns 4 and 5 white.
    std::ranges::fill(image->Pixels(), kWhitePixel);
    if (FImage) {
      const int columns = std::min(AWidth, FWidth), rows = std::min(AHeight, FHeight);
      for (int y = 0; y < rows; ++y) std::copy_n(FImage->Row(y), columns, image->Row(y));
    }
  }
  ReplaceImage(std::move(image), AWidth, AHeight);
}

void TBitmap::ReplaceImage(std::shared_ptr<TBitmapImage> Image, int AWidth, int AHeight) {
  // The DC still has the old image selected, so it must go before the reference is dropped.
  FreeContext();
  FImage = std::move(Image);
  FWidth = AWidth;
  FHeight = AHeight;
  Changed(this);
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

HBITMAP TBitmap::Handle() {
  // The caller can draw through the handle, so it must belong to this bitmap alone.
  Unshare();
  return FImage ? FImage->Handle() : nullptr;
}

void* TBitmap::ScanLine(int Row) {
  if (!FImage || Row < 0 || Row >= FHeight) throw EInvalidGraphic(SScanLine);
  // The returned row is writable, hence the private copy first. Writing through the pointer raises
  // no Changed.
  Unshare();
  return FImage->Row(Row);
}

void TBitmap::Changing() {
  Unshare();
}

void TBitmap::Unshare() {
  if (!FImage || FImage.use_count() == 1) return;
  // The copy is complete before anything is given up, so a failed allocation leaves the bitmap as
  // it was. The pixels stay equal, so Changed is not called.
  auto copy = NewImage(FWidth, FHeight);
  std::ranges::copy(FImage->Pixels(), copy->Pixels().begin());
  FreeContext();
  FImage = std::move(copy);
}

void TBitmap::FreeContext() {
  if (FCanvas) FCanvas->FreeContext();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (FPixelFormat == Value) return;
  // Converts no pixels; the format selects what EncodeBmp writes, 32-bit for pf32bit and 24-bit
  // otherwise.
  FPixelFormat = Value;
  Changed(this);
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (FAlphaFormat == Value) return;
  FAlphaFormat = Value;
  Changed(this);
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (!FImage) return clDefault;
  // In automatic mode the first pixel of the last row is the key: pixel 0x00FF8000 gives colour
  // 0x000080FF.
  return static_cast<TColor>(SwapRedBlue(FImage->Row(FHeight - 1)[0] & 0xFFFFFF));
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (FTransparentColor == Value && FTransparentMode == (Value == clDefault ? tmAuto : tmFixed))
    return;
  FTransparentColor = Value;
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (FTransparentMode == Value) return;
  // Switching to tmFixed freezes the current automatic colour. An empty bitmap reports clDefault,
  // so there the mode stays tmAuto.
  SetTransparentColor(Value == tmAuto ? clDefault : TransparentColor());
}

void TBitmap::LoadFromStream(TStream* Stream) {
  LoadFromBytes(vcl_detail::ReadRest(*Stream, SInvalidBitmap));
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> Bytes) {
  auto decoded = imaging::ReadBmp(Bytes);
  if (!decoded) vcl_detail::RaiseInvalidGraphic(SInvalidBitmap, decoded.error);
  const imaging::Image& picture = *decoded;
  // Decoding and allocation both precede the first change to this object, so a bad file leaves the
  // old picture in place.
  auto image = NewImage(picture.width, picture.height);
  // Only 32-bit files carry a fourth byte worth keeping.
  const bool keepAlpha = FileBitCount(Bytes) == 32;
  std::ranges::transform(picture.pixels, image->Pixels().begin(),
                         [keepAlpha](std::uint32_t p) { return keepAlpha ? p : p & 0xFFFFFF; });
  // Set before ReplaceImage so that Changed listeners see the format that goes with the new
  // pixels.
  FPixelFormat = keepAlpha ? pf32bit : pf24bit;
  ReplaceImage(std::move(image), picture.width, picture.height);
}

std::vector<std::uint8_t> TBitmap::EncodeBmp() const {
  if (!FImage) return {};
  imaging::Image picture{FWidth, FHeight, {FImage->Pixels().begin(), FImage->Pixels().end()}};
  return FPixelFormat == pf32bit ? imaging::WriteBmp32(picture) : imaging::WriteBmp24(picture);
}

void TBitmap::SaveToStream(TStream* Stream) {
  const std::vector<std::uint8_t> file = EncodeBmp();
  if (!file.empty()) Stream->WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
}

void TBitmap::ReadData(TStream* Stream) {
  const std::vector<std::uint8_t> file = vcl_detail::ReadLengthPrefixed(*Stream, SInvalidBitmap);
  // Counterpart of WriteData, where an empty bitmap encodes to no bytes; reading that back clears
  // this one.
  if (file.empty())
    ReplaceImage(nullptr, 0, 0);
  else
    LoadFromBytes(file);
}

void TBitmap::WriteData(TStream* Stream) {
  vcl_detail::WriteLengthPrefixed(*Stream, EncodeBmp());
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& R) {
  if (!FImage) return;
  HDC dest = ACanvas->Handle();
  // Changing the destination may have replaced this bitmap's image (a bitmap drawn on itself).
  if (!FImage) return;
  // The blended path does not use the canvas's CopyMode.
  if (Transparent() || FAlphaFormat != afIgnored) {
    DrawBlended(dest, R);
    return;
  }
  // The canvas's DC already holds the image; otherwise a DC is borrowed for the transfer.
  std::optional<vcl_detail::ScopedMemoryDC> temporary;
  // Declared after the DC so that it is destroyed first: the image is deselected before the
  // borrowed DC goes.
  std::optional<vcl_detail::ScopedSelection> selection;
  HDC source = FCanvas ? FCanvas->Context() : nullptr;
  if (!source) {
    source = temporary.emplace().Get();
    selection.emplace(source, FImage->Handle());
  }
  const int width = R.Width(), height = R.Height();
  if (width == FWidth && height == FHeight) {
    BitBlt(dest, R.Left, R.Top, width, height, source, 0, 0, ACanvas->CopyMode());
    return;
  }
  // Nearest pixels, unless the canvas asks for smoothing (a picture enlarged for a dense screen).
  const int mode = GetStretchBltMode(dest) == HALFTONE ? HALFTONE : COLORONCOLOR;
  const int oldMode = SetStretchBltMode(dest, mode);
  StretchBlt(dest, R.Left, R.Top, width, height, source, 0, 0, FWidth, FHeight,
             ACanvas->CopyMode());
  if (oldMode) SetStretchBltMode(dest, oldMode);
}

// Transparent colour and alpha both become premultiplied alpha in a temporary copy.
void TBitmap::DrawBlended(HDC Dest, const TRect& R) const {
  auto blended = NewImage(FWidth, FHeight);
  const bool keyed = Transparent();
  const std::uint32_t key = SwapRedBlue(ColorRefOf(TransparentColor()));
  std::ranges::transform(FImage->Pixels(), blended->Pixels().begin(),
                         [&](std::uint32_t p) -> std::uint32_t {
                           // The key is matched without the top byte and before the alpha format
                           // is considered. Zero is fully transparent in premultiplied form.
                           if (keyed && (p & 0xFFFFFF) == key) return 0;
                           switch (FAlphaFormat) {
                             case afDefined:
                               return Premultiplied(p);
                             case afPremultiplied:
                               return p;
                             default:
                               // With alpha ignored the top byte means nothing, so each remaining
                               // pixel is made opaque.
                               return 0xFF000000u | p;
                           }
                         });
  vcl_detail::ScopedMemoryDC dc;
  vcl_detail::ScopedSelection selection(dc.Get(), blended->Handle());
  // AlphaBlend expects premultiplied source pixels. The constant alpha of 255 leaves only the
  // per-pixel alpha in effect, and differing sizes are stretched.
  AlphaBlend(Dest, R.Left, R.Top, R.Width(), R.Height(), dc.Get(), 0, 0, FWidth, FHeight,
             BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}
