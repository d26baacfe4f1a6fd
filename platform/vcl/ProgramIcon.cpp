/*
 * Feeds an icon group, rebuilt as icon file bytes, through a memory stream into TIcon's ordinary
 * loader.
 */
#include "vcl/ProgramIcon.h"

#include <vector>

#include "vcl/Graphics.h"
#include "win32/res/IconGroups.h"

void LoadProgramIcon(TIcon& icon, LPCSTR name) {
  const std::vector<BYTE> file = IconFileFromGroup(name);
  if (file.empty()) return;
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  // Loading starts at the current position, which writing left at the end.
  stream.SetPosition(0);
  try {
    icon.LoadFromStream(&stream);
  } catch (const EInvalidGraphic&) {
    // A broken program icon leaves the windows without one.
  }
}
