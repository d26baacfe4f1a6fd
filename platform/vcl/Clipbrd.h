// The Clipbrd unit of the class library: the clipboard as an object. Clipboard() is the running
// program's (one per desktop, made on first use); AsText reads and writes its text in the
// program's code page, which the window layer exchanges with the desktop's clipboard, so text
// copied here pastes in other programs and theirs reads here.
#pragma once

#include "vcl/Classes.h"
#include "win32/WinUser.h"

// Raised when the clipboard cannot be opened (another window has it open) or takes no data.
class EClipboardException : public Exception {
 public:
  using Exception::Exception;
};

class TClipboard : public TPersistent {
 public:
  TClipboard() = default;
  ~TClipboard() override;
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Open and Close nest: the clipboard stays open until the last Close, so several formats can
  // be set as one change. Open raises EClipboardException when it cannot open.
  void Open();
  void Close();
  // Empties the clipboard (opening it around the call when it is not open).
  void Clear();
  bool HasFormat(UINT Format) const;
  int FormatCount() const;
  UINT Formats(int Index) const;  // EListError when out of range

  // The text on the clipboard (CF_TEXT, synthesized from the Unicode text other programs put
  // there); empty when it holds none. Setting replaces everything on the clipboard.
  AnsiString AsText();
  void SetAsText(const AnsiString& Value);
  // Puts `Data` (its bytes, handed to the clipboard) in `Format` as one more format while open,
  // or as the only one otherwise.
  void SetBuffer(UINT Format, const void* Data, std::size_t Size);

 private:
  HWND Window();
  void Adding();

  HWND FWindow = nullptr;
  int FOpenRefCount = 0;
  bool FEmptied = false;
};

// The program's clipboard object.
TClipboard* Clipboard();
