// The scripts demonstration (app/ScriptsForm.h) as a program: a real window when there is a
// display (ZEST_HEADLESS=1: none). tools/scripts_snapshot draws it without one.
#include "app/ScriptsForm.h"

namespace {

TForm* ScriptsForm = nullptr;

int DemoMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application->Initialize();
    Application->CreateForm(ScriptsForm);
    BuildScriptsDemo(ScriptsForm);
    Application->Run();
  } catch (Exception& e) {
    Application->ShowException(&e);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return RunWinMain(DemoMain, argc, argv);
}
