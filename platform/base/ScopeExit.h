#pragma once

// Runs a cleanup when the scope that holds it ends, by return or by exception:
//
//   const ScopeExit detach([&] { canvas->SetHandle(nullptr); });
//
// The one way the code base says "undo this on the way out"; header only, so every layer,
// down to the picture codecs, can use it.

#include <utility>

namespace zest {

template <class Cleanup>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) cleanup_();
  }

  // The work was handed on: nothing to undo.
  void Dismiss() noexcept { armed_ = false; }

 private:
  Cleanup cleanup_;
  bool armed_ = true;
};

template <class Cleanup>
ScopeExit(Cleanup) -> ScopeExit<Cleanup>;

}  // namespace zest
