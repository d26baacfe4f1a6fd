// Device contexts: creation, selection, saved states, origins, clipping and attributes.
#include <algorithm>
#include <cstring>
#include <utility>

#include "win32/gdi/GdiObjects.h"

using namespace win32::gdi;

namespace {

// The selection slot an object of this kind occupies in a DC, or null for kinds that can't be
// selected.
HGDIOBJ* SlotFor(DCAttributes& a, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Bitmap:
      return &a.bitmap;
    case ObjectKind::Brush:
      return &a.brush;
    case ObjectKind::Pen:
      return &a.pen;
    case ObjectKind::Font:
      return &a.font;
    default:
      return nullptr;
  }
}

// Null slots are skipped: CreateSurfaceDC, for one, selects no bitmap.
void ForEachSelected(const DCAttributes& a, void (*fn)(HGDIOBJ)) {
  for (HGDIOBJ o : {a.bitmap, a.brush, a.pen, a.font})
    if (o) fn(o);
}

// The count raised here and lowered by Release is what DeleteObject and SelectObject consult.
// Every state that holds a handle, current or saved, must own exactly one count for it.
void Retain(HGDIOBJ o) {
  Objects().AddSelection(o, 1);
}
void Release(HGDIOBJ o) {
  Objects().AddSelection(o, -1);
}

// Runs `access` on the resolved DC, or returns `failure` for a handle that is not a DC. The return
// type comes from `failure`, so the result of `access` is converted to it.
template <class T, class F>
T Exchange(HDC hdc, T failure, F&& access) {
  DCObject* dc = ResolveDC(hdc);
  return dc ? access(*dc) : failure;
}

}  // namespace

BOOL GdiFlush() {
  return TRUE;
}

