/*
 * Runs a modal message box from measuring its text to returning the chosen button's id.
 * MessageBoxA builds a BoxState in its own frame, lays it out, creates the window with a pointer
 * to that state, and then asks the hook or pumps messages until an answer is recorded. The window
 * procedure finds the state through the window's first extra slot and records answers with Finish;
 * it does not destroy the box itself. That is left to the scope guard in MessageBoxA, which also
 * gives the owner back its enabled state and activation.
 */
#include "win32/controls/MessageBox.h"

#include <algorithm>

#include "base/ScopeExit.h"
#include "win32/Win32.h"
#include "win32/controls/ControlLook.h"
#include "win32/controls/Controls.h"
#include "win32/controls/MessageIcons.h"
#include "win32/user/Desktop.h"

namespace win32::controls {

namespace {

constexpr int kMargin = 16;
constexpr int kIconGap = 12;  // between the icon and the text
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kBandPadding = 11;  // around the buttons in the themed band
constexpr int kMinClientWidth = 160;
// Shared by measuring and painting: with different flags the lines could break elsewhere than in
// the rectangle laid out for them.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

struct ButtonSpec {
  int id;
  const char* label;
};

// The low four bits of the type choose the set, and unknown values get a lone OK. The list is
// never empty, which MessageBoxA relies on when it takes size() - 1.
std::vector<ButtonSpec> ButtonsFor(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

// What Escape and the close button answer: Cancel if there is one, OK if it is alone, else 0.
int EscapeAnswer(const std::vector<ButtonSpec>& buttons) {
  for (const ButtonSpec& b : buttons)
    if (b.id == IDCANCEL) return IDCANCEL;
  return buttons.size() == 1 && buttons[0].id == IDOK ? IDOK : 0;
}

// The hook belongs to the program, so a new desktop starts without one.
struct HookState : user::Desktop::Local {
  MessageBoxHook hook;
};

// Returns a copy, so a hook that installs another one while it runs does not destroy the function
// being executed.
MessageBoxHook CurrentHook() {
  user::Desktop* desktop = user::Desktop::Current();
  HookState* state = desktop ? desktop->FindLocalState<HookState>() : nullptr;
  return state ? state->hook : MessageBoxHook();
}

// The state of one running box; it lives in MessageBoxA's frame.
struct BoxState {
  MessageBoxRequest request;
  std::vector<ButtonSpec> buttons;
  int escapeAnswer = 0;
  int result = 0;
  bool done = false;
  // Its button rectangles run parallel to `buttons`: the same index is the same button.
  MessageBoxLayout layout;
  MessageIcon icon = MessageIcon::None;
  HFONT font = nullptr;
  bool themed = false;
};

// Null until WM_NCCREATE has stored the pointer and again after WM_NCDESTROY; the window class has
// to reserve room for a pointer at offset 0.
BoxState* StateOf(HWND hwnd) {
  return reinterpret_cast<BoxState*>(GetWindowLongPtrA(hwnd, 0));
}

// What a screen reader hears of a box (WM_GETOBJECT): an alert whose one child is its text, which
// the box paints rather than keeping in a window of its own.
class BoxObject final : public IAccessible {
 public:
  HWND box = nullptr;
  const BoxState* st = nullptr;

  HRESULT get_accChildCount(LONG* count) override {
    *count = 1;
    return S_OK;
  }
  HRESULT get_accName(LONG child, std::string* name) override {
    // The text is the name of child 1 but the description of the box itself, so each of the two
    // getters refuses the other's id.
    if (child != 1) return child == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    *name = st->request.text;
    return S_OK;
  }
  HRESULT get_accDescription(LONG child, std::string* description) override {
    if (child != CHILDID_SELF) return child == 1 ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    *description = st->request.text;
    return S_OK;
  }
  HRESULT get_accRole(LONG child, LONG* role) override {
    if (child != CHILDID_SELF && child != 1) return E_INVALIDARG;
    *role = child == 1 ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_ALERT;
    return S_OK;
  }
  HRESULT get_accState(LONG child, DWORD* state) override {
    if (child != CHILDID_SELF && child != 1) return E_INVALIDARG;
    *state = STATE_SYSTEM_READONLY;
    return S_OK;
  }
  HRESULT get_accDefaultAction(LONG, std::string*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, LONG child) override {
    if (child != 1) return DISP_E_MEMBERNOTFOUND;
    RECT text = st->layout.text;
    // Two points are mapped, the rectangle's opposite corners; the null target window means screen
    // coordinates.
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&text), 2);
    *left = text.left;
    *top = text.top;
    *width = text.right - text.left;
    *height = text.bottom - text.top;
    return S_OK;
  }
  HRESULT accDoDefaultAction(LONG) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accSelect(LONG, LONG) override { return DISP_E_MEMBERNOTFOUND; }
};

// The first answer wins and later ones are dropped. An answer of 0 means there is nothing to
// answer with, so Escape on a Yes/No box leaves it open.
void Finish(BoxState& st, int answer) {
  if (answer == 0 || st.done) return;
  st.result = answer;
  st.done = true;
}

void Paint(HWND hwnd, const BoxState& st) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  // Covers the whole client area because WM_ERASEBKGND paints nothing; the themed band then goes
  // over this fill.
  FillSolid(dc, client, GetSysColor(st.themed ? COLOR_WINDOW : COLOR_BTNFACE));
  if (st.themed) FillSolid(dc, st.layout.buttonBand, GetSysColor(COLOR_BTNFACE));
  DrawMessageIcon(dc, st.layout.icon, st.icon);
  const int saved = SaveDC(dc);
  SelectObject(dc, st.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(st.themed ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  RECT text = st.layout.text;
  DrawTextA(dc, st.request.text.c_str(), static_cast<int>(st.request.text.size()), &text,
            kTextFormat);
  RestoreDC(dc, saved);
  EndPaint(hwnd, &ps);
}

SIZE MeasureText(const std::string& text, HFONT font) {
  const HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  // The width is the limit for wrapping; DT_CALCRECT draws nothing and writes the extent of the
  // text back into rc.
  RECT rc{0, 0, kMessageTextWidth, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, kTextFormat | DT_CALCRECT);
  DeleteDC(dc);
  return {std::max<LONG>(rc.right - rc.left, 0), std::max<LONG>(rc.bottom - rc.top, 0)};
}

// Centred on the owner (or the screen), kept on the screen.
POINT PlaceBox(HWND owner, SIZE window) {
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT around{0, 0, screen.cx, screen.cy};
  if (owner) GetWindowRect(owner, &around);
  POINT at{(around.left + around.right - window.cx) / 2,
           (around.top + around.bottom - window.cy) / 2};
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
  // window larger than the screen thus starts at 0.
  at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(screen.cx - window.cx, 0));
  at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(screen.cy - window.cy, 0));
  return at;
}

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  user::Desktop* desktop = user::Desktop::CurrentOrStarted();
  if (!desktop) return {};
  MessageBoxHook& slot = desktop->LocalState<HookState>().hook;
  // Moved out before the slot is overwritten, so the caller can put the earlier hook back later.
  MessageBoxHook previous = std::move(slot);
  slot = std::move(hook);
  return previous;
}

