#include "win32/controls/ListBox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/Saturate.h"
#include "win32/Win32.h"
#include "win32/controls/CaseFold.h"
#include "win32/controls/ControlInstance.h"
#include "win32/controls/ControlLook.h"
#include "win32/controls/ListBoxColumns.h"
#include "win32/controls/ListBoxLayout.h"
#include "win32/controls/ListBoxModel.h"
#include "win32/controls/ListBoxPainter.h"
#include "win32/controls/ListBoxSelection.h"
#include "win32/controls/TypeAhead.h"
#include "win32/user/WinEvents.h"
#include "win32/user/WindowLookup.h"

namespace win32::controls {

namespace {

// The tallest row: LB_SETITEMHEIGHT refuses more with LB_ERR and a WM_MEASUREITEM answer above it
// is clamped, so a row height always fits the byte that the list box's callers were given.
constexpr int kMaxItemHeight = 255;
constexpr int kWheelRows = 3;       // rows per wheel notch, the system default
constexpr LRESULT kNoActivate = 3;  // MA_NOACTIVATE
constexpr LRESULT kSkipKey = -2;    // WM_VKEYTOITEM / WM_CHARTOITEM: handled by the owner
// The locale WM_COMPAREITEM reports: the box has no LB_SETLOCALE, so it is the one the keyboard
// and the case folding of this platform assume, US English.
constexpr DWORD kCompareLocale = 0x0409;
// While a drag holds the pointer above or below the box, a timer scrolls it on a row at a time
// without the pointer moving. The pace is not documented; a row per 50 ms is about that of a
// held scroll-bar arrow.
constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 50;
// Posted to itself: repaint the scroll bar once a burst of changes is over.
constexpr UINT kRefreshScrollBar = WM_USER + 0x3F01;

TEXTMETRICA MetricsOf(HGDIOBJ font) {
  const HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  DeleteDC(dc);
  return tm;
}

int FontHeight(HGDIOBJ font) {
  return std::clamp<int>(MetricsOf(font).tmHeight, 1, kMaxItemHeight);
}

UINT FontCodePage(HGDIOBJ font) {
  LOGFONTA lf{};
  if (!GetObjectA(font, sizeof lf, &lf)) return 1252;
  return CharsetToCodePage(lf.lfCharSet);
}

SelectionMode ModeFor(DWORD style) {
  if (style & LBS_NOSEL) return SelectionMode::None;
  if (style & LBS_EXTENDEDSEL) return SelectionMode::Extended;
  if (style & LBS_MULTIPLESEL) return SelectionMode::Multiple;
  return SelectionMode::Single;
}

Modifiers KeyModifiers() {
  return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0};
}
Modifiers MouseModifiers(WPARAM keys) {
  return {(keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0};
}

POINT PointOf(LPARAM lParam) {
  return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// After a change: how far the caret row is scrolled into view, and when the owner hears of it.
enum class Reveal : std::uint8_t { Nothing, Partly, Wholly };
enum class Tell : std::uint8_t { Never, OnChange, Always };

// What the visible rows showed before a change, so that only rows that now look different are
// drawn again.
struct Shown {
  int top = 0;
  int count = 0;
  bool emptyFocus = false;
  int focus = -1;            // the row showing the focus rectangle
  std::vector<UINT> states;  // rows top, top + 1, ... as RowState reports them
};

// A box that was never given a font measures and draws with the system font, as WM_GETFONT's
// NULL answer says. The drop-down list of a combo box follows the field, which uses the GUI font.
HGDIOBJ DefaultFont(bool inCombo) {
  return GetStockObject(inCombo ? DEFAULT_GUI_FONT : SYSTEM_FONT);
}

class ListBox final : public ControlInstance {
 public:
  ListBox(HWND hwnd, const CREATESTRUCTA& cs)
      : hwnd_(hwnd),
        style_(static_cast<DWORD>(cs.style)),
        comboOwner_((style_ & LBS_COMBOBOX) ? static_cast<HWND>(cs.lpCreateParams) : nullptr),
        ownerDraw_((style_ & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0),
        // Columns share one row height: a variable box with columns is a fixed one.
        variable_((style_ & LBS_OWNERDRAWVARIABLE) && !(style_ & LBS_MULTICOLUMN)),
        hasStrings_(!ownerDraw_ || (style_ & LBS_HASSTRINGS)),
        integral_(!(style_ & LBS_NOINTEGRALHEIGHT) && !variable_ && !comboOwner_),
        hasScrollBar_((style_ & ((style_ & LBS_MULTICOLUMN) ? WS_HSCROLL : WS_VSCROLL)) != 0),
        hasHorizontalBar_((style_ & WS_HSCROLL) != 0),
        redraw_(!(style_ & LBS_NOREDRAW)),
        multicolumn_((style_ & LBS_MULTICOLUMN) && !comboOwner_),
        fold_(FontCodePage(Font())),
        model_(ModeFor(style_), variable_ ? RowHeights::Kind::Variable : RowHeights::Kind::Uniform,
               FontHeight(Font())) {
    user::SetRealClassName(hwnd, comboOwner_ ? "ComboLBox" : WC_LISTBOXA);
  }

  LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Geometry.
  SIZE ClientSize() const {
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    return {rc.right, rc.bottom};
  }
  const RowHeights& Rows() const { return model_.Heights(); }
  RECT RectOf(int row) const {
    if (multicolumn_) return Columns().ItemRect(model_.TopIndex(), row);
    const int width = ClientSize().cx;
    return ShiftedAcross(RowRect(Rows(), model_.TopIndex(), width, row), horizontalExtent_, width,
                         horizontalPos_);
  }
  RECT EmptyFocusRect() const {
    return {0, 0, multicolumn_ ? Columns().columnWidth : ClientSize().cx, Rows().DefaultHeight()};
  }
  // Until LB_SETCOLUMNWIDTH, a column is as wide as the client area.
  ColumnLayout Columns() const {
    const SIZE client = ClientSize();
    return {model_.Count(), Rows().DefaultHeight(),
            columnWidth_ > 0 ? columnWidth_ : std::max<int>(client.cx, 1), client};
  }
  int LastShownRow() const {
    if (multicolumn_) return Columns().LastVisible(model_.TopIndex());
    return LastVisibleRow(Rows(), model_.TopIndex(), ClientSize().cy);
  }
  PointHit NearestItem(POINT p) const {
    if (multicolumn_) return Columns().Nearest(model_.TopIndex(), p);
    return NearestRow(Rows(), model_.TopIndex(), ClientSize(), p);
  }
  // The scroll bar that scrolls the items: columns scroll sideways.
  int ItemBar() const { return multicolumn_ ? SB_HORZ : SB_VERT; }

  HWND Owner() const { return comboOwner_ ? comboOwner_ : GetParent(hwnd_); }
  HGDIOBJ Font() const { return font_ ? static_cast<HGDIOBJ>(font_) : DefaultFont(comboOwner_); }
  int Id() const { return GetDlgCtrlID(hwnd_); }
  bool CanDraw() const { return redraw_ && IsWindowVisible(hwnd_); }
  ListBoxLook Look() const {
    ListBoxLook look;
    look.hwnd = hwnd_;
    look.owner = Owner();
    look.id = static_cast<UINT>(Id());
    look.font = Font();
    look.ownerDraw = ownerDraw_;
    look.focused = focused_ && !comboOwner_;
    look.enabled = IsWindowEnabled(hwnd_) != FALSE;
    look.expandTabs = (style_ & LBS_USETABSTOPS) != 0;
    look.tabStops = tabStops_;
    return look;
  }

  void Notify(WORD code) {
    const bool needsNotifyStyle =
        code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL;
    if (needsNotifyStyle && !(style_ & LBS_NOTIFY)) return;
    SendMessageA(Owner(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code),
                 reinterpret_cast<LPARAM>(hwnd_));
  }

  // A request the box has no memory for: the owner hears LBN_ERRSPACE (with or without
  // LBS_NOTIFY) and the caller gets LB_ERRSPACE; the box is as it was.
  LRESULT OutOfSpace() {
    Notify(LBN_ERRSPACE);
    return LB_ERRSPACE;
  }

  // Creation and items.
  void MeasureFixedHeight();
  int Measure(int row);
  LRESULT InsertItem(int index, LPARAM lParam);
  LRESULT AddItem(LPARAM lParam);
  int CompareWithOwner(ULONG_PTR data, int row);
  LRESULT DeleteItem(int index);
  void ResetContent();
  void TellDeleted(int index, ULONG_PTR data);
  void TellDeleted(HWND owner, int id, int index, ULONG_PTR data);
  void DeleteAll(ListBoxModel::Storage storage = ListBoxModel::Storage::Release);
  void RowsChangedFrom(int row, bool clampTop = true);

  // Scrolling.
  void SetTop(int top);
  void ClampTop() { SetTop(model_.TopIndex()); }
  void ShowRow(int row, bool partialOk) {
    if (multicolumn_) return SetTop(Columns().TopToShow(model_.TopIndex(), row, partialOk));
    SetTop(TopToShow(Rows(), model_.TopIndex(), ClientSize().cy, row, partialOk));
  }
  void UpdateScrollBar();
  void RefreshScrollBar();
  void OnVScroll(WPARAM wParam);
  void SetHorizontalExtent(int extent);
  void SetHorizontalPos(int position);
  void UpdateHorizontalBar();
  void OnHScroll(WPARAM wParam);
  void OnColumnScroll(WPARAM wParam);
  LRESULT SetColumnWidth(WPARAM width);
  void OnWheel(int delta);

  // Redrawing after selection and focus changes.
  Shown Snapshot() const;
  void RepaintChanges(const Shown& before);
  // Applies a selection change (`change` answers whether the selection changed), scrolls and
  // redraws what it touched, and notifies as `tell` says.
  template <class Change>
  void Act(Change&& change, Reveal reveal, Tell tell) {
    const Shown before = Snapshot();
    const int caret = model_.Caret();
    const bool changed = change();
    if (reveal != Reveal::Nothing && model_.Count() > 0)
      ShowRow(model_.Caret(), reveal == Reveal::Partly);
    RepaintChanges(before);
    TellReaders(caret, changed);
    if (tell == Tell::Always || (tell == Tell::OnChange && changed)) Notify(LBN_SELCHANGE);
  }

  // Accessibility events for a selection change: the caret row's focus while the box has it,
  // then the selection (the selected row of a single-selection box).
  void TellReaders(int caretBefore, bool selectionChanged) {
    if (focused_ && model_.Caret() != caretBefore && model_.Valid(model_.Caret()))
      NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, model_.Caret() + 1);
    if (!selectionChanged) return;
    if (model_.MultiSelect())
      NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, hwnd_, OBJID_CLIENT, CHILDID_SELF);
    else
      NotifyWinEvent(EVENT_OBJECT_SELECTION, hwnd_, OBJID_CLIENT,
                     model_.Valid(model_.CurSel()) ? model_.CurSel() + 1 : CHILDID_SELF);
  }

  // Painting.
  void Paint(HDC dc, const RECT& area, bool fillBelow);
  void FillBelowLastRow(ListBoxPainter& painter);

  // Input.
  void OnKeyDown(int vk);
  void OnChar(unsigned char c);
  void OnButtonDown(POINT p, WPARAM keys, bool doubleClick);
  void OnMouseMove(POINT p, WPARAM keys);
  void StopTracking();
  void OnComboListMouse(UINT msg, POINT p);

  // Messages with the documented answers.
  LRESULT SetCurSel(int index);
  LRESULT SetSel(bool on, int index);
  LRESULT SetCaretIndex(int index, bool partialOk);
  LRESULT SetItemHeight(int index, LPARAM lParam);
  LRESULT GetItemHeight(int index) const;
  LRESULT GetItemRect(int index, RECT* out) const;
  LRESULT ItemFromPoint(LPARAM lParam) const;
  LRESULT GetText(int index, char* buffer) const;
  LRESULT Find(int start, LPARAM what, bool exact);
  LRESULT GetSelItems(int max, int* out) const;
  LRESULT SelectRange(int first, int last, bool on);
  LRESULT SetTabStops(int count, const int* stops);
  void SetFont(HFONT font, bool redraw);
  void SetRedraw(bool on);
  void OnFocus(bool gained);
  void SnapToWholeRows(WINDOWPOS& pos) const;

  HWND hwnd_;
  DWORD style_;
  HWND comboOwner_;
  bool ownerDraw_;
  bool variable_;
  bool hasStrings_;
  bool integral_;
  bool hasScrollBar_;
  bool hasHorizontalBar_;
  bool redraw_;
  bool multicolumn_;
  HFONT font_ = nullptr;
  CaseFold fold_;
  ListBoxModel model_;
  bool focused_ = false;
  bool tracking_ = false;
  bool autoScrolling_ = false;  // the drag's timer runs (kAutoScrollTimer)
  POINT dragPoint_{};           // where the drag last had the pointer
  bool updatingScrollBar_ = false;
  bool scrollBarRefreshPosted_ = false;
  SCROLLINFO shownScroll_{};
  DragSelection drag_;
  TypeAhead typeAhead_;
  int wheelRemainder_ = 0;
  std::vector<int> tabStops_;  // LB_SETTABSTOPS; empty for the default
  int horizontalExtent_ = 0;   // LB_SETHORIZONTALEXTENT
  int horizontalPos_ = 0;      // pixels scrolled to the left, with a horizontal bar only
  bool storageKept_ = false;   // emptied by LB_RESETCONTENT, the storage kept (ResetContent)
  int columnWidth_ = 0;        // LB_SETCOLUMNWIDTH; 0 until set
};

// ---- Creation and items --------------------------------------------------------------------

void ListBox::MeasureFixedHeight() {
  MEASUREITEMSTRUCT mis{ODT_LISTBOX,
                        static_cast<UINT>(Id()),
                        0,
                        static_cast<UINT>(ClientSize().cx),
                        static_cast<UINT>(Rows().DefaultHeight()),
                        0};
  SendMessageA(Owner(), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  model_.Heights().SetDefaultHeight(
      static_cast<int>(std::clamp<UINT>(mis.itemHeight, 1, kMaxItemHeight)));
}

// Once for every item added: the owner, the identifier and the width come from one look at the
// window's record, as GetParent, GetDlgCtrlID and GetClientRect would give them.
int ListBox::Measure(int row) {
  const user::Window* self = user::LiveWindow(hwnd_);
  const HWND owner = comboOwner_ ? comboOwner_ : (self ? user::ParentOf(*self) : nullptr);
  MEASUREITEMSTRUCT mis{ODT_LISTBOX,
                        static_cast<UINT>(self ? user::DialogIdOf(*self) : 0),
                        static_cast<UINT>(row),
                        static_cast<UINT>(self ? self->ClientArea().right : 0),
                        static_cast<UINT>(Rows().DefaultHeight()),
                        hasStrings_ ? 0 : model_.Data(row)};
  SendMessageA(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  return static_cast<int>(std::clamp<UINT>(mis.itemHeight, 1, kMaxItemHeight));
}

LRESULT ListBox::InsertItem(int index, LPARAM lParam) {
  const char* text = "";
  ULONG_PTR data = 0;
  if (hasStrings_) {
    if (lParam) text = reinterpret_cast<const char*>(lParam);
  } else {
    data = static_cast<ULONG_PTR>(lParam);
  }
  try {
    index = model_.Insert(index, text, data, Rows().DefaultHeight());
  } catch (const std::bad_alloc&) {
    index = -1;  // the model is as it was
  }
  if (index < 0) return OutOfSpace();
  const int top = model_.TopIndex();
  try {
    // The item exists while it is measured, so the owner may read it back.
    if (variable_) {
      const int height = Measure(index);
      if (model_.Valid(index)) model_.Heights().Set(index, height);
    }
    // A new row never lowers the largest top row, so the top row needs no clamping.
    RowsChangedFrom(index, false);
  } catch (const std::bad_alloc&) {
    // The bookkeeping after the insert ran out of memory: the item goes again, so that the
    // box is as it was (an erase allocates nothing) and the caller hears LB_ERRSPACE.
    if (!IsWindow(hwnd_)) return LB_ERRSPACE;
    model_.Erase(index);
    model_.SetTopIndex(top);
    try {
      RowsChangedFrom(index, true);
    } catch (const std::bad_alloc&) {
      InvalidateRect(hwnd_, nullptr, TRUE);  // the whole box, if even that can be had
    }
    return OutOfSpace();
  }
  return index;
}

// The owner of an owner-drawn box hears of every item that goes, with its data, so that it can
// free what the data points to. It hears once the item is gone: it sees the box as it now is,
// and may change it again without confusing the removal.
void ListBox::TellDeleted(int index, ULONG_PTR data) {
  if (ownerDraw_) TellDeleted(Owner(), Id(), index, data);
}

void ListBox::TellDeleted(HWND owner, int id, int index, ULONG_PTR data) {
  DELETEITEMSTRUCT dis{ODT_LISTBOX, static_cast<UINT>(id), static_cast<UINT>(index), hwnd_, data};
  SendMessageA(owner, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

int ListBox::CompareWithOwner(ULONG_PTR data, int row) {
  COMPAREITEMSTRUCT cis{ODT_LISTBOX,
                        static_cast<UINT>(Id()),
                        hwnd_,
                        static_cast<UINT>(-1),
                        data,
                        static_cast<UINT>(row),
                        model_.Data(row),
                        kCompareLocale};
  const LRESULT answer =
      SendMessageA(Owner(), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis));
  return answer < 0 ? -1 : (answer > 0 ? 1 : 0);
}

// A sorted box puts a new item after the items it sorts alike with. Without strings the owner
// orders the items: one WM_COMPAREITEM per step of a binary search, the new item always first.
LRESULT ListBox::AddItem(LPARAM lParam) {
  if (!(style_ & LBS_SORT)) return InsertItem(model_.Count(), lParam);
  if (hasStrings_)
    return InsertItem(
        model_.SortedPosition(lParam ? reinterpret_cast<const char*>(lParam) : "", fold_), lParam);
  int first = 0;
  int count = model_.Count();
  while (count > 0) {
    const int half = count / 2;
    const int answer = CompareWithOwner(static_cast<ULONG_PTR>(lParam), first + half);
    if (!IsWindow(hwnd_)) return LB_ERR;
    if (answer < 0) {
      count = half;
    } else {
      first += half + 1;
      count -= half + 1;
    }
    // The owner may have changed the box while it answered.
    count = std::min(count, model_.Count() - first);
  }
  return InsertItem(std::min(first, model_.Count()), lParam);
}

LRESULT ListBox::DeleteItem(int index) {
  if (!model_.Valid(index)) return LB_ERR;
  const ULONG_PTR data = model_.Data(index);
  model_.Erase(index);
  RowsChangedFrom(index);
  const LRESULT left = model_.Count();
  TellDeleted(index, data);
  return left;
}

// Empties the box, then tells the owner of each item in order.
// The item data is kept for the owner's WM_DELETEITEM messages only when some item has any: a
// list of a million rows without data would otherwise copy a million zeros.
void ListBox::DeleteAll(ListBoxModel::Storage storage) {
  const int count = ownerDraw_ ? model_.Count() : 0;
  std::vector<ULONG_PTR> data;
  if (count > 0 && model_.HasData()) {
    data.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) data.push_back(model_.Data(i));
  }
  model_.Clear(storage);
  typeAhead_.Reset();
  // One owner and identifier for the whole emptying, as it began.
  const HWND owner = count > 0 ? Owner() : nullptr;
  const int id = count > 0 ? Id() : 0;
  for (int i = 0; i < count; ++i)
    TellDeleted(owner, id, i, data.empty() ? 0 : data[static_cast<std::size_t>(i)]);
}

// A box emptied to be filled again (LB_RESETCONTENT, then LB_INITSTORAGE for the new items)
// fills the storage it had: a million items refilled into fresh memory would pay for every page
// again. Any other message first gives the storage back.
void ListBox::ResetContent() {
  DeleteAll(ListBoxModel::Storage::Keep);
  if (IsWindow(hwnd_)) RowsChangedFrom(0);
  storageKept_ = true;
}

// Rows from `row` down moved or changed size: repaint them and keep the scrolling consistent.
void ListBox::RowsChangedFrom(int row, bool clampTop) {
  NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd_, OBJID_CLIENT, CHILDID_SELF);
  if (clampTop) ClampTop();
  UpdateScrollBar();
  if (!CanDraw()) return;
  if (multicolumn_) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    return;
  }
  const SIZE client = ClientSize();
  // Where the first changed row now starts (or where the rows now end, when it was removed).
  const std::int64_t from =
      Rows().Top(std::clamp(row, 0, model_.Count())) - Rows().Top(model_.TopIndex());
  if (from >= client.cy) return;
  const RECT below{0, static_cast<LONG>(std::max<std::int64_t>(from, 0)), client.cx, client.cy};
  InvalidateRect(hwnd_, &below, TRUE);
}

// ---- Scrolling -------------------------------------------------------------------------------

void ListBox::SetTop(int top) {
  top = multicolumn_ ? Columns().ClampTop(top)
                     : std::clamp(top, 0, MaxTopIndex(Rows(), ClientSize().cy));
  if (top == model_.TopIndex()) return;
  model_.SetTopIndex(top);
  if (CanDraw()) InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateScrollBar();
}

// The bar's range is the items, its page the rows that fit from the top row, its position the
// top row. The window layer hides it when everything fits (or, with LBS_DISABLENOSCROLL,
// disables it).
void ListBox::UpdateScrollBar() {
  if (!hasScrollBar_ || !redraw_ || updatingScrollBar_) return;
  const int count = model_.Count();
  const int top = model_.TopIndex();
  SCROLLINFO si{
      sizeof(SCROLLINFO),
      SIF_RANGE | SIF_PAGE | SIF_POS | ((style_ & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0U),
      0,
      std::max(count - 1, 0),
      static_cast<UINT>(count ? std::max(RowsFittingDown(Rows(), top, ClientSize().cy), 1) : 0),
      top,
      0};
  if (multicolumn_) {
    // The range is the columns, the page those that show wholly, the position the top column.
    const ColumnLayout columns = Columns();
    si.nMax = std::max(columns.Columns() - 1, 0);
    si.nPage = static_cast<UINT>(count ? columns.FullColumns() : 0);
    si.nPos = columns.ColumnOf(top);
  }
  if (std::memcmp(&si, &shownScroll_, sizeof si) == 0) return;
  shownScroll_ = si;
  updatingScrollBar_ = true;
  // The values (and whether the bar shows) change now; painting the bar waits until the burst
  // of changes is over, so that adding many rows does not repaint it for every row.
  SetScrollInfo(hwnd_, ItemBar(), &si, FALSE);
  updatingScrollBar_ = false;
  if (multicolumn_) {
    // The bar showing or going changes the height, and with it the rows a column holds.
    ClampTop();
    UpdateScrollBar();
  }
  if (!scrollBarRefreshPosted_)
    scrollBarRefreshPosted_ = PostMessageA(hwnd_, kRefreshScrollBar, 0, 0) != FALSE;
}

void ListBox::RefreshScrollBar() {
  scrollBarRefreshPosted_ = false;
  if (!hasScrollBar_ || !redraw_) return;
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, shownScroll_.nPos, 0};
  SetScrollInfo(hwnd_, ItemBar(), &si, TRUE);
}

void ListBox::OnVScroll(WPARAM wParam) {
  if (multicolumn_) return;  // columns never scroll up or down
  const WORD request = LOWORD(wParam);
  const int top = model_.TopIndex();
  const int height = ClientSize().cy;
  switch (request) {
    case SB_LINEUP:
      SetTop(top - 1);
      break;
    case SB_LINEDOWN:
      SetTop(top + 1);
      break;
    // A page is what the bar reports as nPage: the rows that fit whole from the top row, so
    // the first row below them comes to the top. Going up, the rows that fit whole above the
    // top row take the page (the same count while rows share one height), so that Page Up
    // after Page Down comes back where it started in a variable box too.
    case SB_PAGEUP:
      SetTop(top - std::max(RowsFittingUp(Rows(), top - 1, height), 1));
      break;
    case SB_PAGEDOWN:
      SetTop(top + std::max(RowsFittingDown(Rows(), top, height), 1));
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The position is the high word of wParam. Its 16 bits cannot carry a large list, so
      // while the bar's tracking position agrees with it in those bits (a drag of our own bar),
      // the full tracking position is taken instead.
      const int position = HIWORD(wParam);
      SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      const bool tracked =
          GetScrollInfo(hwnd_, SB_VERT, &si) && (si.nTrackPos & 0xFFFF) == position;
      SetTop(tracked ? si.nTrackPos : position);
      break;
    }
    case SB_TOP:
      SetTop(0);
      break;
    case SB_BOTTOM:
      SetTop(model_.Count());
      break;
    default:
      break;
  }
}

// ---- Scrolling sideways ------------------------------------------------------------------------

// Only a box made with WS_HSCROLL scrolls sideways; any box keeps the extent for
// LB_GETHORIZONTALEXTENT.
void ListBox::SetHorizontalExtent(int extent) {
  horizontalExtent_ = std::max(extent, 0);
  if (!hasHorizontalBar_ || multicolumn_) return;
  SetHorizontalPos(horizontalPos_);
  UpdateHorizontalBar();
  if (CanDraw()) InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListBox::SetHorizontalPos(int position) {
  const int clamped =
      std::clamp(position, 0, MaxHorizontalPosition(horizontalExtent_, ClientSize().cx));
  if (clamped == horizontalPos_) return;
  horizontalPos_ = clamped;
  UpdateHorizontalBar();
  if (CanDraw()) InvalidateRect(hwnd_, nullptr, TRUE);
}

// The range is the extent, the page the client width: the window layer hides the bar while the
// rows fit across.
void ListBox::UpdateHorizontalBar() {
  if (!hasHorizontalBar_ || !redraw_ || multicolumn_) return;
  SCROLLINFO si{
      sizeof(SCROLLINFO),
      SIF_RANGE | SIF_PAGE | SIF_POS | ((style_ & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0U),
      0,
      std::max(horizontalExtent_ - 1, 0),
      static_cast<UINT>(std::max<LONG>(ClientSize().cx, 0)),
      horizontalPos_,
      0};
  SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
}

void ListBox::OnHScroll(WPARAM wParam) {
  if (multicolumn_) return OnColumnScroll(wParam);
  if (!hasHorizontalBar_) return;
  // A line is an average character of the box's font, a page the client width.
  const int line = std::max<int>(MetricsOf(Font()).tmAveCharWidth, 1);
  const int page = std::max<int>(ClientSize().cx, 1);
  switch (LOWORD(wParam)) {
    case SB_LINELEFT:
      SetHorizontalPos(horizontalPos_ - line);
      break;
    case SB_LINERIGHT:
      SetHorizontalPos(horizontalPos_ + line);
      break;
    case SB_PAGELEFT:
      SetHorizontalPos(horizontalPos_ - page);
      break;
    case SB_PAGERIGHT:
      SetHorizontalPos(horizontalPos_ + page);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      SetHorizontalPos(HIWORD(wParam));
      break;
    case SB_LEFT:
      SetHorizontalPos(0);
      break;
    case SB_RIGHT:
      SetHorizontalPos(horizontalExtent_);
      break;
    default:
      break;
  }
}

// A line of a multicolumn box is a column.
void ListBox::OnColumnScroll(WPARAM wParam) {
  const ColumnLayout columns = Columns();
  int thumb = HIWORD(wParam);
  // As for the vertical bar: the full tracking position when it agrees in the low 16 bits.
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  if (GetScrollInfo(hwnd_, SB_HORZ, &si) && (si.nTrackPos & 0xFFFF) == thumb) thumb = si.nTrackPos;
  const int column =
      columns.ScrollTarget(columns.ColumnOf(model_.TopIndex()), LOWORD(wParam), thumb);
  SetTop(columns.TopOfColumn(column));
}

// Widths of 1 to kMaxColumnWidth pixels; anything else is refused and changes nothing. A box
// without columns takes the width too, with nothing to lay out by it.
LRESULT ListBox::SetColumnWidth(WPARAM width) {
  if (width < 1 || width > static_cast<WPARAM>(kMaxColumnWidth)) return LB_ERR;
  if (static_cast<int>(width) == columnWidth_) return LB_OKAY;
  columnWidth_ = static_cast<int>(width);
  if (!multicolumn_) return LB_OKAY;
  ClampTop();
  UpdateScrollBar();
  if (CanDraw()) InvalidateRect(hwnd_, nullptr, TRUE);
  return LB_OKAY;
}

void ListBox::OnWheel(int delta) {
  wheelRemainder_ += delta;
  const int notches = wheelRemainder_ / WHEEL_DELTA;
  wheelRemainder_ -= notches * WHEEL_DELTA;
  if (!notches) return;
  if (multicolumn_) {
    // A notch is a column.
    const ColumnLayout columns = Columns();
    SetTop(columns.TopOfColumn(columns.ColumnOf(model_.TopIndex()) - notches));
    return;
  }
  SetTop(model_.TopIndex() - notches * kWheelRows);
}

// ---- Redrawing after selection and focus changes ---------------------------------------------

Shown ListBox::Snapshot() const {
  Shown s;
  s.top = model_.TopIndex();
  s.count = model_.Count();
  const ListBoxLook look = Look();
  s.emptyFocus = s.count == 0 && look.focused;
  s.focus = FocusRow(look, model_);
  const int last = LastShownRow();
  for (int row = s.top; row <= last && model_.Valid(row); ++row)
    s.states.push_back(RowState(look, model_, row));
  return s;
}

void ListBox::RepaintChanges(const Shown& before) {
  if (!CanDraw()) return;
  if (model_.TopIndex() != before.top || model_.Count() != before.count) return;  // repainted whole
  const ListBoxLook look = Look();
  const HDC dc = GetDC(hwnd_);
  if (!dc) return;
  {
    ListBoxPainter painter(look, dc);
    if (model_.Count() == 0) {
      if (before.emptyFocus != look.focused) painter.DrawEmptyFocus(EmptyFocusRect(), look.focused);
    }
    // As the owner-draw protocol has it: the focus leaves the old row, the rows losing the
    // selection and then those gaining it are drawn, and the focus comes to the new row. A row
    // redrawn for its selection loses a focus rectangle drawn on it, so the focus is drawn
    // afresh whenever its row was redrawn.
    const int rows = static_cast<int>(before.states.size());
    const auto shown = [&](int row) { return row >= before.top && row < before.top + rows; };
    const auto changed = [&](int row) {
      return shown(row) && model_.Valid(row) &&
             before.states[static_cast<std::size_t>(row - before.top)] !=
                 RowState(look, model_, row);
    };
    const int focus = FocusRow(look, model_);
    const bool refocus = focus != before.focus || changed(focus) || changed(before.focus);
    if (refocus && shown(before.focus) && model_.Valid(before.focus))
      painter.DrawRow(model_, before.focus, RectOf(before.focus), ODA_FOCUS,
                      before.states[static_cast<std::size_t>(before.focus - before.top)]);
    for (int pass = 0; pass < 2; ++pass) {
      for (int row = before.top; row < before.top + rows && model_.Valid(row); ++row) {
        if (!changed(row)) continue;
        const bool losing =
            (before.states[static_cast<std::size_t>(row - before.top)] & ODS_SELECTED) != 0;
        if (losing != (pass == 0)) continue;
        painter.DrawRow(model_, row, RectOf(row), ODA_SELECT, RowState(look, model_, row));
      }
    }
    if (refocus && shown(focus))
      painter.DrawRow(model_, focus, RectOf(focus), ODA_FOCUS,
                      RowState(look, model_, focus) | ODS_FOCUS);
  }
  ReleaseDC(hwnd_, dc);
}

// ---- Painting --------------------------------------------------------------------------------

void ListBox::FillBelowLastRow(ListBoxPainter& painter) {
  if (multicolumn_) {
    for (const RECT& gap : Columns().Gaps(model_.TopIndex())) painter.FillBackground(gap);
    return;
  }
  const SIZE client = ClientSize();
  const std::int64_t below = Rows().Total() - Rows().Top(model_.TopIndex());
  if (below < client.cy)
    painter.FillBackground(
        {0, static_cast<LONG>(std::max<std::int64_t>(below, 0)), client.cx, client.cy});
}

void ListBox::Paint(HDC dc, const RECT& area, bool fillBelow) {
  const ListBoxLook look = Look();
  ListBoxPainter painter(look, dc);
  if (fillBelow) FillBelowLastRow(painter);
  if (model_.Count() == 0) {
    if (look.focused) painter.DrawEmptyFocus(EmptyFocusRect(), true);
    return;
  }
  // Heights, the top row and the items are read afresh for every row: an owner's WM_DRAWITEM
  // may change any of them (and invalidates what it changes). Rows are drawn without the focus,
  // which follows on its own once they are all drawn.
  const auto touches = [&](const RECT& rc) {
    return rc.top < area.bottom && rc.bottom > area.top && rc.left < area.right &&
           rc.right > area.left;
  };
  for (int row = model_.TopIndex(); model_.Valid(row) && row <= LastShownRow(); ++row) {
    const RECT rc = RectOf(row);
    if (!multicolumn_ && rc.top >= area.bottom) break;
    if (touches(rc)) painter.DrawRow(model_, row, rc, ODA_DRAWENTIRE, RowState(look, model_, row));
  }
  const int focus = FocusRow(look, model_);
  if (focus < model_.TopIndex() || focus > LastShownRow()) return;
  const RECT rc = RectOf(focus);
  if (touches(rc))
    painter.DrawRow(model_, focus, rc, ODA_FOCUS, RowState(look, model_, focus) | ODS_FOCUS);
}

// ---- Input -------------------------------------------------------------------------------------

void ListBox::OnKeyDown(int vk) {
  if (style_ & LBS_WANTKEYBOARDINPUT) {
    const LRESULT answer =
        SendMessageA(Owner(), WM_VKEYTOITEM,
                     MAKEWPARAM(static_cast<WORD>(vk), static_cast<WORD>(model_.Caret())),
                     reinterpret_cast<LPARAM>(hwnd_));
    if (answer == kSkipKey || !IsWindow(hwnd_)) return;
    if (answer >= 0 && model_.Valid(static_cast<int>(answer)))
      model_.SetCaret(static_cast<int>(answer));
  }
  const int count = model_.Count();
  if (count == 0) return;
  const Modifiers mods = KeyModifiers();
  const int caret = model_.Caret();
  const int height = ClientSize().cy;
  int target;
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      target = caret - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      target = caret + 1;
      break;
    case VK_PRIOR:
      target = PageUpTarget(Rows(), caret, height);
      break;
    case VK_NEXT:
      target = PageDownTarget(Rows(), caret, height);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count - 1;
      break;
    case VK_SPACE:
      Act([&] { return PressSpace(model_, mods); }, Reveal::Wholly, Tell::OnChange);
      return;
    default:
      return;
  }
  if (multicolumn_) target = Columns().KeyTarget(caret, vk);
  // With nothing selected yet, an arrow key selects the caret item itself.
  const bool arrow = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT;
  if (arrow && model_.Mode() == SelectionMode::Single && model_.CurSel() < 0) target = caret;
  target = std::clamp(target, 0, count - 1);
  // Multiple-selection boxes notify on every navigation key, as documented.
  Act([&] { return MoveCaretTo(model_, target, mods); }, Reveal::Wholly,
      model_.MultiSelect() ? Tell::Always : Tell::OnChange);
}

void ListBox::OnChar(unsigned char c) {
  if (!hasStrings_) {
    if (!(style_ & LBS_WANTKEYBOARDINPUT)) return;
    const LRESULT answer =
        SendMessageA(Owner(), WM_CHARTOITEM, MAKEWPARAM(c, static_cast<WORD>(model_.Caret())),
                     reinterpret_cast<LPARAM>(hwnd_));
    if (answer >= 0 && IsWindow(hwnd_) && model_.Valid(static_cast<int>(answer)))
      Act([&] { return MoveCaretTo(model_, static_cast<int>(answer), {}); }, Reveal::Wholly,
          Tell::OnChange);
    return;
  }
  // Control characters (Enter, Escape, Tab...) are not text; Space selects on its key press
  // unless it continues a prefix.
  if (c < 0x20 || c == 0x7F) return;
  // The clock, not the message time: characters sent as messages do not advance the latter.
  const DWORD time = GetTickCount();
  if (c == ' ' && !typeAhead_.Continues(time)) return;
  // Typed characters come in the program's code page: under UTF-8, a byte at a time.
  const bool utf8 = GetACP() == CP_UTF8;
  const std::string prefix(typeAhead_.Add(static_cast<char>(c), time, utf8));
  if (prefix.empty()) return;
  const int target = TypeAheadTarget(
      prefix, model_.Caret(),
      [this](int start, std::string_view p) { return model_.FindPrefix(start, p, fold_); }, utf8);
  if (target >= 0)
    Act([&] { return MoveCaretTo(model_, target, {}); }, Reveal::Wholly, Tell::OnChange);
}

void ListBox::OnButtonDown(POINT p, WPARAM keys, bool doubleClick) {
  if (GetFocus() != hwnd_) {
    SetFocus(hwnd_);
    if (!IsWindow(hwnd_)) return;
  }
  const PointHit hit = NearestItem(p);
  if (hit.row < 0) return;
  SetCapture(hwnd_);
  tracking_ = true;
  Act([&] { return drag_.Begin(model_, hit.row, MouseModifiers(keys)); }, Reveal::Partly,
      Tell::OnChange);
  if (doubleClick && IsWindow(hwnd_)) Notify(LBN_DBLCLK);
}

// Dragging with the button held: the selection follows the pointer; above or below the client
// area the box scrolls a row at a time.
void ListBox::OnMouseMove(POINT p, WPARAM keys) {
  if (!tracking_ || !(keys & MK_LBUTTON) || model_.Count() == 0) return;
  const SIZE client = ClientSize();
  if (multicolumn_) {
    const int item = Columns().DragTarget(model_.TopIndex(), p);
    const bool beside = p.x < 0 || p.x >= client.cx;
    Act([&] { return drag_.Extend(model_, item); }, beside ? Reveal::Wholly : Reveal::Partly,
        Tell::OnChange);
    return;
  }
  const int top = model_.TopIndex();
  int row;
  if (p.y < 0) {
    row = std::max(top - 1, 0);
  } else if (p.y >= client.cy) {
    const int lastWhole = top + RowsFittingDown(Rows(), top, client.cy) - 1;
    row = std::min(std::max(lastWhole, top) + 1, model_.Count() - 1);
  } else {
    row = NearestRow(Rows(), top, client, p).row;
  }
  const bool outside = p.y < 0 || p.y >= client.cy;
  dragPoint_ = p;
  if (outside != autoScrolling_) {
    autoScrolling_ = outside;
    if (outside)
      SetTimer(hwnd_, kAutoScrollTimer, kAutoScrollMs, nullptr);
    else
      KillTimer(hwnd_, kAutoScrollTimer);
  }
  Act([&] { return drag_.Extend(model_, row); }, outside ? Reveal::Wholly : Reveal::Partly,
      Tell::OnChange);
}

void ListBox::StopTracking() {
  tracking_ = false;
  if (autoScrolling_) {
    autoScrolling_ = false;
    KillTimer(hwnd_, kAutoScrollTimer);
  }
}

// The drop-down list of a combo box follows the pointer (the hot item is the selected one) and
// reports a click to its combo box; the combo box forwards the mouse while it captures it.
void ListBox::OnComboListMouse(UINT msg, POINT p) {
  // After its scroll bar was dragged nobody captures the mouse: the combo box takes it back.
  if (!GetCapture() && IsWindowVisible(hwnd_)) SetCapture(comboOwner_);
  const SIZE client = ClientSize();
  const bool inside = p.x >= 0 && p.y >= 0 && p.x < client.cx && p.y < client.cy;
  const int row = inside ? RowAtY(Rows(), model_.TopIndex(), p.y) : -1;
  if (row >= 0 && !model_.IsSelected(row)) {
    Act(
        [&] {
          model_.SetCaret(row);
          return model_.SelectOnly(row);
        },
        Reveal::Partly, Tell::Never);
  }
  if (msg == WM_LBUTTONUP && row >= 0)
    SendMessageA(comboOwner_, kComboListPicked, static_cast<WPARAM>(row), 0);
}

// ---- Messages with documented answers ----------------------------------------------------------

LRESULT ListBox::SetCurSel(int index) {
  if (model_.MultiSelect() || model_.Mode() == SelectionMode::None) return LB_ERR;
  if (index == -1) {
    Act([&] { return model_.SelectOnly(-1); }, Reveal::Nothing, Tell::Never);
    return LB_ERR;  // documented: -1 although clearing succeeded
  }
  if (!model_.Valid(index)) return LB_ERR;
  Act(
      [&] {
        const bool changed = model_.SelectOnly(index);
        model_.SetCaret(index);
        model_.SetAnchor(index);
        return changed;
      },
      Reveal::Wholly, Tell::Never);
  return index;
}

LRESULT ListBox::SetSel(bool on, int index) {
  if (!model_.MultiSelect()) return LB_ERR;
  if (index == -1) {
    const Shown before = Snapshot();
    model_.SetRange(0, model_.Count() - 1, on);
    RepaintChanges(before);
    return LB_OKAY;
  }
  if (!model_.Valid(index)) return LB_ERR;
  Act(
      [&] {
        const bool changed = model_.SetSelected(index, on);
        model_.SetCaret(index);
        return changed;
      },
      Reveal::Wholly, Tell::Never);
  return LB_OKAY;
}

LRESULT ListBox::SetCaretIndex(int index, bool partialOk) {
  if (!model_.Valid(index)) return LB_ERR;
  if (!model_.MultiSelect() && model_.CurSel() >= 0) return LB_ERR;
  Act(
      [&] {
        model_.SetCaret(index);
        return false;
      },
      partialOk ? Reveal::Partly : Reveal::Wholly, Tell::Never);
  return LB_OKAY;
}

LRESULT ListBox::SetItemHeight(int index, LPARAM lParam) {
  const int height = LOWORD(static_cast<DWORD_PTR>(lParam));
  if (height < 1 || height > kMaxItemHeight) return LB_ERR;
  if (!variable_) {
    if (height != Rows().DefaultHeight()) {
      model_.Heights().SetDefaultHeight(height);
      RowsChangedFrom(0);
    }
    return LB_OKAY;
  }
  if (model_.Count() == 0 && index == 0) {
    model_.Heights().SetDefaultHeight(height);
    return LB_OKAY;
  }
  if (!model_.Valid(index)) return LB_ERR;
  if (height != Rows().Height(index)) {
    model_.Heights().Set(index, height);
    RowsChangedFrom(index);
  }
  return LB_OKAY;
}

LRESULT ListBox::GetItemHeight(int index) const {
  if (!variable_ || (model_.Count() == 0 && index == 0)) return Rows().DefaultHeight();
  return model_.Valid(index) ? Rows().Height(index) : LB_ERR;
}

LRESULT ListBox::GetItemRect(int index, RECT* out) const {
  if (!out) return LB_ERR;
  if (model_.Count() == 0 && index == 0) {
    *out = EmptyFocusRect();
    return LB_OKAY;
  }
  if (!model_.Valid(index)) return LB_ERR;
  *out = RectOf(index);
  return LB_OKAY;
}

LRESULT ListBox::ItemFromPoint(LPARAM lParam) const {
  const PointHit hit = NearestItem(PointOf(lParam));
  if (hit.row < 0) return LB_ERR;
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(hit.row), hit.outside ? 1 : 0));
}

