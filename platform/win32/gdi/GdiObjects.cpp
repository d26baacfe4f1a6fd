/*
 * Keeps GDI objects in a table of reusable slots and draws clipped pixels through the DCs stored
 * there. A handle combines a slot number with a generation, and lookups go through
 * ObjectTable::Find, which rejects it once the object is removed. Drawing starts from a DC:
 * TargetOf finds its surface, ToSurface adds the origins, and VisibleParts reduces a logical
 * rectangle to the surface rectangles the fill and blend loops may write. Selection counts live in
 * the table, but callers must keep them balanced and check them before Remove.
 */
#include "win32/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>

#include "win32/gdi/PixelRows.h"

namespace win32::gdi {

namespace {

// Keeps every coordinate well inside 32 bits after adding origins and extents.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 29;

// Callers add in 64 bits and clamp afterwards, so a sum of 600000000 becomes 536870912 instead of
// overflowing later arithmetic.
LONG ClampCoord(std::int64_t v) {
  return static_cast<LONG>(std::clamp(v, -kCoordLimit, kCoordLimit));
}

// Rectangles exclude their right and bottom edges, so two that merely touch do not meet. Any empty
// result is normalised to all zeros.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return {0, 0, 0, 0};
  return r;
}

bool Empty(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

LOGFONTA MakeLogFont(LONG height, LONG weight, const char* face, BYTE pitch) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = pitch;
  // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator even
  // for a name cut short.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Stock slots beyond the documented indices: the 1 × 1 bitmap every new memory DC starts with,
// then one brush per system colour (GetSysColorBrush).
constexpr int kStockDefaultBitmap = 21;
constexpr int kStockSysColorBrushes = 22;
constexpr int kSysColorCount = COLOR_MENUBAR + 1;
// COLOR_MENUBAR is 30, so there are 31 colours and 22 + 31 = 53 slots, the brushes taking 22 to
// 52.
constexpr int kStockCount = kStockSysColorBrushes + kSysColorCount;

// Each table starts its generations further on, so a handle kept from an earlier table never
// matches an object of a later one (until a slot has been reused about a million times).
std::uint32_t NextFirstGeneration() {
  static std::uint32_t next = 1;
  const std::uint32_t first = next;
  // The first table starts at generation 1, the second at 1048577.
  next += 1u << 20;
  if (next == 0) next = 1;
  return first;
}

}  // namespace

Surface::Surface(int w, int h, std::uint32_t fill) {
  Resize(w, h, fill);
}

// Negative sizes count as 0 and give an empty surface. Old pixels are not kept, and pointers into
// them must not be used afterwards. The product is formed in size_t, so large dimensions do not
// overflow int.
void Surface::Resize(int w, int h, std::uint32_t fill) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<std::size_t>(width) * height, fill);
}

// Fills the stock slots with its own Add rather than through Objects(), which cannot return this
// table until construction has finished.
ObjectTable::ObjectTable() : firstGeneration_(NextFirstGeneration()) {
  // Slots that no line below fills stay null, and Stock returns that null for them.
  stock_.assign(kStockCount, nullptr);
  auto brush = [&](int i, COLORREF c, bool hollow = false) {
    stock_[i] = Add(BrushObject{c, hollow}, true);
  };
  brush(WHITE_BRUSH, RGB(255, 255, 255));
  brush(LTGRAY_BRUSH, RGB(192, 192, 192));
  brush(GRAY_BRUSH, RGB(128, 128, 128));
  brush(DKGRAY_BRUSH, RGB(64, 64, 64));
  brush(BLACK_BRUSH, RGB(0, 0, 0));
  brush(NULL_BRUSH, 0, true);
  // The DC brush and pen take the DC's own colour when drawing; the payload is a placeholder.
  brush(DC_BRUSH, RGB(255, 255, 255));
  stock_[WHITE_PEN] = Add(PenObject{PS_SOLID, 1, RGB(255, 255, 255)}, true);
  stock_[BLACK_PEN] = Add(PenObject{PS_SOLID, 1, RGB(0, 0, 0)}, true);
  stock_[NULL_PEN] = Add(PenObject{PS_NULL, 1, 0}, true);
  stock_[DC_PEN] = Add(PenObject{PS_SOLID, 1, RGB(0, 0, 0)}, true);
  auto font = [&](int i, LOGFONTA lf) { stock_[i] = Add(FontObject{lf}, true); };
  font(OEM_FIXED_FONT, MakeLogFont(12, FW_NORMAL, "Terminal", FIXED_PITCH | FF_MODERN));
  font(ANSI_FIXED_FONT, MakeLogFont(-13, FW_NORMAL, "Courier New", FIXED_PITCH | FF_MODERN));
  font(ANSI_VAR_FONT, MakeLogFont(-11, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH | FF_SWISS));
  font(SYSTEM_FONT, MakeLogFont(16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS));
  font(DEVICE_DEFAULT_FONT, MakeLogFont(16, FW_BOLD, "System", VARIABLE_PITCH | FF_SWISS));
  font(SYSTEM_FIXED_FONT, MakeLogFont(-13, FW_NORMAL, "Courier New", FIXED_PITCH | FF_MODERN));
  font(DEFAULT_GUI_FONT, MakeLogFont(-11, FW_NORMAL, "MS Shell Dlg", VARIABLE_PITCH | FF_SWISS));
  stock_[kStockDefaultBitmap] =
      Add(BitmapObject{std::make_shared<Surface>(1, 1, 0), 1, false}, true);
  // These brushes keep the colour GetSysColor reports while the table is built, whereas
  // ResolveBrush asks again each time it is given a colour index.
  for (int i = 0; i < kSysColorCount; ++i) brush(kStockSysColorBrushes + i, GetSysColor(i));
}

