// The GDI state of one running program: its object table and the density of the screen it
// draws for. The window layer's Desktop owns one; this layer reaches the current one through a
// single pointer, so it never needs to know what a desktop is.
#pragma once

#include <memory>

#include "win32/gdi/GdiObjects.h"

namespace win32::gdi {

class GdiContext {
 public:
  // Where a new context's objects come from: a fresh table, or the detached one (the handles a
  // program made before it had a context stay valid, as for a desktop started on first use).
  enum class Objects : bool { Fresh, AdoptDetached };

  // Becomes the current context. One at a time: the newest is current until it is destroyed,
  // then the one before it is current again (its handles valid as they were).
  explicit GdiContext(Objects objects = Objects::Fresh);
  ~GdiContext();
  GdiContext(const GdiContext&) = delete;
  GdiContext& operator=(const GdiContext&) = delete;

  ObjectTable& Table() { return *table_; }
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int pixelsPerInch) {
    pixelsPerInch_ = pixelsPerInch > 0 ? pixelsPerInch : 96;
  }

 private:
  std::unique_ptr<ObjectTable> table_;
  int pixelsPerInch_ = 96;
  GdiContext* previous_ = nullptr;
};

// The current context, or null when none exists. GDI calls made then use the detached table,
// which the next context made with Objects::AdoptDetached takes over.
GdiContext* CurrentContext();

}  // namespace win32::gdi
