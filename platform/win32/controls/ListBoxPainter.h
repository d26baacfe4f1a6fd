// Drawing a list box's rows into a DC: owner-drawn rows through WM_DRAWITEM to the owner,
// standard rows as text on the background the owner chooses through WM_CTLCOLORLISTBOX, with
// the highlight colours for selected rows and a focus rectangle on the caret row. Every row
// paints all of its rectangle, so it never depends on the background having been erased.
// The focus is drawn on its own (ODA_FOCUS), after the row, so that owners drawing their focus
// rectangle with XOR on ODA_FOCUS show exactly one.
#pragma once

#include <span>
#include <string_view>

#include "win32/Win32.h"
#include "win32/WinUser.h"
#include "win32/controls/ListBoxModel.h"

namespace win32::controls {

struct ListBoxLook {
  HWND hwnd = nullptr;
  HWND owner = nullptr;    // receives WM_DRAWITEM and WM_CTLCOLORLISTBOX
  UINT id = 0;             // CtlID of the owner-draw structures
  HGDIOBJ font = nullptr;  // the box's font, or the default it falls back to
  bool ownerDraw = false;
  bool focused = false;  // the caret row (or an empty box) shows the focus
  bool enabled = true;
  bool expandTabs = false;
  // LB_SETTABSTOPS, in quarters of the font's average character: none for the default
  // distance, one for stops that distance apart, more for stops at each of them.
  std::span<const int> tabStops;
};

// The state WM_DRAWITEM reports for a row apart from the focus: ODS_SELECTED, ODS_DISABLED.
UINT RowState(const ListBoxLook& look, const ListBoxModel& model, int row);
// The row showing the focus rectangle: the caret row while the box has the focus, else -1.
int FocusRow(const ListBoxLook& look, const ListBoxModel& model);

class ListBoxPainter {
 public:
  // Prepares `dc` (font, colours) and asks the owner for the background brush; the destructor
  // gives the DC back as it found it.
  ListBoxPainter(const ListBoxLook& look, HDC dc);
  ~ListBoxPainter();
  ListBoxPainter(const ListBoxPainter&) = delete;
  ListBoxPainter& operator=(const ListBoxPainter&) = delete;

  // `action` is ODA_DRAWENTIRE, ODA_SELECT or ODA_FOCUS, `state` what WM_DRAWITEM reports
  // (owner-drawn rows; standard rows are always drawn whole, with the focus rectangle when
  // `state` has ODS_FOCUS).
  void DrawRow(const ListBoxModel& model, int row, const RECT& rc, UINT action, UINT state);
  // An empty box with the focus: item -1 with ODA_FOCUS, or a focus rectangle of its own.
  // `focused` false takes the focus away again.
  void DrawEmptyFocus(const RECT& rc, bool focused);
  void FillBackground(const RECT& rc);

 private:
  void SendDrawItem(UINT itemId, UINT action, UINT state, const RECT& rc, ULONG_PTR data);
  void DrawTabbedText(std::string_view text, const RECT& rc);
  int NextTabStop(int x, int averageChar, int space) const;

  const ListBoxLook& look_;
  HDC dc_;
  int saved_;
  HBRUSH background_ = nullptr;
  COLORREF text_ = 0;
};

}  // namespace win32::controls