// Works from sizes alone. Example, themed, with a 32 pixel icon, two buttons and a text of 100 x
// 13: the text starts at 60, 25; the buttons need 158, so the width is max(176, 190, 160) = 190.
// The content ends at 64, the band runs from there to 109, and the buttons start at 21 and 104,
// leaving 11 pixels on the right. In the classic look they start at 16 and the client is 99 high.
MessageBoxLayout LayoutMessageBox(SIZE textSize, bool hasIcon, int buttonCount, bool themed) {
  MessageBoxLayout l;
  const int textLeft = kMargin + (hasIcon ? kMessageIconSize + kIconGap : 0);
  const int contentHeight = std::max<int>(hasIcon ? kMessageIconSize : 0, textSize.cy);
  // A short text sits level with the middle of the icon.
  const int textTop =
      kMargin +
      (hasIcon && textSize.cy < kMessageIconSize ? (kMessageIconSize - textSize.cy) / 2 : 0);
  l.icon = {kMargin, kMargin};
  l.text = {textLeft, textTop, textLeft + textSize.cx, textTop + textSize.cy};
  // There is one gap fewer than there are buttons; the max keeps a count of 0 from giving a
  // negative width.
  const int buttonsWidth = buttonCount * kButtonWidth + std::max(buttonCount - 1, 0) * kButtonGap;
  const int width = std::max(
      {static_cast<int>(l.text.right) + kMargin, buttonsWidth + 2 * kMargin, kMinClientWidth});
  const int contentBottom = kMargin + contentHeight + kMargin;
  int buttonTop;
  int buttonLeft;
  if (themed) {
    l.buttonBand = {0, contentBottom, width, contentBottom + kButtonHeight + 2 * kBandPadding};
    buttonTop = contentBottom + kBandPadding;
    buttonLeft = width - kBandPadding - buttonsWidth;
    l.client = {width, l.buttonBand.bottom};
  } else {
    buttonTop = contentBottom;
    buttonLeft = (width - buttonsWidth) / 2;
    l.client = {width, buttonTop + kButtonHeight + kMargin - 4};
  }
  for (int i = 0; i < buttonCount; ++i) {
    const int left = buttonLeft + i * (kButtonWidth + kButtonGap);
    l.buttons.push_back({left, buttonTop, left + kButtonWidth, buttonTop + kButtonHeight});
  }
  return l;
}

