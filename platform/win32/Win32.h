// The Win32-shaped API of the platform: one header for everything a program uses.
#pragma once

#include "win32/WinAccess.h"
#include "win32/WinDef.h"
#include "win32/WinError.h"
#include "win32/WinGdi.h"
#include "win32/WinNls.h"
#include "win32/WinRes.h"
#include "win32/WinText.h"
#include "win32/WinUser.h"