// Reuses the most recently freed slot, whose generation Remove has already advanced, or appends a
// new one. Appending can move all entries, so a pointer obtained from Find or Get must not be held
// across an Add.
void* ObjectTable::Add(Payload payload, bool stock) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
    entries_.back().generation = firstGeneration_;
  }
  Entry& e = entries_[slot];
  e.payload = std::move(payload);
  e.stock = stock;
  e.selections = 0;
  // Generation 1 in slot 0 gives 0x100000001. Adding 1 to the slot keeps the low half nonzero, and
  // a generation of at least 1 keeps handles above the small integers ResolveBrush reads as
  // colours. The pointer must be 64 bits wide to hold both halves.
  const std::uint64_t value = (std::uint64_t{e.generation} << 32) | (std::uint64_t{slot} + 1);
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value));
}

ObjectTable::Entry* ObjectTable::Find(const void* handle) {
  return const_cast<Entry*>(static_cast<const ObjectTable*>(this)->Find(handle));
}

// Splits the handle as Add built it: 0x100000001 means entries_[0] at generation 1. Null has a low
// half of 0 and is refused before any entry is read.
const ObjectTable::Entry* ObjectTable::Find(const void* handle) const {
  const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
  const std::uint64_t slot = (value & 0xFFFFFFFFu);
  const auto generation = static_cast<std::uint32_t>(value >> 32);
  if (slot == 0 || slot > entries_.size()) return nullptr;
  const Entry& e = entries_[slot - 1];
  // The generation alone is not enough: a free slot already carries the one its next object will
  // get, so the payload must be checked as well.
  if (e.generation != generation || std::holds_alternative<std::monostate>(e.payload))
    return nullptr;
  return &e;
}

// Destroys the payload and advances the generation, which makes every copy of the old handle
// stale. Stock objects are refused, but selection counts are not looked at; DeleteObject tests
// them first.
bool ObjectTable::Remove(const void* handle) {
  Entry* e = Find(handle);
  if (!e || e->stock) return false;
  e->payload = std::monostate{};
  e->selections = 0;
  // A generation that wraps to 0 would never match again; skip it so handles stay >= 2^32.
  if (++e->generation == 0) e->generation = 1;
  free_.push_back(static_cast<std::uint32_t>(e - entries_.data()));
  return true;
}

ObjectKind ObjectTable::KindOf(const void* handle) const {
  const Entry* e = Find(handle);
  if (!e) return ObjectKind::Free;
  // The cast relies on ObjectKind listing its values in the order of the payload variant's
  // alternatives, with the empty one first as Free.
  return static_cast<ObjectKind>(e->payload.index());
}

bool ObjectTable::IsStock(const void* handle) const {
  const Entry* e = Find(handle);
  return e && e->stock;
}

int ObjectTable::SelectCount(const void* handle) const {
  const Entry* e = Find(handle);
  return e ? e->selections : 0;
}

void ObjectTable::AddSelection(const void* handle, int delta) {
  // A stale or null handle is ignored, and the count never drops below zero.
  if (Entry* e = Find(handle)) e->selections = std::max(0, e->selections + delta);
}

void* ObjectTable::Stock(int index) const {
  if (index < 0 || index >= static_cast<int>(stock_.size())) return nullptr;
  return stock_[index];
}

std::size_t ObjectTable::LiveCount() const {
  std::size_t n = 0;
  for (const Entry& e : entries_)
    if (!e.stock && !std::holds_alternative<std::monostate>(e.payload)) ++n;
  return n;
}

