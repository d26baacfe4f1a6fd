// The stored-form reader on arbitrary text, read into a small registered root class with a
// property of every kind. A failure must be an Exception with a message that leaves nothing of
// the form behind; anything else (a crash, another exception, a leak) is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FormFixtures.h"
#include "vcl/Classes.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Calls the handlers the form bound, so that a bad binding shows.
void RunBoundEvents(TComponent* root) {
  for (int i = 0; i < root->ComponentCount(); ++i) {
    auto* control = dynamic_cast<fixtures::TTestControl*>(root->Components(i));
    if (!control) continue;
    if (control->OnClick()) control->OnClick()(control);
    int height = 0;
    if (control->OnMeasure()) control->OnMeasure()(control, i, height);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (fixtures::RegisterFixtureClasses(), true);
  (void)registered;
  fixtures::ResetJournal();
  fixtures::TTestRoot root(nullptr);
  try {
    ReadComponentText(&root, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Exception& e) {
    Require(!e.Message().empty());
    Require(root.ComponentCount() == 0);
    Require(!root.ComponentState().Contains(csLoading) &&
            !root.ComponentState().Contains(csReading));
    return 0;
  }
  Require(!root.ComponentState().Contains(csLoading));
  RunBoundEvents(&root);
  return 0;
}