HDC CreateCompatibleDC(HDC other) {
  // `other` is only checked for validity and may be null; nothing is taken from it.
  if (other && !ResolveDC(other)) return nullptr;
  ObjectTable& t = Objects();
  DCObject dc;
  dc.memory = true;
  dc.attrs.bitmap = DefaultBitmap();
  dc.attrs.brush = t.Stock(WHITE_BRUSH);
  dc.attrs.pen = t.Stock(BLACK_PEN);
  dc.attrs.font = t.Stock(SYSTEM_FONT);
  // Takes one count per default object, which DeleteDC or a later SelectObject gives back.
  ForEachSelected(dc.attrs, Retain);
  return static_cast<HDC>(t.Add(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
  DCObject* dc = ResolveDC(hdc);
  if (!dc) return FALSE;
  // The counts must be given back before Remove, which destroys the DCObject that `dc` points to.
  ForEachSelected(dc->attrs, Release);
  // Saved states own counts of their own; skipping them would leave their objects undeletable for
  // good.
  for (const DCAttributes& s : dc->saved) ForEachSelected(s, Release);
  Objects().Remove(hdc);
  return TRUE;
}

// Pushes a copy of the attributes and retains its objects again, so an object that only a saved
// state still uses cannot be deleted. Returns the new depth, 1 for the first save, which RestoreDC
// accepts as `which`.
int SaveDC(HDC hdc) {
  return Exchange(hdc, 0, [](DCObject& dc) {
    dc.saved.push_back(dc.attrs);
    ForEachSelected(dc.attrs, Retain);
    return static_cast<int>(dc.saved.size());
  });
}

BOOL RestoreDC(HDC hdc, int which) {
  return Exchange(hdc, FALSE, [which](DCObject& dc) -> BOOL {
    const int depth = static_cast<int>(dc.saved.size());
    // At depth 3, -1 gives 3 (the latest save) and -3 gives 1. Zero stays 0 and is refused by the
    // range check, as is anything beyond the depth.
    const int target = which < 0 ? depth + which + 1 : which;  // negative: relative to the top
    if (target < 1 || target > depth) return FALSE;
    // Only the state being replaced is released here. The restored one brings its counts along
    // from the saved entry, so it is neither retained nor released.
    ForEachSelected(dc.attrs, Release);
    dc.attrs = dc.saved[target - 1];
    // Saves above the target are discarded and must give up their counts. Restoring 1 at depth 3
    // moves saved[0] into the DC, releases saved[1] and saved[2], and leaves the stack empty.
    for (int i = target; i < depth; ++i) ForEachSelected(dc.saved[i], Release);
    dc.saved.resize(target - 1);
    return TRUE;
  });
}

// Puts the object in the slot of its kind and returns the one it replaces, moving one selection
// count from old to new. Null means nothing changed: a bad DC, a stale object, a kind without a
// slot or a refused bitmap.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  DCObject* dc = ResolveDC(hdc);
  ObjectTable& t = Objects();
  const ObjectKind kind = t.KindOf(obj);
  if (!dc) return nullptr;
  HGDIOBJ* slot = SlotFor(dc->attrs, kind);
  if (!slot) return nullptr;
  if (kind == ObjectKind::Bitmap) {
    // Only memory DCs take bitmaps, and a bitmap can be in one DC at a time.
    if (!dc->memory) return nullptr;
    // The default bitmap is exempt because all memory DCs share it, and the bitmap already in this
    // slot because reselecting it changes nothing.
    if (obj != *slot && obj != DefaultBitmap() && t.SelectCount(obj) > 0) return nullptr;
  }
  HGDIOBJ old = *slot;
  // Reselecting the current object leaves its count as it is.
  if (old == obj) return old;
  Retain(obj);
  Release(old);
  *slot = obj;
  return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  return Exchange(hdc, HGDIOBJ{nullptr}, [type](DCObject& dc) -> HGDIOBJ {
    switch (type) {
      case OBJ_PEN:
        return dc.attrs.pen;
      case OBJ_BRUSH:
        return dc.attrs.brush;
      case OBJ_FONT:
        return dc.attrs.font;
      case OBJ_BITMAP:
        return dc.attrs.bitmap;
      default:
        return nullptr;
    }
  });
}

BOOL DeleteObject(HGDIOBJ obj) {
  ObjectTable& t = Objects();
  switch (t.KindOf(obj)) {
    case ObjectKind::Bitmap:
    case ObjectKind::Brush:
    case ObjectKind::Pen:
    case ObjectKind::Font:
      break;
    default:
      return FALSE;  // stale, null, or not a GDI drawing object (DCs use DeleteDC)
  }
  // This must precede the count test: stock objects are often selected, and deleting them has to
  // report success anyway.
  if (t.IsStock(obj)) return TRUE;  // harmless, as documented
  // The count includes saved states, so an object can be refused here although no DC currently
  // draws with it.
  if (t.SelectCount(obj) > 0) return FALSE;
  return t.Remove(obj) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index) {
  // The table fills no stock slot 9 or 15. The upper bound keeps the internal slots, the default
  // bitmap and the system colour brushes, out of callers' reach.
  if (index < WHITE_BRUSH || index > DC_PEN || index == 9 || index == 15) return nullptr;
  return Objects().Stock(index);
}

DWORD GetObjectType(HGDIOBJ obj) {
  ObjectTable& t = Objects();
  switch (t.KindOf(obj)) {
    case ObjectKind::DC:
      return t.Get<DCObject>(obj)->memory ? OBJ_MEMDC : OBJ_DC;
    case ObjectKind::Bitmap:
      return OBJ_BITMAP;
    case ObjectKind::Brush:
      return OBJ_BRUSH;
    case ObjectKind::Pen:
      return OBJ_PEN;
    case ObjectKind::Font:
      return OBJ_FONT;
    default:
      return 0;
  }
}

// Tries each payload type in turn and returns the number of bytes written, or 0 for a stale
// handle, a DC or a buffer that is too small. A null `out` asks for the size only.
int GetObjectA(HANDLE obj, int size, LPVOID out) {
  ObjectTable& t = Objects();
  // Copies `value` to `out` when it fits; with no buffer, reports the size needed.
  auto give = [size, out](const auto& value) -> int {
    const int need = static_cast<int>(sizeof(value));
    if (!out) return need;
    if (size < need) return 0;
    std::memcpy(out, &value, sizeof(value));
    return need;
  };
  if (auto* b = t.Get<BitmapObject>(obj)) {
    BITMAP bm{};
    bm.bmWidth = b->surface->width;
    bm.bmHeight = b->surface->height;
    bm.bmWidthBytes = b->surface->width * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    // Pixel memory is exposed only for DIB sections; other bitmaps report null.
    bm.bmBits = b->dibSection ? b->surface->pixels.data() : nullptr;
    // The longer structure is given only to a buffer that can hold it. A size query with null
    // `out`, or a smaller buffer, falls through to the plain BITMAP.
    if (b->dibSection && out && size >= static_cast<int>(sizeof(DIBSECTION))) {
      DIBSECTION ds{};
      ds.dsBm = bm;
      ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
      ds.dsBmih.biWidth = bm.bmWidth;
      // A negative height marks a top-down image, whose first row in memory is the top one.
      ds.dsBmih.biHeight = -bm.bmHeight;
      ds.dsBmih.biPlanes = 1;
      ds.dsBmih.biBitCount = 32;
      ds.dsBmih.biSizeImage = static_cast<DWORD>(bm.bmWidthBytes * bm.bmHeight);
      return give(ds);
    }
    return give(bm);
  }
  if (auto* b = t.Get<BrushObject>(obj))
    return give(LOGBRUSH{b->hollow ? BS_NULL : BS_SOLID, b->color, 0});
  if (auto* p = t.Get<PenObject>(obj))
    return give(LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color});
  if (auto* f = t.Get<FontObject>(obj)) return give(f->logfont);
  return 0;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return Exchange(hdc, FALSE, [&](DCObject& dc) {
    if (old) *old = dc.attrs.viewportOrg;
    dc.attrs.viewportOrg = {x, y};
    return TRUE;
  });
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) {
  return Exchange(hdc, FALSE, [&](DCObject& dc) {
    if (org) *org = dc.attrs.viewportOrg;
    return TRUE;
  });
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return Exchange(hdc, FALSE, [&](DCObject& dc) {
    if (old) *old = dc.attrs.viewportOrg;
    dc.attrs.viewportOrg.x += dx;
    dc.attrs.viewportOrg.y += dy;
    return TRUE;
  });
}

