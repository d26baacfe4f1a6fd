// Icon groups in the program's resources: an icon file registered as resource compilers store it
// (one RT_ICON resource per image, an RT_GROUP_ICON directory naming them), and an icon file put
// together again from such a group. The layout itself is imaging/IconDirectory.h's.
#pragma once

#include <vector>

#include "win32/WinRes.h"

// Registers the icon file `data` (which must live as long as the program, as for
// RegisterResource) as the group `name` and its images as RT_ICON ids nextId, nextId + 1, ...;
// nextId then names the first id left free. FALSE, with nothing registered, for bytes that are
// not an icon file or a name or id already taken.
BOOL RegisterIconFile(LPCSTR name, const void* data, DWORD size, WORD& nextId);

// The icon file made of group `name` and the RT_ICON images it names; empty when the group is
// missing or malformed or an image is missing.
std::vector<BYTE> IconFileFromGroup(LPCSTR name);
