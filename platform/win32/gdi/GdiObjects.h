// The GDI object model shared by the platform's own layers (text, windows): surfaces, the
// handle table with generation counts, and device contexts. Not part of the public API.
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "win32/WinGdi.h"
#include "win32/WinText.h"

namespace win32::gdi {

// A 32-bit pixel buffer: top-down rows, each pixel 0x00RRGGBB (B,G,R,X in memory). Bitmaps own
// theirs; a top-level window's surface is shared by the window and its children's DCs.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0);
  void Resize(int w, int h, std::uint32_t fill = 0);
  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * width;
  }
  RECT Bounds() const { return {0, 0, width, height}; }
};

constexpr std::uint32_t ColorToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF PixelToColor(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

struct BrushObject {
  COLORREF color = 0;
  bool hollow = false;
};

struct PenObject {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BitmapObject {
  std::shared_ptr<Surface> surface;
  WORD bitsPerPixel = 32;  // as requested; storage is always 32-bit
  bool dibSection = false;
};

struct FontObject {
  LOGFONTA logfont{};
};

struct IconObject {
  std::shared_ptr<Surface> color;  // XOR image
  std::shared_ptr<Surface> mask;   // AND mask: 0x00FFFFFF where transparent, 0 where opaque
  bool hasAlpha = false;           // colour pixels carry straight alpha in their top byte
  // With hasAlpha: the colour image premultiplied, made once, as every alpha draw blends it.
  std::shared_ptr<const Surface> premultiplied;
  bool isIcon = true;
  POINT hotspot{};
};

// The attributes SaveDC/RestoreDC keep.
struct DCAttributes {
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ font = nullptr;
  POINT viewportOrg{0, 0};
  POINT brushOrg{0, 0};
  POINT currentPos{0, 0};
  std::optional<RECT> userClip;  // application clipping, device coordinates
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  int rop2 = R2_COPYPEN;
};

struct DCObject {
  bool memory = true;
  // A window DC draws on a top-level surface; a memory DC on its selected bitmap's surface.
  std::shared_ptr<Surface> windowSurface;
  POINT deviceOrigin{0, 0};                     // device (0,0) in surface coordinates
  std::optional<std::vector<RECT>> systemClip;  // surface coordinates; none = whole surface
  DCAttributes attrs;
  std::vector<DCAttributes> saved;
};

enum class ObjectKind : std::uint8_t { Free, DC, Bitmap, Brush, Pen, Font, Icon };

// Typed handle table. A handle is (generation << 32) | (slot + 1); generations are never 0, so no
// handle is below 2^32 and the small integers "(HBRUSH)(COLOR_xxx + 1)" are never taken for one.
class ObjectTable {
 public:
  using Payload = std::variant<std::monostate, DCObject, BitmapObject, BrushObject, PenObject,
                               FontObject, IconObject>;

  ObjectTable();
  void* Add(Payload payload, bool stock = false);
  bool Remove(const void* handle);  // false for stale handles and stock objects
  ObjectKind KindOf(const void* handle) const;
  bool IsStock(const void* handle) const;
  int SelectCount(const void* handle) const;
  void AddSelection(const void* handle, int delta);

  template <class T>
  T* Get(const void* handle) {
    Entry* e = Find(handle);
    return e ? std::get_if<T>(&e->payload) : nullptr;
  }

  void* Stock(int index) const;
  std::size_t LiveCount() const;  // for leak checks in tests

 private:
  struct Entry {
    std::uint32_t generation = 1;
    bool stock = false;
    int selections = 0;
    Payload payload;
  };
  Entry* Find(const void* handle);
  const Entry* Find(const void* handle) const;

  std::uint32_t firstGeneration_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> free_;
  std::vector<void*> stock_;
};

// The current context's table (win32/gdi/GdiContext.h), or the detached one without a context.
ObjectTable& Objects();

// The density of the screen the current context draws for, for GetDeviceCaps(LOGPIXELSX/Y); 96
// without a context.
int ScreenPixelsPerInch();

// The 1 × 1 bitmap a new memory DC starts with (a stock object).
void* DefaultBitmap();

// The stock brush of system colour `index` (0 .. COLOR_MENUBAR), null outside that range.
void* SysColorBrush(int index);

// The DC behind a handle, or null for a stale, null or wrong-kind handle.
inline DCObject* ResolveDC(HDC dc) {
  return Objects().Get<DCObject>(dc);
}

// Window DCs for the window layer: draw on `surface` with device (0,0) at `origin`, limited to
// `clip` (surface coordinates). Released with DeleteDC.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, std::vector<RECT> clip);

// The surface a DC draws on (its bitmap's, or its window's); null if none.
Surface* TargetOf(DCObject& dc);

// The drawable parts, in surface coordinates, of a rectangle given in the DC's logical
// coordinates: intersected with the surface, the system clip and the application clip, and with
// `extra` (logical) when given. Coordinates far out of range are clamped, never overflowed.
std::vector<RECT> VisibleParts(DCObject& dc, const RECT& logical, const RECT* extra = nullptr);

// Logical to surface coordinates (64-bit, clamped to a safe range).
POINT ToSurface(const DCObject& dc, POINT logical);

// Fills `logical` with one colour (clipped). The fill used by text backgrounds and solid brushes.
void FillSolid(DCObject& dc, const RECT& logical, COLORREF color);

// Fills `logical` (clipped) with a horizontal gradient whose column x (logical) takes, in each
// channel, (from * (w - t) + to * t) / w with t = x - span.left and w the span's width (at
// least 1): one row of colours is made, then copied down the rectangle.
void FillHorizontalGradient(DCObject& dc, const RECT& logical, const RECT& span, COLORREF from,
                            COLORREF to);

// Blends an 8-bit coverage mask (0 = none, 255 = full) in `color` at logical (x, y), clipped to
// the DC and to `extra` (logical) when given. Used by the text renderer.
void BlendCoverage(DCObject& dc, int x, int y, const std::uint8_t* coverage, int width, int height,
                   int pitch, COLORREF color, const RECT* extra = nullptr);

// Composites a picture of premultiplied 0xAARRGGBB pixels over the DC at logical (x, y), clipped
// like BlendCoverage. Used for colour glyphs.
void BlendPremultiplied(DCObject& dc, int x, int y, const std::uint32_t* pixels, int width,
                        int height, const RECT* extra = nullptr);

// The font selected into the DC (the stock system font if none could be resolved).
const LOGFONTA& SelectedFont(DCObject& dc);

// Resolves a brush argument that may be a system colour index + 1; false for an invalid handle.
bool ResolveBrush(HBRUSH brush, DCObject* dc, BrushObject& out);

}  // namespace win32::gdi
