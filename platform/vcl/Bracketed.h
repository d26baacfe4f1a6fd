// Runs work inside a BeginUpdate/EndUpdate bracket of a collection or a string list; EndUpdate
// also runs when the work throws. Internal to the class library.
#pragma once

namespace vcl_detail {

template <class Target, class Body>
void Bracketed(Target& target, Body body) {
  target.BeginUpdate();
  try {
    body();
  } catch (...) {
    target.EndUpdate();
    throw;
  }
  target.EndUpdate();
}

}  // namespace vcl_detail