namespace {

// The region kind of what the DC can currently draw on, as IntersectClipRect and GetClipBox
// report it.
int ClipKind(DCObject& dc, RECT* box) {
  Surface* target = TargetOf(dc);
  if (!target) return ERROR;
  // Everything visible, in logical coordinates: ask for the largest logical rectangle.
  constexpr LONG big = 1 << 28;
  // At 2^28 the rectangle stays within the 2^29 limit ToSurface clamps to, leaving room for
  // origins of up to 2^28.
  const std::vector<RECT> parts = VisibleParts(dc, {-big, -big, big, big});
  RECT bounds{0, 0, 0, 0};
  for (const RECT& p : parts) {
    // VisibleParts yields no empty rectangle, so this is true for the first part only, which seeds
    // the bounds.
    if (IsRectEmpty(&bounds))
      bounds = p;
    else
      UnionRect(&bounds, &bounds, &p);
  }
  // The parts are in surface coordinates; subtracting where logical (0, 0) lands turns them back.
  // With that point at x = 20, bounds of 20 to 120 become 0 to 100.
  const POINT o = ToSurface(dc, {0, 0});
  OffsetRect(&bounds, -o.x, -o.y);
  if (box) *box = bounds;
  if (parts.empty()) return NULLREGION;
  // Counts the parts rather than judging their shape: two adjoining rectangles still report
  // COMPLEXREGION.
  return parts.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return Exchange(hdc, ERROR, [&](DCObject& dc) {
    // userClip is stored with the viewport origin already added, so moving that origin later does
    // not move the clip. A left of 5 under an origin of 10 is kept as 15.
    const POINT& org = dc.attrs.viewportOrg;
    RECT device{left + org.x, top + org.y, right + org.x, bottom + org.y};
    if (device.left > device.right) std::swap(device.left, device.right);
    if (device.top > device.bottom) std::swap(device.top, device.bottom);
    if (dc.attrs.userClip) {
      RECT both;
      // A disjoint clip must become an empty rectangle, not an absent one, since an absent
      // userClip means no clipping at all.
      if (!IntersectRect(&both, &*dc.attrs.userClip, &device)) both = {0, 0, 0, 0};
      dc.attrs.userClip = both;
    } else {
      dc.attrs.userClip = device;
    }
    return ClipKind(dc, nullptr);
  });
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  // Only the case the controls need: excluding a band along one side keeps a rectangle.
  return Exchange(hdc, ERROR, [&](DCObject& dc) {
    // Works on the bounding box of the visible area, in logical coordinates, and the new clip
    // replaces userClip instead of being intersected with it.
    RECT box;
    ClipKind(dc, &box);
    RECT cut{left, top, right, bottom};
    RECT rest;
    // SubtractRect shrinks the box only if the cut spans its full width or height. Cutting (0, 0,
    // 100, 10) from (0, 0, 100, 50) leaves (0, 10, 100, 50); a hole in the middle leaves the whole
    // box.
    if (SubtractRect(&rest, &box, &cut)) {
      const POINT& org = dc.attrs.viewportOrg;
      OffsetRect(&rest, org.x, org.y);
      dc.attrs.userClip = rest;
    } else {
      RECT overlap;
      // Nothing is left when the cut covers the box, so everything is clipped away. If the box was
      // empty already, userClip stays as it was.
      if (IntersectRect(&overlap, &box, &cut) && EqualRect(&overlap, &box))
        dc.attrs.userClip = RECT{0, 0, 0, 0};
    }
    return ClipKind(dc, nullptr);
  });
}

int GetClipBox(HDC hdc, LPRECT rc) {
  return Exchange(hdc, ERROR, [&](DCObject& dc) { return ClipKind(dc, rc); });
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
  return Exchange(hdc, ERROR, [&](DCObject& dc) {
    if (rgn) return ERROR;  // regions are not objects here; only NULL (remove clipping) is taken
    // Removes only the program's own clip; systemClip still limits drawing.
    dc.attrs.userClip.reset();
    return ClipKind(dc, nullptr);
  });
}

int SetBkMode(HDC hdc, int mode) {
  // An unknown mode is refused before the DC is touched, with the same 0 that a bad handle gives.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(hdc, 0, [&](DCObject& dc) { return std::exchange(dc.attrs.bkMode, mode); });
}

int GetBkMode(HDC hdc) {
  return Exchange(hdc, 0, [](DCObject& dc) { return dc.attrs.bkMode; });
}

// The top byte is dropped, so 0x02112233 is stored as 0x00112233. A stored colour can therefore
// never equal CLR_INVALID, the failure result.
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, CLR_INVALID,
                  [&](DCObject& dc) { return std::exchange(dc.attrs.bkColor, color & 0xFFFFFF); });
}