void* DefaultBitmap() {
  return Objects().Stock(kStockDefaultBitmap);
}

void* SysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return nullptr;
  return Objects().Stock(kStockSysColorBrushes + index);
}

// Takes over the surface and clip list for a DC that is not a memory DC. An empty `clip` hides
// everything, unlike the absent systemClip of a memory DC, which limits nothing.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, std::vector<RECT> clip) {
  DCObject dc;
  dc.memory = false;
  dc.windowSurface = std::move(surface);
  dc.deviceOrigin = origin;
  dc.systemClip = std::move(clip);
  ObjectTable& t = Objects();
  dc.attrs.brush = t.Stock(WHITE_BRUSH);
  dc.attrs.pen = t.Stock(BLACK_PEN);
  dc.attrs.font = t.Stock(SYSTEM_FONT);
  // Only the three objects set above are retained, matching what DeleteDC will release.
  for (HGDIOBJ o : {dc.attrs.brush, dc.attrs.pen, dc.attrs.font}) t.AddSelection(o, 1);
  return static_cast<HDC>(t.Add(std::move(dc)));
}

// A window DC draws on its own surface, a memory DC on that of its selected bitmap. Null means
// there is nothing to draw on.
Surface* TargetOf(DCObject& dc) {
  if (!dc.memory) return dc.windowSurface.get();
  auto* bmp = Objects().Get<BitmapObject>(dc.attrs.bitmap);
  return bmp ? bmp->surface.get() : nullptr;
}

// A logical x of 10 with a viewport origin of 5 and a device origin of 100 lands on surface column
// 115.
POINT ToSurface(const DCObject& dc, POINT p) {
  return {ClampCoord(std::int64_t{p.x} + dc.attrs.viewportOrg.x + dc.deviceOrigin.x),
          ClampCoord(std::int64_t{p.y} + dc.attrs.viewportOrg.y + dc.deviceOrigin.y)};
}

// Narrows the rectangle step by step: surface bounds, `extra`, the program's clip, then each
// system clip rectangle. What is returned lies inside the surface and is never empty, so callers
// can index rows without further checks. Without a target the list is empty, which spares callers
// a null test. Reversed corners also yield nothing.
std::vector<RECT> VisibleParts(DCObject& dc, const RECT& logical, const RECT* extra) {
  std::vector<RECT> parts;
  Surface* target = TargetOf(dc);
  if (!target) return parts;
  const POINT tl = ToSurface(dc, {logical.left, logical.top});
  const POINT br = ToSurface(dc, {logical.right, logical.bottom});
  RECT r = Intersect({tl.x, tl.y, br.x, br.y}, target->Bounds());
  if (extra) {
    const POINT etl = ToSurface(dc, {extra->left, extra->top});
    const POINT ebr = ToSurface(dc, {extra->right, extra->bottom});
    r = Intersect(r, {etl.x, etl.y, ebr.x, ebr.y});
  }
  if (dc.attrs.userClip) {
    const RECT& u = *dc.attrs.userClip;
    // userClip already includes the viewport origin, so only the device origin is added; ToSurface
    // would count the viewport twice.
    r = Intersect(r, {ClampCoord(std::int64_t{u.left} + dc.deviceOrigin.x),
                      ClampCoord(std::int64_t{u.top} + dc.deviceOrigin.y),
                      ClampCoord(std::int64_t{u.right} + dc.deviceOrigin.x),
                      ClampCoord(std::int64_t{u.bottom} + dc.deviceOrigin.y)});
  }
  if (Empty(r)) return parts;
  if (!dc.systemClip) {
    parts.push_back(r);
    return parts;
  }
  // Overlaps between system clip rectangles are passed on. A pixel covered twice is drawn twice,
  // which would undo an inversion such as DrawFocusRect's.
  for (const RECT& c : *dc.systemClip) {
    RECT piece = Intersect(r, c);
    if (!Empty(piece)) parts.push_back(piece);
  }
  return parts;
}

void FillSolid(DCObject& dc, const RECT& logical, COLORREF color) {
  Surface* target = TargetOf(dc);
  const std::uint32_t px = ColorToPixel(color);
  const PixelRowKernels& rows = PixelRows();
  for (const RECT& r : VisibleParts(dc, logical)) {
    const auto n = static_cast<std::size_t>(r.right - r.left);
    // Frames and edges are columns a pixel or two wide: a call per pixel would cost more than
    // the pixel.
    if (n < 4) {
      for (LONG y = r.top; y < r.bottom; ++y) std::fill_n(target->Row(y) + r.left, n, px);
      continue;
    }
    for (LONG y = r.top; y < r.bottom; ++y) rows.fill(target->Row(y) + r.left, n, px);
  }
}

