// A small program on the Win32-shaped layer alone: one top-level window with a list box of 30
// strings, a check box and a drop-down list, run by an ordinary message loop. It shows a real
// window where there is a display; tests/host/real_window_test.sh drives it with real input.
//
// The check box enables the list box, the drop-down list chooses its row height, and the line
// under them names the selected string.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "host/DefaultHost.h"
#include "win32/Win32.h"
#include "win32/controls/Controls.h"
#include "win32/user/Desktop.h"

namespace {

// Runs one window whose child controls hold the program's state. main sets up the desktop and
// control classes, then passes a Demo from its own stack through CreateWindowExA, and MainProc
// stores that pointer in the window's user data for later messages to fetch. Notifications from
// the children come back as WM_COMMAND, and OnCommand turns them into messages to the list or a
// repaint. The status text is not kept anywhere: it is read from the list at each paint, so a
// selection change only has to invalidate its rectangle.
constexpr char kTitle[] = "Zest list box demo";
constexpr char kClassName[] = "ZestListBoxDemo";
constexpr int kListId = 101, kEnabledId = 102, kRowsId = 103;

struct RowSize {
  const char* name;
  int height;
};
// The position here is also the index in the drop-down list, which is filled in this order and
// unsorted: choice 1 gives rows 20 pixels high.
constexpr RowSize kRowSizes[] = {{"Small rows", 16}, {"Medium rows", 20}, {"Large rows", 26}};

// Client-area layout of the main window. tests/host/real_window_test.sh clicks into the list at
// (150, 50) and on the drop-down list at (300, 50).
constexpr RECT kListRect{8, 8, 208, 272};
constexpr int kOptionsLeft = 224, kOptionsWidth = 200;
constexpr RECT kStatusRect{kOptionsLeft, 76, kOptionsLeft + kOptionsWidth, 96};

// Lives in main until the message loop ends. main deletes the font and the icon; the three
// controls are child windows and go with their parent.
struct Demo {
  HFONT font = nullptr;
  HICON icon = nullptr;
  HWND list = nullptr;
  HWND enabled = nullptr;
  HWND rows = nullptr;
};

// Gives null for messages that arrive before WM_CREATE has stored the pointer, so MainProc tests
// the result.
Demo* DemoOf(HWND hwnd) {
  return reinterpret_cast<Demo*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

HWND MakeChild(HWND parent, DWORD exStyle, LPCSTR cls, LPCSTR text, DWORD style, const RECT& r,
               int id) {
  // The rectangle's edges become a size here, so kListRect gives 200 × 264. For a child window the
  // menu argument carries the control's id, which WM_COMMAND later returns in its low word.
  return CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r.left,
                         r.top, r.right - r.left, r.bottom - r.top, parent,
                         reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
}

void CreateControls(HWND hwnd, Demo& demo) {
  demo.list = MakeChild(hwnd, WS_EX_CLIENTEDGE, WC_LISTBOXA, "",
                        WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kListRect, kListId);
  demo.enabled = MakeChild(hwnd, 0, WC_BUTTONA, "List &enabled", BS_AUTOCHECKBOX,
                           RECT{kOptionsLeft, 8, kOptionsLeft + kOptionsWidth, 28}, kEnabledId);
  // A drop-down list's height includes its list: here room for all three choices.
  demo.rows = MakeChild(hwnd, 0, WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL,
                        RECT{kOptionsLeft, 40, kOptionsLeft + 150, 160}, kRowsId);
  // WM_SETFONT does not hand over ownership, so the font must outlive the controls' use of it.
  for (HWND child : {demo.list, demo.enabled, demo.rows})
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(demo.font), FALSE);

  for (int i = 1; i <= 30; ++i) {
    const std::string text = "Item " + std::to_string(i);
    SendMessageA(demo.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageA(demo.list, LB_SETITEMHEIGHT, 0, kRowSizes[0].height);
  // Setting a check or a selection by message sends no notification, so OnCommand does not run
  // here and the starting row height has to be set directly.
  SendMessageA(demo.enabled, BM_SETCHECK, BST_CHECKED, 0);
  for (const RowSize& size : kRowSizes)
    SendMessageA(demo.rows, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size.name));
  SendMessageA(demo.rows, CB_SETCURSEL, 0, 0);
}

std::string StatusText(const Demo& demo) {
  const LRESULT index = SendMessageA(demo.list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return "Nothing selected";
  // LB_GETTEXTLEN leaves out the terminating null, hence the extra one: "Item 7" needs 7 bytes.
  std::vector<char> text(
      static_cast<std::size_t>(SendMessageA(demo.list, LB_GETTEXTLEN, index, 0)) + 1);
  SendMessageA(demo.list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return std::string("Selected: ") + text.data();
}

void PaintStatus(HWND hwnd, const Demo& demo) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  HGDIOBJ oldFont = SelectObject(dc, demo.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const std::string status = StatusText(demo);
  RECT r = kStatusRect;
  DrawTextA(dc, status.c_str(), static_cast<int>(status.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The font must not stay selected in the DC, since main deletes it later.
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

void OnCommand(HWND hwnd, Demo& demo, int id, WORD code) {
  if (id == kListId && code == LBN_SELCHANGE) {
    // TRUE erases the old text first; PaintStatus draws with a transparent background, so the new
    // string would otherwise overlap the old one.
    InvalidateRect(hwnd, &kStatusRect, TRUE);
  } else if (id == kEnabledId && code == BN_CLICKED) {
    // An automatic check box has already toggled when BN_CLICKED arrives, so this reads the new
    // state.
    EnableWindow(demo.list, SendMessageA(demo.enabled, BM_GETCHECK, 0, 0) == BST_CHECKED);
  } else if (id == kRowsId && code == CBN_SELCHANGE) {
    const LRESULT choice = SendMessageA(demo.rows, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is chosen, which must not index the table.
    if (choice < 0 || choice >= static_cast<LRESULT>(std::size(kRowSizes))) return;
    SendMessageA(demo.list, LB_SETITEMHEIGHT, 0, kRowSizes[choice].height);
    InvalidateRect(demo.list, nullptr, TRUE);
  }
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Demo* demo = DemoOf(hwnd);
  switch (msg) {
    case WM_CREATE: {
      demo = static_cast<Demo*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      // Stored before the controls are made, so messages reaching the window during their creation
      // already find the Demo, though its handles may still be null.
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(demo));
      CreateControls(hwnd, *demo);
      return 0;
    }
    case WM_SETFOCUS:
      if (demo && demo->list) SetFocus(demo->list);
      return 0;
    case WM_COMMAND:
      if (demo) OnCommand(hwnd, *demo, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_PAINT:
      if (demo) {
        PaintStatus(hwnd, *demo);
        return 0;
      }
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A 16 × 16 program icon: an opaque blue square crossed by a white line.
HICON MakeIcon() {
  constexpr int kSize = 16;
  std::vector<std::uint32_t> color(kSize * kSize, 0xFF0078D7), mask(kSize * kSize, 0);
  // The line is in row 7, columns 3 to 12, which are elements 115 to 124.
  for (int x = 3; x < kSize - 3; ++x) color[7 * kSize + x] = 0xFFFFFFFF;
  HBITMAP colorBitmap = CreateBitmap(kSize, kSize, 1, 32, color.data());
  HBITMAP maskBitmap = CreateBitmap(kSize, kSize, 1, 32, mask.data());
  ICONINFO info{TRUE, 0, 0, maskBitmap, colorBitmap};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they can be deleted here.
  DeleteObject(colorBitmap);
  DeleteObject(maskBitmap);
  return icon;
}

}  // namespace

int main() {
  win32::user::Desktop desktop(win32::MakeDefaultHost());
  win32::controls::RegisterControlClasses();

  Demo demo;
  demo.font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                          "MS Sans Serif");
  demo.icon = MakeIcon();

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.hIcon = demo.icon;
  wc.hIconSm = demo.icon;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class background may be a system colour index plus one instead of a brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kClassName;
  if (!RegisterClassExA(&wc)) {
    std::fprintf(stderr, "listbox_demo: cannot register the window class\n");
    return 1;
  }
  // This is the client size the layout constants assume; the adjusted frame can have negative left
  // and top, so the size is taken as differences.
  RECT frame{0, 0, 440, 280};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND main = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100,
                              100, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                              nullptr, nullptr, &demo);
  if (!main) {
    std::fprintf(stderr, "listbox_demo: cannot create the main window\n");
    return 1;
  }
  ShowWindow(main, SW_SHOW);
  UpdateWindow(main);

  MSG msg{};
  BOOL got;
  // GetMessageA returns 0 for WM_QUIT and -1 on failure, so a plain nonzero test would keep
  // looping on an error.
  while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
    // Handles Tab and the Alt+E mnemonic between the controls; a message it has processed must not
    // be dispatched again.
    if (IsDialogMessageA(main, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DeleteObject(demo.font);
  DestroyIcon(demo.icon);
  return got < 0 ? 1 : static_cast<int>(msg.wParam);
}
