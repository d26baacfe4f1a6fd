// The resource functions of win32/WinRes.h over the program's resource table.
#include "win32/WinRes.h"

#include <cstdint>

#include "win32/res/ResourceTable.h"

namespace {

// The program's module handle: an address that is never dereferenced.
const char kProgramModule = 0;

bool IsProgramModule(HMODULE module) {
  return module == nullptr || module == GetModuleHandleA(nullptr);
}

// A loaded resource is its table handle with a tag, so that the two kinds cannot be mixed up.
constexpr ULONG_PTR kLoadedTag = ULONG_PTR{1} << 40;

}  // namespace

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  if (lpModuleName) return nullptr;
  return reinterpret_cast<HMODULE>(const_cast<char*>(&kProgramModule));
}

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (!IsProgramModule(hModule)) return nullptr;
  return FindResourceEntry(lpType, lpName);
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (!IsProgramModule(hModule) || !ResourceEntryData(hResInfo, data, size)) return nullptr;
  return reinterpret_cast<HGLOBAL>(reinterpret_cast<ULONG_PTR>(hResInfo) | kLoadedTag);
}

LPVOID LockResource(HGLOBAL hResData) {
  const auto value = reinterpret_cast<ULONG_PTR>(hResData);
  if ((value & kLoadedTag) == 0) return nullptr;
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (!ResourceEntryData(reinterpret_cast<HRSRC>(value & ~kLoadedTag), data, size)) return nullptr;
  // Documented as read-only memory; the pointer type is the API's.
  return const_cast<BYTE*>(data);
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (!IsProgramModule(hModule) || !ResourceEntryData(hResInfo, data, size)) return 0;
  return size;
}

BOOL FreeResource(HGLOBAL) {
  return FALSE;
}
