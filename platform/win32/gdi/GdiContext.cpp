#include "win32/gdi/GdiContext.h"

#include <utility>

namespace win32::gdi {

namespace {

GdiContext*& Current() {
  static GdiContext* current = nullptr;
  return current;
}

// GDI calls made while no context exists (a program drawing into bitmaps before its first window
// call, tools that never open a window) need a table too.
std::unique_ptr<ObjectTable>& DetachedTable() {
  static std::unique_ptr<ObjectTable> table;
  return table;
}

ObjectTable& Detached() {
  auto& table = DetachedTable();
  if (!table) table = std::make_unique<ObjectTable>();
  return *table;
}

}  // namespace

GdiContext::GdiContext(Objects objects) : previous_(Current()) {
  if (objects == Objects::AdoptDetached) table_ = std::move(DetachedTable());
  if (!table_) table_ = std::make_unique<ObjectTable>();
  Current() = this;
}

GdiContext::~GdiContext() {
  if (Current() == this) Current() = previous_;
}

GdiContext* CurrentContext() {
  return Current();
}

ObjectTable& Objects() {
  GdiContext* context = Current();
  return context ? context->Table() : Detached();
}

int ScreenPixelsPerInch() {
  const GdiContext* context = Current();
  return context ? context->PixelsPerInch() : 96;
}

}  // namespace win32::gdi
