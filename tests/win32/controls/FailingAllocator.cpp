#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

long countdown = 0;  // allocations until the one that fails; 0 when disarmed
bool failed = false;

void* Allocate(std::size_t size) {
  if (countdown > 0 && --countdown == 0) {
    failed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace testalloc {

void FailAt(long n) {
  countdown = n;
  failed = false;
}

bool Failed() {
  return failed;
}

}  // namespace testalloc

// The replaceable global forms; the nothrow and aligned ones of the library fall back on these
// or on malloc, so every form pairs with the right release.
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
