// Invariants the fuzz targets hold every reader to; a broken one is reported as a crash.
#pragma once

#include <cstdlib>

#include "imaging/Image.h"

namespace fuzz {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// A success is a consistent image; a failure names itself.
inline void CheckResult(const imaging::Result<imaging::Image>& result) {
  if (result) {
    Require(result->IsValid());
  } else {
    Require(!result.error.empty());
  }
}

}  // namespace fuzz
