// The entry point of a program that defines WinMain instead of main, as a program written for
// the platform we mirror may. Both are weak: a program's own main takes precedence, and a
// program with neither fails to start with a message rather than to link.
#include <cstdio>
#include <string>

#include "win32/Win32.h"

__attribute__((weak)) int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                  int showCommand);

__attribute__((weak)) int main(int argc, char** argv) {
  if (!WinMain) {
    std::fputs("The program defines neither main nor WinMain.\n", stderr);
    return 1;
  }
  // The command line without the program's name, as WinMain receives it.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