LRESULT ListBox::GetText(int index, char* buffer) const {
  if (!model_.Valid(index) || !buffer) return LB_ERR;
  if (!hasStrings_) {
    const ULONG_PTR data = model_.Data(index);
    std::memcpy(buffer, &data, sizeof data);
    return sizeof data;
  }
  const std::string_view text = model_.Text(index);
  std::memcpy(buffer, text.data(), text.size() + 1);  // with its NUL
  return static_cast<LRESULT>(text.size());
}

LRESULT ListBox::Find(int start, LPARAM what, bool exact) {
  int found;
  if (!hasStrings_ && (style_ & LBS_SORT)) {
    // As documented, the owner decides which item matches: the first, from the item after
    // `start` round to it, that it sorts alike with the one searched for.
    found = -1;
    const int count = model_.Count();
    const int from = start >= 0 && start < count ? start + 1 : 0;
    for (int i = 0; i < count && found < 0; ++i) {
      const int row = (from + i) % count;
      if (CompareWithOwner(static_cast<ULONG_PTR>(what), row) == 0) found = row;
      if (!IsWindow(hwnd_) || count != model_.Count()) return LB_ERR;
    }
  } else if (!hasStrings_) {
    found = model_.FindData(start, static_cast<ULONG_PTR>(what));
  } else {
    if (!what) return LB_ERR;
    const char* text = reinterpret_cast<const char*>(what);
    found = exact ? model_.FindExact(start, text, fold_) : model_.FindPrefix(start, text, fold_);
  }
  return found >= 0 ? found : LB_ERR;
}

