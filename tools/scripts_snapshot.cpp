// Draws the scripts demonstration (app/ScriptsForm.h) without a display and writes its window,
// frame included, as a PNG file: how the README's picture is made. Its manifest makes the code
// page UTF-8, as the program's does. ZEST_DPI (or GDK_SCALE) gives the screen's density.
//
//   scripts_snapshot OUT.png
#include <cstdio>
#include <string>

#include "app/ScriptsForm.h"
#include "host/DefaultHost.h"
#include "host/headless/HeadlessHost.h"
#include "win32/user/Input.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  int status = 0;
  {
    const int density = win32::HeadlessScreenDensity();
    win32::headless::HeadlessDesktop desktop(win32::HeadlessScreenSize(density), density);
    TForm* form = nullptr;
    try {
      Application->Initialize();
      Application->CreateForm(form);
      BuildScriptsDemo(form);
      form->Show();
      win32::user::RunUntilIdle();
      std::string error;
      if (!desktop.Host().SavePng(form->Handle(), argv[1], &error)) {
        std::fprintf(stderr, "scripts_snapshot: %s\n", error.c_str());
        status = 1;
      }
    } catch (Exception& e) {
      std::fprintf(stderr, "scripts_snapshot: %s\n", e.Message().c_str());
      status = 1;
    }
    DoneApplication();
  }
  return status;
}
