// Starts the demonstration without a display, optionally clicks one of its rows, and writes the
// main window, frame included, as a PNG file. ZEST_DPI (or GDK_SCALE) gives the screen's
// density, as for the program itself.
//
//   demo_snapshot OUT.png [ROW]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Unit1.h"
#include "host/DefaultHost.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/HeadlessInput.h"
#include "win32/user/Input.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUT.png [ROW]\n", argv[0]);
    return 2;
  }
  int status = 0;
  {
    const int density = win32::HeadlessScreenDensity();
    win32::headless::HeadlessDesktop desktop(win32::HeadlessScreenSize(density), density);
    try {
      Application->Initialize();
      Application->CreateForm(Form1);
      Form1->Show();
      win32::user::RunUntilIdle();
      if (argc == 3) {
        TZestListBox* list = Form1->ZestListBox1;
        const int row = std::atoi(argv[2]);
        RECT r{};
        if (SendMessageA(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
          std::fprintf(stderr, "demo_snapshot: there is no row %d\n", row);
          status = 2;
        } else {
          win32::headless::ClickAt(list->Handle(),
                                   {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
          win32::user::RunUntilIdle();
        }
      }
      std::string error;
      if (status == 0 && !desktop.Host().SavePng(Form1->Handle(), argv[1], &error)) {
        std::fprintf(stderr, "demo_snapshot: %s\n", error.c_str());
        status = 1;
      }
    } catch (Exception& e) {
      std::fprintf(stderr, "demo_snapshot: %s\n", e.Message().c_str());
      status = 1;
    }
    DoneApplication();
  }
  return status;
}
