// A plain program for the screen-reader tests: a window "Reader subjects" holding a list box of a
// million rows ("Row 0" ... "Row 999999") and a window that draws three swatches itself and names
// them through WM_GETOBJECT, as a ported program that draws its own controls would. Pressing a
// swatch (its default action) writes "Pressed <name>" into the main window's caption.
#include <array>
#include <cstdio>
#include <string>

#include "win32/Win32.h"

namespace {

// The list is filled from this count and its storage is reserved from it. The longest text, "Row
// 999999", takes 11 bytes with its terminator, which fits the 12 bytes a row that main reserves
// and the 32-byte buffer it formats into.
constexpr int kRows = 1000000;
constexpr int kSwatchSize = 40;
constexpr std::array<const char*, 3> kSwatches = {"Red", "Green", "Blue"};
// Paired with kSwatches by index: painting takes the colour and SwatchObject the name from the
// same position, so both arrays must keep one order.
constexpr std::array<COLORREF, 3> kColours = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200)};

HWND mainWindow = nullptr;
HWND swatches = nullptr;

// One object answers for the whole group: CHILDID_SELF means the container and 1 to 3 its
// swatches, which have no objects of their own. It holds no state; its answers come from the
// constants and the two window handles.
class SwatchObject final : public IAccessible {
 public:
  HRESULT get_accChildCount(LONG* count) override {
    *count = static_cast<LONG>(kSwatches.size());
    return S_OK;
  }
  HRESULT get_accName(LONG child, std::string* name) override {
    if (child == CHILDID_SELF) {
      *name = "Swatches";
      return S_OK;
    }
    if (!Valid(child)) return E_INVALIDARG;
    *name = kSwatches[static_cast<std::size_t>(child - 1)];
    return S_OK;
  }
  HRESULT get_accDescription(LONG child, std::string* description) override {
    if (!Valid(child)) return DISP_E_MEMBERNOTFOUND;
    *description = std::string("A ") + kSwatches[static_cast<std::size_t>(child - 1)] + " square";
    return S_OK;
  }
  // The role is written even for a child that does not exist, so a caller has to look at the
  // result first.
  HRESULT get_accRole(LONG child, LONG* role) override {
    *role = child == CHILDID_SELF ? ROLE_SYSTEM_GROUPING : ROLE_SYSTEM_PUSHBUTTON;
    return child == CHILDID_SELF || Valid(child) ? S_OK : E_INVALIDARG;
  }
  HRESULT get_accState(LONG child, DWORD* state) override {
    if (!Valid(child)) return DISP_E_MEMBERNOTFOUND;
    *state = STATE_SYSTEM_FOCUSABLE;
    return S_OK;
  }
  HRESULT get_accDefaultAction(LONG child, std::string* action) override {
    if (!Valid(child)) return DISP_E_MEMBERNOTFOUND;
    *action = "Press";
    return S_OK;
  }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, LONG child) override {
    if (!Valid(child)) return DISP_E_MEMBERNOTFOUND;
    // Must follow the same 50-pixel step as the painting in SwatchProc: child 3 starts at (3 - 1)
    // * 50 = 100 in client coordinates, which are then turned into screen coordinates.
    POINT at{(child - 1) * (kSwatchSize + 10), 0};
    ClientToScreen(swatches, &at);
    *left = at.x;
    *top = at.y;
    *width = kSwatchSize;
    *height = kSwatchSize;
    return S_OK;
  }
  HRESULT accDoDefaultAction(LONG child) override {
    if (!Valid(child)) return E_INVALIDARG;
    const std::string caption =
        std::string("Pressed ") + kSwatches[static_cast<std::size_t>(child - 1)];
    SetWindowTextA(mainWindow, caption.c_str());
    return S_OK;
  }
  HRESULT accSelect(LONG, LONG) override { return DISP_E_MEMBERNOTFOUND; }

 private:
  // CHILDID_SELF is 0 and so is not valid here; methods that test nothing else refuse the
  // container itself. A valid child less one is the index into kSwatches.
  static bool Valid(LONG child) {
    return child >= 1 && child <= static_cast<LONG>(kSwatches.size());
  }
};

LRESULT CALLBACK SwatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Static because the object is still used after the message that handed it out has returned.
  static SwatchObject object;
  switch (msg) {
    case WM_GETOBJECT:
      // The cast compares the low 32 bits alone, so the negative OBJID_CLIENT matches whether or
      // not lParam arrives sign-extended.
      if (static_cast<LONG>(lParam) == OBJID_CLIENT) return LresultFromObject(wParam, &object);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        const int left = static_cast<int>(i) * (kSwatchSize + 10);
        const RECT r{left, 0, left + kSwatchSize, kSwatchSize};
        const HBRUSH brush = CreateSolidBrush(kColours[i]);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int main() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "ReaderSubjects";
  RegisterClassExA(&wc);
  wc.lpfnWndProc = SwatchProc;
  wc.lpszClassName = "Swatches";
  RegisterClassExA(&wc);

  mainWindow = CreateWindowExA(0, "ReaderSubjects", "Reader subjects", WS_OVERLAPPEDWINDOW, 40, 40,
                               400, 320, nullptr, nullptr, nullptr, nullptr);
  const HWND list =
      CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTBOXA, "",
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS, 10, 10, 200,
                      250, mainWindow, reinterpret_cast<HMENU>(1), nullptr, nullptr);
  swatches =
      CreateWindowExA(0, "Swatches", "", WS_CHILD | WS_VISIBLE, 230, 10, 3 * kSwatchSize + 20,
                      kSwatchSize, mainWindow, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  // Tested before the fill, so a failed start ends with 1 instead of sending a million messages to
  // no window.
  if (!mainWindow || !list || !swatches) {
    std::fprintf(stderr, "could not make the windows\n");
    return 1;
  }
  SendMessageA(list, LB_INITSTORAGE, kRows, kRows * 12);
  char text[32];
  // The list has no LBS_SORT, so each string is appended and row i reads "Row i".
  for (int i = 0; i < kRows; ++i) {
    std::snprintf(text, sizeof text, "Row %d", i);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // Shown only now, so that nothing is painted while the rows go in.
  ShowWindow(mainWindow, SW_SHOW);
  MSG msg{};
  // Stops at 0, which is WM_QUIT, and also at -1, which reports an error.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
