/*
 * Hands WinMain to RunWinMain and returns its result as exit code.
 */
#include <vcl/Forms.h>

#include "app/WinMain.h"

int main(int argc, char** argv) {
  return RunWinMain(WinMain, argc, argv);
}
