#include "app/WinMain.h"

#include "app/Unit1.h"

// An error that stops start-up is shown, and the program then reports the failure with exit
// code 1; after a normal close it returns 0.
int WinMain(HINSTANCE /*Instance*/, HINSTANCE /*PrevInstance*/, LPSTR /*CmdLine*/,
            int /*CmdShow*/) {
  InitializeZestListBoxUnit();  // the units this program uses beyond the class library
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (Exception& exception) {
    Application->ShowException(&exception);
    return 1;
  } catch (...) {
    Exception wrapped(DescribeException(std::current_exception()));
    Application->ShowException(&wrapped);
    return 1;
  }
  return 0;
}
