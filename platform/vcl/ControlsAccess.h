// What a windowed control tells a screen reader of the graphic controls it holds (labels have no
// window for the reader to find): its answer to WM_GETOBJECT for OBJID_CLIENT, or 0 when it holds
// none with a caption. The children are its visible graphic controls with a caption, in the order
// they were inserted, each static text named by its caption (without the '&' of a mnemonic), at
// its place on the screen. The object is reused for the next question (win32/WinAccess.h).
#pragma once

#include "vcl/Controls.h"

LRESULT GraphicChildrenObject(TWinControl* Control, WPARAM WParam, LPARAM LParam);
