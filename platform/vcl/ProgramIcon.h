// The program's icon: an icon group of its resources (MAINICON, by the convention programs for
// the platform we mirror follow), as the application object shows it on its windows.
#pragma once

#include "win32/WinDef.h"

class TIcon;

// Loads the icon group `name` into `icon`; a missing or broken group leaves `icon` as it was.
void LoadProgramIcon(TIcon& icon, LPCSTR name = "MAINICON");
