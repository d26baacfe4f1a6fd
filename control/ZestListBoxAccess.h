// What TZestListBox tells a screen reader beyond what its list box messages already say (row
// names come from the strings it keeps with LBS_HASSTRINGS). It answers WM_GETOBJECT:
//  - OBJID_CLIENT: the list's name is its header text (while the header shows); row n (child n + 1)
//    is STATE_SYSTEM_COLLAPSED, or STATE_SYSTEM_EXPANDED while shown expanded, when AllowExpand is
//    on, and its description is its extended text while it is expanded;
//  - OBJID_TITLEBAR: the header band while it shows (name: the header text; location: the band),
//    which readers take as the list's label.
// Anything else gets the inherited answer. The objects answered belong to the control's unit and
// are valid until the next WM_GETOBJECT, as the reader uses them.
#pragma once

#include <win32/Win32.h>

class TZestListBox;

// The answer to WM_GETOBJECT, or 0 for an object the control does not name.
LRESULT ZestListBoxObject(TZestListBox* ListBox, WPARAM WParam, LPARAM LParam);

// Tells readers that row `Index` grew or shrank.
void ZestListBoxRowExpandedChanged(TZestListBox* ListBox, int Index);