LRESULT MessageBoxWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // Has to happen in this message, so that the later messages of creation already find the
    // state.
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(cs ? cs->lpCreateParams : nullptr));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  BoxState* st = StateOf(hwnd);
  if (!st) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Escape arrives as IDCANCEL whether or not there is a Cancel button.
      if (id == IDCANCEL) {
        // Uses escapeAnswer rather than the id itself, so a lone OK button gives IDOK and a box
        // without an answer for Escape stays open.
        Finish(*st, st->escapeAnswer);
      } else if (std::any_of(st->buttons.begin(), st->buttons.end(),
                             [id](const ButtonSpec& b) { return b.id == id; })) {
        Finish(*st, id);
      }
      return 0;
    }
    case WM_CLOSE:
      // Not passed on to DefWindowProcA, which would destroy the window even when there is no
      // answer to give.
      Finish(*st, st->escapeAnswer);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, since Paint fills it; this avoids a flash between the
      // two.
      return 1;
    case WM_PAINT:
      Paint(hwnd, *st);
      return 0;
    case WM_GETOBJECT:
      // The object id is a negative 32-bit number, so lParam is cut to LONG before comparing,
      // whether or not its upper half was sign-extended.
      if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
        static BoxObject object;  // read at once by who asked (win32/WinAccess.h)
        // One object serves every box, so both fields are set anew for each request.
        object.box = hwnd;
        object.st = st;
        return LresultFromObject(wParam, &object);
      }
      break;
    case WM_NCDESTROY:
      // Messages that still arrive afterwards go to DefWindowProcA instead of reaching for the
      // state.
      SetWindowLongPtrA(hwnd, 0, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace win32::controls

using namespace win32::controls;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (!win32::user::Desktop::Current()) return 0;
  RegisterControlClasses();
  BoxState st;
  st.themed = Themed();
  st.buttons = ButtonsFor(type);
  st.escapeAnswer = EscapeAnswer(st.buttons);
  st.icon = IconFor(type);
  st.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // A child window passed as owner stands for its top-level window, which is the one to disable; a
  // handle that is no longer a window counts as no owner.
  const HWND ownerTop = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
  // The window handle is filled in once the box exists, because the text must be measured before
  // there is a window.
  st.request =
      MessageBoxRequest{nullptr, ownerTop, text ? text : "", caption ? caption : "Error", type};
  st.layout = LayoutMessageBox(MeasureText(st.request.text, st.font), st.icon != MessageIcon::None,
                               static_cast<int>(st.buttons.size()), st.themed);

  constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
  RECT frame{0, 0, st.layout.client.cx, st.layout.client.cy};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const SIZE window{frame.right - frame.left, frame.bottom - frame.top};
  const POINT at = PlaceBox(ownerTop, window);

  // The owner is put back as it was, whatever way the box ends: enabled before the box goes, so
  // that activation can return to it.
  const bool reenable = ownerTop && IsWindowEnabled(ownerTop);
  HWND box = nullptr;
  // Runs on each return below, and captures `box` by reference because it is still null here. It
  // must be declared after `st`: locals are destroyed in reverse order, so the messages sent by
  // DestroyWindow still find a live state.
  const zest::ScopeExit restore([&] {
    if (reenable && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
    if (box && IsWindow(box)) DestroyWindow(box);
    if (ownerTop && IsWindow(ownerTop)) SetActiveWindow(ownerTop);
  });
  box = CreateWindowExA(kExStyle, "#32770", st.request.caption.c_str(), kStyle, at.x, at.y,
                        window.cx, window.cy, ownerTop, nullptr, nullptr, &st);
  if (!box) return 0;
  st.request.box = box;

  // Bits 8 to 11 hold the index, limited to the last button: 0x300 on a Yes/No box gives 3, cut to
  // 1, the No button.
  const std::size_t defaultIndex = std::min<std::size_t>((type >> 8) & 0xF, st.buttons.size() - 1);
  HWND defaultButton = nullptr;
  for (std::size_t i = 0; i < st.buttons.size(); ++i) {
    const RECT& r = st.layout.buttons[i];
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // The answer id travels as the child's control id, so a click comes back as WM_COMMAND with
    // that id in the low word.
    const HWND b = CreateWindowExA(0, WC_BUTTONA, st.buttons[i].label, style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, box,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(st.buttons[i].id)),
                                   nullptr, nullptr);
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(st.font), FALSE);
    if (i == defaultIndex) defaultButton = b;
  }
  if (reenable) EnableWindow(ownerTop, FALSE);
  ShowWindow(box, SW_SHOW);
  SetFocus(defaultButton);

  // A hook's answer is returned as it is, without being checked against the buttons. After 0 the
  // loop looks at the state first, so a box the hook has already answered or destroyed does not
  // wait for a message.
  if (const MessageBoxHook hook = CurrentHook()) {
    if (const int answer = hook(st.request)) return answer;
  }
  while (!st.done && IsWindow(box)) {
    MSG msg;
    // No window filter: the thread's other windows keep getting their messages while the box is
    // up.
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // GetMessageA has already taken WM_QUIT off the queue; without posting it again the caller's
      // loop would keep running.
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the caller's own loop
      return st.escapeAnswer;
    }
    // Handles Tab, Enter and Escape for the buttons; only messages it does not take are dispatched
    // here.
    if (!IsDialogMessageA(box, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // Without a recorded answer, as when the box was destroyed from elsewhere or GetMessageA failed,
  // the result is what Escape would give, possibly 0.
  return st.done ? st.result : st.escapeAnswer;
}
