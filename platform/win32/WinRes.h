// Resources embedded in the program (RCDATA, icon groups, the manifest): finding and loading
// them. Shapes, names and values follow the public Win32 documentation; a missing resource or a
// stale handle gives NULL / 0.
#pragma once

#include "win32/WinDef.h"

using HGLOBAL = HANDLE;

// An integer resource id (1..65535) passed where a name is expected.
inline LPSTR MAKEINTRESOURCEA(WORD id) {
  return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id));
}
#define MAKEINTRESOURCE MAKEINTRESOURCEA
inline bool IS_INTRESOURCE(LPCSTR p) {
  return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0;
}

// Predefined resource types.
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_FONTDIR MAKEINTRESOURCEA(7)
#define RT_FONT MAKEINTRESOURCEA(8)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEA(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)
#define RT_MANIFEST MAKEINTRESOURCEA(24)

// Names and types are strings (matched ignoring case; "#123" means the id 123) or integer ids.
// hModule is NULL or the program's own module (GetModuleHandleA(NULL)).
//
// An icon group (RT_GROUP_ICON) is laid out as resource compilers write it: a 6-byte header
// (reserved 0, type 1, count) and one 14-byte entry per image (width, height, colour count,
// reserved, planes, bit count, byte size, then the WORD id of the RT_ICON resource holding that
// image's bitmap data).
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// The resource's bytes (read-only memory), or NULL for a stale or foreign handle.
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Obsolete, as documented: does nothing and returns FALSE.
BOOL FreeResource(HGLOBAL hResData);
// NULL gives the program's module; there are no other modules.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
