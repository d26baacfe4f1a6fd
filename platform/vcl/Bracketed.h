// Runs work inside a BeginUpdate/EndUpdate bracket of a collection or a string list; EndUpdate
// also runs when the work throws, and then the work's failure is the one reported (a second
// one from EndUpdate is dropped). Internal to the class library.
#pragma once

namespace vcl_detail {

template <class Target, class Body>
void Bracketed(Target& target, Body body) {
  target.BeginUpdate();
  try {
    body();
  } catch (...) {
    try {
      target.EndUpdate();
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
  target.EndUpdate();
}

}  // namespace vcl_detail
