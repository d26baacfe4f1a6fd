// TGraphicsObject: the lazily made GDI object behind a font, brush or pen.
#include <algorithm>
#include <utility>

#include "base/ScopeExit.h"
#include "vcl/Graphics.h"

const TClassInfo& TGraphicsObject::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TGraphicsObject, TPersistent>("TGraphicsObject");
  return info;
}

TGraphicsObject::~TGraphicsObject() {
  ReleaseObject(std::exchange(FHandle, nullptr));
}

void TGraphicsObject::Changed() {
  if (FOnChange) FOnChange(this);
}

HGDIOBJ TGraphicsObject::GetHandle() {
  if (!FHandle) FHandle = CreateHandleObject();
  return FHandle;
}

void TGraphicsObject::HandleChanged() {
  // Deleted after the listeners ran, even if one of them throws.
  const zest::ScopeExit release(
      [this, object = std::exchange(FHandle, nullptr)] { ReleaseObject(object); });
  Changed();
}

// An object still selected into some DC cannot be deleted yet; it waits in FRetired and is tried
// again at the next release. Objects that have gone (their DC's table was reset) are forgotten.
void TGraphicsObject::ReleaseObject(HGDIOBJ Object) {
  if (Object) FRetired.push_back(Object);
  std::erase_if(FRetired, [](HGDIOBJ o) { return DeleteObject(o) || GetObjectType(o) == 0; });
}
