#include "win32/res/ResourceTable.h"

#include <cstdint>
#include <string>
#include <vector>

// Defined by the source zest_embed_resources writes into a program; absent (null) in a program
// without embedded resources. Weak here only, so that two definitions still fail to link.
extern "C" void ZestRegisterProgramResources() __attribute__((weak));

namespace {

// A resource name or type: an integer id, or an upper-case string.
struct ResourceKey {
  WORD id = 0;
  std::string name;

  bool operator==(const ResourceKey&) const = default;
};

bool MakeKey(LPCSTR text, ResourceKey& key) {
  if (IS_INTRESOURCE(text)) {
    key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(text));
    return key.id != 0;
  }
  std::string s(text);
  if (s.size() > 1 && s[0] == '#' && s.size() <= 6 &&
      s.find_first_not_of("0123456789", 1) == std::string::npos) {
    const unsigned long value = std::stoul(s.substr(1));
    if (value == 0 || value > 0xFFFF) return false;
    key.id = static_cast<WORD>(value);
    return true;
  }
  if (s.empty()) return false;
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  key.name = std::move(s);
  return true;
}

struct Slot {
  ResourceKey type;
  ResourceKey name;
  const BYTE* data = nullptr;
  DWORD size = 0;
  bool live = false;
};

// Slots are never reused, so a handle of a removed resource can never name another one.
// The program's own resources are registered once, from here, before the table is first used.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots;
  static bool registered = false;
  if (!registered) {
    registered = true;  // before the call: registering comes back in here
    if (ZestRegisterProgramResources) ZestRegisterProgramResources();
  }
  return slots;
}

Slot* FindSlot(const ResourceKey& type, const ResourceKey& name) {
  for (Slot& s : Slots())
    if (s.live && s.type == type && s.name == name) return &s;
  return nullptr;
}

}  // namespace

BOOL RegisterResource(LPCSTR type, LPCSTR name, const void* data, DWORD size) {
  ResourceKey t;
  ResourceKey n;
  if (!MakeKey(type, t) || !MakeKey(name, n) || (!data && size != 0)) return FALSE;
  if (FindSlot(t, n)) return FALSE;
  Slots().push_back(Slot{t, n, static_cast<const BYTE*>(data), size, true});
  return TRUE;
}

BOOL UnregisterResource(LPCSTR type, LPCSTR name) {
  ResourceKey t;
  ResourceKey n;
  if (!MakeKey(type, t) || !MakeKey(name, n)) return FALSE;
  Slot* slot = FindSlot(t, n);
  if (!slot) return FALSE;
  slot->live = false;
  return TRUE;
}

HRSRC FindResourceEntry(LPCSTR type, LPCSTR name) {
  ResourceKey t;
  ResourceKey n;
  if (!type || !name || !MakeKey(type, t) || !MakeKey(name, n)) return nullptr;
  Slot* slot = FindSlot(t, n);
  if (!slot) return nullptr;
  const auto index = static_cast<ULONG_PTR>(slot - Slots().data());
  return reinterpret_cast<HRSRC>(index + 1);
}

bool ResourceEntryData(HRSRC entry, const BYTE*& data, DWORD& size) {
  const auto value = reinterpret_cast<ULONG_PTR>(entry);
  if (value == 0 || value > Slots().size()) return false;
  const Slot& slot = Slots()[value - 1];
  if (!slot.live) return false;
  data = slot.data;
  size = slot.size;
  return true;
}