LRESULT ListBox::GetSelItems(int max, int* out) const {
  if (!model_.MultiSelect() || !out || max < 0) return LB_ERR;
  int n = 0;
  for (int i = 0; i < model_.Count() && n < max; ++i)
    if (model_.IsSelected(i)) out[n++] = i;
  return n;
}

// Tab stops come in quarters of the font's average character (dialog units). No stops gives the
// default distance, one a distance repeated, more the stops themselves, which must rise: stops
// that do not (or are not positive) are refused with FALSE and the old ones stay.
LRESULT ListBox::SetTabStops(int count, const int* stops) {
  if (!(style_ & LBS_USETABSTOPS) || count < 0 || (count > 0 && !stops)) return FALSE;
  for (int i = 0; i < count; ++i)
    if (stops[i] <= 0 || (i > 0 && stops[i] <= stops[i - 1])) return FALSE;
  tabStops_.assign(stops, stops + count);
  if (CanDraw()) InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

LRESULT ListBox::SelectRange(int first, int last, bool on) {
  if (!model_.MultiSelect()) return LB_ERR;
  const Shown before = Snapshot();
  model_.SetRange(first, last, on);
  RepaintChanges(before);
  return LB_OKAY;
}

void ListBox::SetFont(HFONT font, bool redraw) {
  font_ = font;
  fold_ = CaseFold(FontCodePage(Font()));
  if (!ownerDraw_) {
    model_.Heights().SetDefaultHeight(FontHeight(Font()));
    ClampTop();
    UpdateScrollBar();
  }
  if (redraw && CanDraw()) InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListBox::SetRedraw(bool on) {
  if (redraw_ == on) return;
  redraw_ = on;
  if (!on) return;
  shownScroll_ = {};
  ClampTop();
  UpdateScrollBar();
  UpdateHorizontalBar();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListBox::OnFocus(bool gained) {
  const Shown before = Snapshot();
  focused_ = gained;
  if (!gained && tracking_) {
    StopTracking();
    if (GetCapture() == hwnd_) ReleaseCapture();
  }
  RepaintChanges(before);
  if (IsWindow(hwnd_)) Notify(gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void ListBox::SnapToWholeRows(WINDOWPOS& pos) const {
  if (!integral_ || (pos.flags & SWP_NOSIZE)) return;
  RECT window{}, client{};
  GetWindowRect(hwnd_, &window);
  GetClientRect(hwnd_, &client);
  const int frame = (window.bottom - window.top) - client.bottom;
  const int row = Rows().DefaultHeight();
  const int available = pos.cy - frame;
  if (row > 0 && available > row) pos.cy = frame + available - available % row;
}

LRESULT ListBox::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (storageKept_) {
    storageKept_ = false;
    if (msg != LB_INITSTORAGE) model_.ReleaseStorage();
  }
  switch (msg) {
    case WM_CREATE:
      if (ownerDraw_ && !variable_) MeasureFixedHeight();
      if (integral_) {
        RECT rc{};
        GetWindowRect(hwnd_, &rc);
        SetWindowPos(hwnd_, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      // Columns never scroll up or down: a vertical bar asked for in the style never shows.
      if (multicolumn_ && (style_ & WS_VSCROLL)) ShowScrollBar(hwnd_, SB_VERT, FALSE);
      UpdateScrollBar();
      UpdateHorizontalBar();
      return 0;

    case LB_ADDSTRING:
      return AddItem(lParam);
    case LB_INSERTSTRING:
      if (index < -1 || index > model_.Count()) return LB_ERR;
      return InsertItem(index == -1 ? model_.Count() : index, lParam);
    case LB_DELETESTRING:
      return DeleteItem(index);
    case LB_RESETCONTENT:
      ResetContent();
      return LB_OKAY;
    case LB_INITSTORAGE:
      // Room for wParam more items with lParam characters of text in all.
      if (!model_.Reserve(static_cast<std::size_t>(wParam), static_cast<std::size_t>(lParam)))
        return OutOfSpace();
      return static_cast<LRESULT>(model_.Count() + static_cast<LRESULT>(wParam));
    case LB_GETCOUNT:
      return model_.Count();
    case LB_GETTEXT:
      return GetText(index, reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN:
      if (!model_.Valid(index)) return LB_ERR;
      return hasStrings_ ? static_cast<LRESULT>(model_.Text(index).size())
                         : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_SETITEMDATA:
      if (!model_.Valid(index)) return LB_ERR;
      model_.SetData(index, static_cast<ULONG_PTR>(lParam));
      return LB_OKAY;
    case LB_GETITEMDATA:
      return model_.Valid(index) ? static_cast<LRESULT>(model_.Data(index)) : LB_ERR;
    case LB_FINDSTRING:
      return Find(index, lParam, false);
    case LB_FINDSTRINGEXACT:
      return Find(index, lParam, true);
    case LB_SELECTSTRING: {
      if (model_.MultiSelect()) return LB_ERR;
      const LRESULT found = Find(index, lParam, false);
      return found == LB_ERR ? LB_ERR : SetCurSel(static_cast<int>(found));
    }

    case LB_SETCURSEL:
      return SetCurSel(index);
    case LB_GETCURSEL:
      if (model_.MultiSelect()) return model_.Caret();
      return model_.CurSel() >= 0 ? model_.CurSel() : LB_ERR;
    case LB_SETSEL:
      return SetSel(wParam != 0, static_cast<int>(lParam));
    case LB_GETSEL:
      return model_.Valid(index) ? (model_.IsSelected(index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
      return model_.MultiSelect() ? model_.SelectedCount() : LB_ERR;
    case LB_GETSELITEMS:
      return GetSelItems(index, reinterpret_cast<int*>(lParam));
    case LB_SELITEMRANGEEX:
      // First after last takes the selection away from the range.
      return SelectRange(index, static_cast<int>(lParam), index <= static_cast<int>(lParam));
    case LB_SELITEMRANGE:
      return SelectRange(LOWORD(static_cast<DWORD_PTR>(lParam)),
                         HIWORD(static_cast<DWORD_PTR>(lParam)), wParam != 0);
    case LB_SETTABSTOPS:
      return SetTabStops(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case LB_SETHORIZONTALEXTENT:
      SetHorizontalExtent(static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF)));
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return horizontalExtent_;
    case LB_SETCOLUMNWIDTH:
      return SetColumnWidth(wParam);
    case LB_SETCARETINDEX:
      return SetCaretIndex(index, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case LB_GETCARETINDEX:
      return model_.Caret();
    case LB_SETANCHORINDEX:
      if (!model_.Valid(index)) return LB_ERR;
      model_.SetAnchor(index);
      return LB_OKAY;
    case LB_GETANCHORINDEX:
      return model_.Anchor();
    case LB_SETTOPINDEX:
      if (!model_.Valid(index) && !(index == 0 && model_.Count() == 0)) return LB_ERR;
      SetTop(index);
      return LB_OKAY;
    case LB_GETTOPINDEX:
      return model_.TopIndex();
    case LB_SETITEMHEIGHT:
      return SetItemHeight(index, lParam);
    case LB_GETITEMHEIGHT:
      return GetItemHeight(index);
    case LB_GETITEMRECT:
      return GetItemRect(index, reinterpret_cast<RECT*>(lParam));
    case LB_ITEMFROMPOINT:
      return ItemFromPoint(lParam);

    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETREDRAW:
      SetRedraw(wParam != 0);
      return 0;
    case WM_SIZE:
      ClampTop();
      UpdateScrollBar();
      SetHorizontalPos(horizontalPos_);
      UpdateHorizontalBar();
      if (CanDraw()) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_WINDOWPOSCHANGING:
      if (lParam) SnapToWholeRows(*reinterpret_cast<WINDOWPOS*>(lParam));
      return 0;
    case WM_ERASEBKGND: {
      if (!redraw_) return 1;
      const ListBoxLook look = Look();
      ListBoxPainter painter(look, reinterpret_cast<HDC>(wParam));
      FillBelowLastRow(painter);
      return 1;
    }
    case WM_PAINT: {
      if (wParam) {
        const SIZE client = ClientSize();
        Paint(reinterpret_cast<HDC>(wParam), {0, 0, client.cx, client.cy}, true);
        return 0;
      }
      // With redraw off the update is only validated: turning redraw on repaints everything.
      PAINTSTRUCT ps;
      if (!BeginPaint(hwnd_, &ps)) return 0;
      if (redraw_) Paint(ps.hdc, ps.rcPaint, ps.fErase != FALSE);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ENABLE:
      if (CanDraw()) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      OnFocus(true);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(false);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<int>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(static_cast<unsigned char>(wParam));
      return 0;
    case WM_MOUSEACTIVATE:
      if (comboOwner_) return kNoActivate;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (comboOwner_) {
        OnComboListMouse(msg, PointOf(lParam));
      } else {
        OnButtonDown(PointOf(lParam), wParam, msg == WM_LBUTTONDBLCLK);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (comboOwner_) {
        OnComboListMouse(msg, PointOf(lParam));
      } else {
        OnMouseMove(PointOf(lParam), wParam);
      }
      return 0;
    case WM_LBUTTONUP:
      if (comboOwner_) {
        OnComboListMouse(msg, PointOf(lParam));
      } else if (tracking_) {
        StopTracking();
        if (GetCapture() == hwnd_) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      StopTracking();
      return 0;
    case WM_TIMER:
      if (wParam != kAutoScrollTimer) break;
      if (tracking_ && autoScrolling_) OnMouseMove(dragPoint_, MK_LBUTTON);
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_HSCROLL:
      OnHScroll(wParam);
      return 0;
    case WM_VSCROLL:
      OnVScroll(wParam);
      return 0;
    case WM_DESTROY:
      DeleteAll();
      break;
    case kRefreshScrollBar:
      RefreshScrollBar();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RouteToControl(hwnd, msg, wParam, lParam, MakeControl<ListBox>);
}

}  // namespace win32::controls
