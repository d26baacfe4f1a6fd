// The program's resource table. The resources embedded by zest_embed_resources are registered
// by ZestRegisterProgramResources, which the generated source compiled into the executable
// defines; the table calls it once, before its first use. A program without embedded resources
// has no such function, and its table starts empty.
#pragma once

#include "win32/WinRes.h"

// Adds a resource. The bytes are not copied: they must live as long as the program (the
// generated tables are static arrays). FALSE when a resource of that type and name exists, or
// when a name or type is not usable (id 0, empty string).
BOOL RegisterResource(LPCSTR type, LPCSTR name, const void* data, DWORD size);
// Removes a resource (tests); handles found for it before become stale.
BOOL UnregisterResource(LPCSTR type, LPCSTR name);

// Looks up by type and name; NULL when absent.
HRSRC FindResourceEntry(LPCSTR type, LPCSTR name);
// The bytes of a live entry; false for a stale or invalid handle.
bool ResourceEntryData(HRSRC entry, const BYTE*& data, DWORD& size);
