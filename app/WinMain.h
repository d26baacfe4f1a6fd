// The demonstration's entry point, called from main through RunWinMain.
#pragma once

#include <win32/Win32.h>

int WinMain(HINSTANCE Instance, HINSTANCE PrevInstance, LPSTR CmdLine, int CmdShow);
