// Code pages: the program's 8-bit code page (GetACP) and conversions between 8-bit text and
// UTF-16. Every ...A function reads and writes text in the program's code page.
#pragma once

#include "win32/WinDef.h"

using WCHAR = char16_t;  // a UTF-16 code unit, as on Windows
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPCWCH = const WCHAR*;
using LPCCH = const CHAR*;
using LPBOOL = BOOL*;

constexpr UINT CP_ACP = 0, CP_OEMCP = 1, CP_MACCP = 2, CP_THREAD_ACP = 3, CP_SYMBOL = 42,
               CP_UTF8 = 65001;

// MultiByteToWideChar / WideCharToMultiByte flags.
constexpr DWORD MB_PRECOMPOSED = 0x1, MB_ERR_INVALID_CHARS = 0x8, WC_NO_BEST_FIT_CHARS = 0x400,
                WC_ERR_INVALID_CHARS = 0x80;

// The program's code page: what its manifest's activeCodePage element asks for ("UTF-8", a code
// page number or a locale name), else the code page of the user's locale (LC_ALL, LC_CTYPE,
// LANG: a UTF-8 locale gives 65001, another the ANSI page of its language), else 1252. The
// environment variable ZEST_CODEPAGE (a number) outranks both. Pages the platform has no table
// for (the double-byte ones among them) are answered as 1252.
UINT GetACP();
UINT GetOEMCP();  // 437

// As documented: a count of -1 takes the text up to and including its NUL; an output size of 0
// asks for the size needed. Malformed UTF-8 becomes U+FFFD, one per byte (or fails with
// ERROR_NO_UNICODE_TRANSLATION under MB_ERR_INVALID_CHARS); a character the 8-bit page lacks
// becomes the default character '?' and sets *usedDefaultChar. No best-fit mapping is made.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int count, LPWSTR wide,
                        int wideCount);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideCount, LPSTR text,
                        int count, LPCCH defaultChar, LPBOOL usedDefaultChar);

// Steps over one character of text in the program's code page: a whole UTF-8 sequence under
// 65001. CharNextA stops at the NUL; CharPrevA stops at `start`.
LPSTR CharNextA(LPCSTR at);
LPSTR CharPrevA(LPCSTR start, LPCSTR at);
#define CharNext CharNextA
#define CharPrev CharPrevA