COLORREF GetBkColor(HDC hdc) {
  return Exchange(hdc, CLR_INVALID, [](DCObject& dc) { return dc.attrs.bkColor; });
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, CLR_INVALID, [&](DCObject& dc) {
    return std::exchange(dc.attrs.textColor, color & 0xFFFFFF);
  });
}

COLORREF GetTextColor(HDC hdc) {
  return Exchange(hdc, CLR_INVALID, [](DCObject& dc) { return dc.attrs.textColor; });
}

int SetStretchBltMode(HDC hdc, int mode) {
  // Valid modes start at 1, which leaves 0 free to mean failure.
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(hdc, 0, [&](DCObject& dc) { return std::exchange(dc.attrs.stretchMode, mode); });
}

// An index not handled here gives 0, the same as a bad DC.
int GetDeviceCaps(HDC hdc, int index) {
  if (!ResolveDC(hdc)) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return ScreenPixelsPerInch();
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    default:
      return 0;
  }
}

int GetStretchBltMode(HDC hdc) {
  return Exchange(hdc, 0, [](DCObject& dc) { return dc.attrs.stretchMode; });
}

int SetROP2(HDC hdc, int rop2) {
  // R2 codes run from 1 to 16, so a previous value of 0 cannot be confused with failure.
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return Exchange(hdc, 0, [&](DCObject& dc) { return std::exchange(dc.attrs.rop2, rop2); });
}

int GetROP2(HDC hdc) {
  return Exchange(hdc, 0, [](DCObject& dc) { return dc.attrs.rop2; });
}

// The colour takes effect when ResolveBrush meets the stock DC_BRUSH together with this DC; other
// brushes ignore it.
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, CLR_INVALID, [&](DCObject& dc) {
    return std::exchange(dc.attrs.dcBrushColor, color & 0xFFFFFF);
  });
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, CLR_INVALID, [&](DCObject& dc) {
    return std::exchange(dc.attrs.dcPenColor, color & 0xFFFFFF);
  });
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return Exchange(hdc, FALSE, [&](DCObject& dc) {
    if (old) *old = dc.attrs.brushOrg;
    dc.attrs.brushOrg = {x, y};
    return TRUE;
  });
}