void BlendCoverage(DCObject& dc, int x, int y, const std::uint8_t* coverage, int width, int height,
                   int pitch, COLORREF color, const RECT* extra) {
  if (!coverage || width <= 0 || height <= 0) return;
  Surface* target = TargetOf(dc);
  const POINT origin = ToSurface(dc, {x, y});
  const std::uint32_t pixel = ColorToPixel(color);
  // The far edges are summed in 64 bits and capped at 2^29, so x + width is evaluated as an int
  // only when it fits.
  const RECT logical{
      x, y, static_cast<LONG>(std::int64_t{x} + width > kCoordLimit ? kCoordLimit : x + width),
      static_cast<LONG>(std::int64_t{y} + height > kCoordLimit ? kCoordLimit : y + height)};
  const PixelRowKernels& rows = PixelRows();
  for (const RECT& r : VisibleParts(dc, logical, extra)) {
    for (LONG py = r.top; py < r.bottom; ++py) {
      // Offsets count from the unclipped origin, so clipping skips coverage instead of shifting
      // it: with origin.y 10, surface row 12 reads coverage row 2.
      const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(py - origin.y) * pitch;
      rows.blendCoverage(target->Row(py) + r.left, src + (r.left - origin.x),
                         static_cast<std::size_t>(r.right - r.left), pixel);
    }
  }
}

void BlendPremultiplied(DCObject& dc, int x, int y, const std::uint32_t* pixels, int width,
                        int height, const RECT* extra) {
  if (!pixels || width <= 0 || height <= 0) return;
  Surface* target = TargetOf(dc);
  const POINT origin = ToSurface(dc, {x, y});
  const RECT logical{
      x, y, static_cast<LONG>(std::int64_t{x} + width > kCoordLimit ? kCoordLimit : x + width),
      static_cast<LONG>(std::int64_t{y} + height > kCoordLimit ? kCoordLimit : y + height)};
  for (const RECT& r : VisibleParts(dc, logical, extra)) {
    for (LONG py = r.top; py < r.bottom; ++py) {
      // Source rows are packed, `width` pixels apart, and the unclipped origin again selects the
      // right one.
      const std::uint32_t* src = pixels + static_cast<std::ptrdiff_t>(py - origin.y) * width;
      std::uint32_t* dst = target->Row(py);
      for (LONG px = r.left; px < r.right; ++px) {
        const std::uint32_t s = src[px - origin.x];
        const std::uint32_t a = s >> 24;
        // Zero alpha leaves the destination alone, whatever the colour channels hold.
        if (a == 0) continue;
        const std::uint32_t d = dst[px], ia = 255 - a;
        auto channel = [&](int shift) {
          // The source is already multiplied by its alpha, so only the destination is scaled, and
          // the 127 rounds to nearest. With alpha 128, source 100 and destination 200: 100 + (200
          // * 127 + 127) / 255 = 200.
          const std::uint32_t v = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * ia + 127) / 255;
          // A channel larger than its alpha could push the sum past 255 and spill into the next
          // channel.
          return std::min<std::uint32_t>(v, 255) << shift;
        };
        // The top byte of the result is always 0.
        dst[px] = channel(16) | channel(8) | channel(0);
      }
    }
  }
}

// Falls back to the system font if the DC's font handle no longer resolves. The reference points
// into the table, so it should not be kept across an Add.
const LOGFONTA& SelectedFont(DCObject& dc) {
  ObjectTable& t = Objects();
  if (auto* f = t.Get<FontObject>(dc.attrs.font)) return f->logfont;
  return t.Get<FontObject>(t.Stock(SYSTEM_FONT))->logfont;
}

bool ResolveBrush(HBRUSH brush, DCObject* dc, BrushObject& out) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  // Win32 lets a colour index plus one stand for a brush: 6 means index 5, COLOR_WINDOW. Real
  // handles are at least 2^32, so the two cannot collide.
  if (value >= 1 && value <= COLOR_MENUBAR + 1) {
    out = BrushObject{GetSysColor(static_cast<int>(value) - 1), false};
    return true;
  }
  ObjectTable& t = Objects();
  auto* b = t.Get<BrushObject>(brush);
  if (!b) return false;
  out = *b;
  // The table's DC_BRUSH holds only a placeholder colour, which is what a caller passing no DC
  // receives.
  if (dc && brush == t.Stock(DC_BRUSH)) out.color = dc->attrs.dcBrushColor;
  return true;
}

}  // namespace win32::gdi
