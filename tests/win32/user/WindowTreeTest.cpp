// Creating and destroying windows: message order, the tree, classes, window longs and text.
#include <cstring>

#include "UserTestSupport.h"
#include "win32/text/ProgramCodePage.h"
#include "win32/user/WindowClass.h"

using usertest::UserTest;
using Seq = std::vector<std::string>;

// Geometry goes in as a rectangle and comes back in the messages as size and position, so the log
// shows both the order and the converted values.
TEST_F(UserTest, ChildCreationSendsCreateMessagesThenSizeAndMove) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  ClearLog();
  const HWND child = CreateChild(top, {10, 20, 110, 70});
  ASSERT_TRUE(child);
  EXPECT_EQ(Names(child), (Seq{"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE"}));
  const auto size = Of(child, WM_SIZE);
  // The count is asserted before the entry is read, because indexing an empty vector would be
  // undefined.
  ASSERT_EQ(size.size(), 1u);
  // WM_SIZE packs the client width in the low word and the height in the high word: 110 - 10 = 100
  // and 70 - 20 = 50.
  EXPECT_EQ(size[0].lParam, MAKELPARAM(100, 50));
  EXPECT_EQ(Of(child, WM_MOVE)[0].lParam, MAKELPARAM(10, 20));
  // A wParam of FALSE means lParam points to a single RECT; TRUE would mean an NCCALCSIZE_PARAMS
  // structure.
  EXPECT_EQ(Of(child, WM_NCCALCSIZE)[0].wParam, static_cast<WPARAM>(FALSE));
}

// The window is activated, focused and erased inside the creation call, and WM_SIZE and WM_MOVE
// come last, so a procedure must cope with focus and erase messages before it has been told its
// size.
TEST_F(UserTest, VisibleTopLevelCreationShowsActivatesAndErasesBeforeReportingSize) {
  const HWND top = CreateTop();
  EXPECT_EQ(Names(top),
            (Seq{"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SHOWWINDOW",
                 "WM_WINDOWPOSCHANGING", "WM_NCACTIVATE", "WM_ACTIVATE", "WM_SETFOCUS",
                 "WM_NCPAINT", "WM_ERASEBKGND", "WM_WINDOWPOSCHANGED", "WM_SIZE", "WM_MOVE"}));
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(UserTest, CreateStructCarriesTheArguments) {
  int param = 0;
  CREATESTRUCTA seen{};
  // The structure is copied out during WM_CREATE because the message's pointer is not meant to be
  // used after the procedure returns. Returning nullopt leaves the message to its usual handling,
  // so creation goes on.
  hook = [&](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_CREATE) seen = *reinterpret_cast<CREATESTRUCTA*>(lp);
    return std::nullopt;
  };
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  // With WS_CHILD the menu argument is the child's identifier, not a menu; the 7 given here is
  // what GetDlgCtrlID and GetDlgItem are asked about below.
  const HWND child = CreateWindowExA(WS_EX_CLIENTEDGE, "Recorder", "hello", WS_CHILD, 1, 2, 30, 40,
                                     top, reinterpret_cast<HMENU>(7), nullptr, &param);
  ASSERT_TRUE(child);
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.hwndParent, top);
  EXPECT_EQ(seen.x, 1);
  EXPECT_EQ(seen.cx, 30);
  EXPECT_EQ(seen.cy, 40);
  EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
  EXPECT_STREQ(seen.lpszName, "hello");
  char text[16];
  EXPECT_EQ(GetWindowTextA(child, text, sizeof text), 5);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  EXPECT_EQ(GetDlgItem(top, 7), child);
}

// GetDlgItem answers the first child in z-order with the identifier, after every change that can
// alter it: a new child, an identifier written, a child moved in z-order, taken away or destroyed.
TEST_F(UserTest, DialogItemFollowsTheChildrenAndTheirIdentifiers) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  const HWND other = CreateTop(WS_OVERLAPPEDWINDOW);
  // The identifier is widened to pointer size first, since casting an int straight to a handle
  // would convert between types of different sizes on a 64-bit build.
  auto child = [&](int id) {
    return CreateWindowExA(0, "Recorder", "", WS_CHILD, 0, 0, 10, 10, top,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  };
  const HWND a = child(5);
  EXPECT_EQ(GetDlgItem(top, 5), a);
  EXPECT_EQ(GetDlgItem(top, 6), nullptr);
  const HWND b = child(6);
  EXPECT_EQ(GetDlgItem(top, 6), b);
  // Writing GWLP_ID must affect lookups at once: b stops answering to 6 and becomes a second 5
  // behind a.
  SetWindowLongPtrA(b, GWLP_ID, 5);
  EXPECT_EQ(GetDlgItem(top, 5), a);  // both are 5: the first in z-order
  EXPECT_EQ(GetDlgItem(top, 6), nullptr);
  // Raising b swaps which of the two children numbered 5 comes first, so the answer changes
  // although no identifier did.
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetDlgItem(top, 5), b);
  // Moving b away has to update both parents: top falls back to a, and other starts to find b.
  SetParent(b, other);
  EXPECT_EQ(GetDlgItem(top, 5), a);
  EXPECT_EQ(GetDlgItem(other, 5), b);
  DestroyWindow(a);
  EXPECT_EQ(GetDlgItem(top, 5), nullptr);
  // By now a is destroyed and top has no 5, so finding b again shows that a child regained through
  // SetParent is looked up like a new one.
  SetParent(b, top);
  EXPECT_EQ(GetDlgItem(top, 5), b);
  EXPECT_EQ(GetDlgItem(other, 5), nullptr);
}

// The window's procedure refusing its creation: the window goes, and the last error is the code
// the procedure set or, when it set none, ERROR_CANCELLED.
TEST_F(UserTest, CreationFailuresDestroyTheWindow) {
  // A procedureCode of 0 means the procedure sets no error of its own, which is when
  // ERROR_CANCELLED is expected.
  struct Case {
    UINT refuse;
    LRESULT answer;
    DWORD procedureCode;
    Seq expected;
    DWORD lastError;
  };
  // The refused message decides the cleanup. After a FALSE from WM_NCCREATE the window gets
  // WM_NCDESTROY without WM_DESTROY; after -1 from WM_CREATE it gets both.
  const Case cases[] = {
      {WM_NCCREATE, FALSE, 0, {"WM_NCCREATE", "WM_NCDESTROY"}, ERROR_CANCELLED},
      {WM_CREATE,
       -1,
       0,
       {"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_DESTROY", "WM_NCDESTROY"},
       ERROR_CANCELLED},
      {WM_CREATE,
       -1,
       ERROR_NOT_ENOUGH_MEMORY,
       {"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_DESTROY", "WM_NCDESTROY"},
       ERROR_NOT_ENOUGH_MEMORY},
  };
  // The parent is made before the hook is installed, otherwise the hook would refuse the parent's
  // creation as well.
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  for (const Case& c : cases) {
    ClearLog();
    SetLastError(ERROR_INVALID_PARAMETER);  // left over from an earlier call: not the reason
    hook = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (msg != c.refuse) return std::nullopt;
      if (c.procedureCode) SetLastError(c.procedureCode);
      return c.answer;
    };
    EXPECT_EQ(CreateChild(top, {0, 0, 10, 10}), nullptr) << usertest::MessageName(c.refuse);
    EXPECT_EQ(GetLastError(), c.lastError) << usertest::MessageName(c.refuse);
    // The failed call returns no handle to filter the log by, so the names are taken without
    // naming a window.
    EXPECT_EQ(Names(), c.expected);
    // The refused child must also be unlinked from its parent, or the next case would start with a
    // leftover in the tree.
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
  }
}

TEST_F(UserTest, DestroyOrderIsParentFirstThenChildrenFirst) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  const HWND a = CreateChild(top, {0, 0, 50, 50});
  const HWND a1 = CreateChild(a, {0, 0, 10, 10});
  const HWND b = CreateChild(top, {60, 0, 90, 50});
  ClearLog();
  // Handles are recorded along with messages because the order across several windows is what
  // matters here.
  std::vector<std::pair<HWND, UINT>> order;
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_DESTROY || msg == WM_NCDESTROY) order.emplace_back(h, msg);
    return std::nullopt;
  };
  ASSERT_TRUE(DestroyWindow(top));
  // WM_DESTROY walks down the tree, each parent before its children: top, a, a1, b. WM_NCDESTROY
  // then comes back up, children before parents: a1, a, b, top. A parent can thus still reach its
  // children in WM_DESTROY, but not in WM_NCDESTROY.
  const std::vector<std::pair<HWND, UINT>> expected = {
      {top, WM_DESTROY},  {a, WM_DESTROY},   {a1, WM_DESTROY},  {b, WM_DESTROY},
      {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND h : {top, a, a1, b}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(UserTest, ChildrenKeepCreationOrderAndSetWindowPosReordersThem) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  const HWND a = CreateChild(top, {0, 0, 10, 10});
  const HWND b = CreateChild(top, {0, 0, 10, 10});
  const HWND c = CreateChild(top, {0, 0, 10, 10});
  // Walks from the first child through GW_HWNDNEXT, which gives the siblings from the top of the
  // z-order to the bottom.
  auto order = [&] {
    std::vector<HWND> v;
    for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
    return v;
  };
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
  // A window given as the second argument is the one to be placed behind, so c goes directly after
  // a: {c, a, b} becomes {a, c, b}.
  SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
  SetWindowPos(a, top, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // not a sibling: no change
  EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
}

TEST_F(UserTest, ParentsOwnersAndAncestors) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  const HWND child = CreateChild(top, {0, 0, 10, 10});
  const HWND grandchild = CreateChild(child, {0, 0, 5, 5});
  const HWND popup = Create(grandchild, WS_POPUP, {0, 0, 20, 20});  // owner: the root of grandchild
  const HWND owned = Create(top, WS_OVERLAPPED, {0, 0, 20, 20});
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_EQ(GetParent(popup), top);  // documented: a popup's GetParent is its owner
  // The owned window lacks WS_POPUP, so GetParent answers null although it has an owner; GW_OWNER
  // is the way to ask for it.
  EXPECT_EQ(GetParent(owned), nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(grandchild, GA_PARENT), child);
  // GA_ROOTOWNER follows owner links as well as parent links, which leads from the popup to top.
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
  EXPECT_TRUE(IsChild(top, grandchild));
  EXPECT_FALSE(IsChild(grandchild, top));
  // Ownership is not parentage: top owns the popup, yet the popup is not among its descendants.
  EXPECT_FALSE(IsChild(top, popup));
  // Destroying the owner takes the owned windows first.
  ASSERT_TRUE(DestroyWindow(top));
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(UserTest, SetParentMovesAChildBetweenParents) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  const HWND a = CreateChild(top, {0, 0, 50, 50});
  const HWND b = CreateChild(top, {60, 0, 110, 50});
  const HWND x = CreateChild(a, {0, 0, 5, 5});
  // SetParent returns the previous parent, so a is the sign of success and null means refusal.
  EXPECT_EQ(SetParent(x, b), a);
  EXPECT_EQ(GetParent(x), b);
  EXPECT_EQ(GetWindow(a, GW_CHILD), nullptr);
  // x is a child of b since the move above, so putting b under x would close a loop in the tree.
  EXPECT_EQ(SetParent(b, x), nullptr) << "a window cannot go below itself";
  EXPECT_EQ(SetParent(b, b), nullptr);
  EXPECT_EQ(SetParent(top, a), nullptr) << "a top-level window is no child";
}

TEST_F(UserTest, WindowLongsAndExtraBytes) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  // The setter returns the value it replaces, which is 0 for a slot not yet written.
  EXPECT_EQ(SetWindowLongPtrA(top, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(top, GWLP_USERDATA), 1234);
  // Non-negative indexes are byte offsets into the extra bytes. A pointer-sized value of 8 bytes
  // at offset 8 fills bytes 8 to 15, the last place where one fits in 16.
  EXPECT_EQ(SetWindowLongPtrA(top, 8, 99), 0);
  EXPECT_EQ(GetWindowLongPtrA(top, 8), 99);
  // At offset 9 the value would need bytes 9 to 16, one past the end, so the write is refused with
  // 0.
  EXPECT_EQ(SetWindowLongPtrA(top, 9, 1), 0) << "past the 16 extra bytes";
  EXPECT_EQ(GetWindowLongPtrA(top, -100), 0);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(top, GWL_STYLE));
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));

  // Subclassing: the new procedure sees messages and hands the rest on.
  static WNDPROC original;
  // A lambda converts to a WNDPROC only if it captures nothing, so the state it uses has to be
  // static. The counter is reset below because statics outlive one run of the test.
  static int seen;
  seen = 0;
  // The old procedure must be read before it is replaced, or the lambda would have nothing to pass
  // messages on to.
  original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(top, GWLP_WNDPROC));
  auto sub = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER) ++seen;
    return CallWindowProcA(original, h, m, w, l);
  };
  // The unary plus turns the lambda into a plain function pointer, which reinterpret_cast can then
  // convert to an integer.
  SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+sub));
  ClearLog();
  SendMessageA(top, WM_USER, 0, 0);
  EXPECT_EQ(seen, 1);
  // The recorder still logs WM_USER, which shows that CallWindowProcA reached the original
  // procedure.
  EXPECT_EQ(Names(top), (Seq{"WM_USER"}));
}

TEST_F(UserTest, WindowTextGoesThroughMessages) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  ClearLog();
  EXPECT_TRUE(SetWindowTextA(top, "Caption"));
  EXPECT_EQ(GetWindowTextLengthA(top), 7);
  char small[4];
  // Four bytes hold three characters and the terminating NUL; the result counts the characters
  // without the NUL.
  EXPECT_EQ(GetWindowTextA(top, small, sizeof small), 3);
  EXPECT_STREQ(small, "Cap");
  // The three entries match the three calls above in order. 0x000E is the value of
  // WM_GETTEXTLENGTH, which the log shows as a number.
  EXPECT_EQ(Names(top, {}), (Seq{"WM_SETTEXT", "0x000E", "WM_GETTEXT"}));
  ASSERT_NE(Host().View(top), nullptr);
  EXPECT_EQ(Host().View(top)->title, "Caption");
}

// A buffer too small for the text takes the whole characters that fit, in bytes, as counted by
// WM_GETTEXTLENGTH: under UTF-8 a character is never cut in half.
TEST_F(UserTest, WindowTextIsCutBetweenCharacters) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  // The literal is split before the b because a hex escape takes as many hex digits as follow it,
  // and b is one: \x80b would be read as a single escape.
  constexpr char kText[] =
      "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
      "b";  // a e-acute euro emoji b
  ASSERT_TRUE(SetWindowTextA(top, kText));
  // The length is in bytes: 1 + 2 + 3 + 4 + 1 = 11.
  EXPECT_EQ(GetWindowTextLengthA(top), 11);
  // Bytes kept for each buffer size (the NUL takes one).
  const int under1252[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11};
  // In UTF-8 the cut falls back to the last whole character. A buffer of 6 leaves 5 bytes, but the
  // euro sign ends at byte 6, so 3 are kept; a buffer of 10 leaves 9, but the emoji ends at byte
  // 10, so 6 are kept.
  const int underUtf8[] = {0, 0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11, 11};
  for (const UINT page : {1252u, 65001u}) {
    const win32::text::ScopedProgramCodePage pinned(page);
    // Both tables have 14 entries, one for each size from 0 to 13; changing the range means
    // changing them too.
    for (int size = 0; size <= 13; ++size) {
      char buffer[16];
      std::memset(buffer, 'x', sizeof buffer);
      const int kept = page == 1252 ? under1252[size] : underUtf8[size];
      EXPECT_EQ(GetWindowTextA(top, buffer, size), kept) << page << " size " << size;
      // With size 0 not even a NUL is written, so the buffer is still all x and must not be read
      // as a string.
      if (size > 0) {
        EXPECT_EQ(std::string(buffer), std::string(kText, kept)) << page << " size " << size;
      }
      EXPECT_EQ(buffer[size], 'x') << "nothing written past the buffer";
    }
  }
}

TEST_F(UserTest, ClassesAreRegisteredOnceAndKeptWhileUsed) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "recorder";  // names compare without case
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  wc.lpszClassName = "Plain";
  const ATOM atom = RegisterClassExA(&wc);
  ASSERT_NE(atom, 0);
  // An atom can stand in for the class name: its small integer value is passed where the name
  // pointer would be.
  const HWND w = CreateWindowExA(0, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(atom)), "",
                                 WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  char name[16];
  EXPECT_EQ(GetClassNameA(w, name, sizeof name), 5);
  EXPECT_STREQ(name, "Plain");
  EXPECT_FALSE(UnregisterClassA("Plain", nullptr)) << "a window of the class exists";
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(w);
  // Unregistering works once the last window of the class is gone, and it ignores case as
  // registering does.
  EXPECT_TRUE(UnregisterClassA("PLAIN", nullptr));
  EXPECT_FALSE(UnregisterClassA("PLAIN", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
  EXPECT_EQ(
      CreateWindowExA(0, "Plain", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

// A window without icons of its own shows its class's: the small one, else the large one.
TEST_F(UserTest, HostShowsTheWindowsIconOrElseTheClasssIcon) {
  // CreateIconIndirect makes its own copies of the bitmaps, so both sources can be deleted before
  // the icon is returned.
  const auto makeIcon = [] {
    const HBITMAP color = CreateBitmap(16, 16, 1, 32, nullptr);
    const HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    const HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
  };
  const HICON classBig = makeIcon(), classSmall = makeIcon(), own = makeIcon();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "WithIcon";
  wc.hIcon = classBig;
  ASSERT_NE(RegisterClassExA(&wc), 0);
  const auto shownIcon = [&](HWND w) { return Host().View(w)->icon; };
  const HWND big = CreateWindowExA(0, "WithIcon", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                   nullptr, nullptr, nullptr);
  ASSERT_NE(Host().View(big), nullptr);
  // The class has no small icon yet, so the large one is shown.
  EXPECT_EQ(shownIcon(big), classBig);
  SendMessageA(big, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(own));
  EXPECT_EQ(shownIcon(big), own);
  DestroyWindow(big);
  // The window is destroyed first because a class with windows cannot be unregistered, and the
  // name must be free before it is registered again with a small icon.
  UnregisterClassA("WithIcon", nullptr);

  wc.hIconSm = classSmall;
  ASSERT_NE(RegisterClassExA(&wc), 0);
  const HWND small = CreateWindowExA(0, "WithIcon", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                     nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(shownIcon(small), classSmall);
  DestroyWindow(small);
  for (HICON i : {classBig, classSmall, own}) DestroyIcon(i);
}

TEST_F(UserTest, SystemClassesComeFromTheProviderOncePerDesktop) {
  // The provider lambda captures nothing, so its counter is static and is set to 0 for each run.
  static int calls;
  calls = 0;
  win32::user::SetSystemClassProvider([] {
    ++calls;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BUILTIN";
    RegisterClassExA(&wc);
  });
  EXPECT_TRUE(
      CreateWindowExA(0, "builtin", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  // A second failed lookup must not call the provider again, which is why the count below stays at
  // 1.
  EXPECT_FALSE(
      CreateWindowExA(0, "missing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(calls, 1);
  // The provider is removed so that it does not stay installed after this test.
  win32::user::SetSystemClassProvider(nullptr);
}

// Each way CreateWindowEx fails before the window exists, with the reason in the last error.
TEST_F(UserTest, CreationSaysWhyItFailed) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW);
  // This window is made and destroyed at once to obtain a handle that was valid and is now stale.
  const HWND gone = CreateTop(WS_OVERLAPPEDWINDOW);
  DestroyWindow(gone);
  struct Case {
    const char* what;
    HWND parent;
    DWORD style;
    const char* cls;
    DWORD lastError;
  };
  const Case cases[] = {
      {"a child without a parent", nullptr, WS_CHILD, "Recorder", ERROR_TLW_WITH_WSCHILD},
      {"a child of a stale parent", gone, WS_CHILD, "Recorder", ERROR_INVALID_WINDOW_HANDLE},
      {"a stale owner", gone, WS_POPUP, "Recorder", ERROR_INVALID_WINDOW_HANDLE},
      {"an unknown class", top, WS_CHILD, "NoSuchClass", ERROR_CANNOT_FIND_WND_CLASS},
      {"no class name", top, WS_CHILD, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
  };
  for (const Case& c : cases) {
    // Clearing the code first keeps one case's error from satisfying the next.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(Create(c.parent, c.style, {0, 0, 1, 1}, 0, 0, c.cls), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.lastError) << c.what;
  }
  EXPECT_FALSE(DestroyWindow(gone));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(UserTest, EnableWindowSendsEnableAndTakesTheFocusAway) {
  const HWND top = CreateTop();
  const HWND child = CreateChild(top, {0, 0, 10, 10});
  // The child takes the focus before the log is cleared, so disabling it has a focus to remove and
  // the log holds just the effects of that call.
  SetFocus(child);
  ClearLog();
  // EnableWindow reports whether the window was disabled before the call, not whether the call
  // succeeded.
  EXPECT_FALSE(EnableWindow(child, FALSE)) << "was enabled";
  EXPECT_FALSE(IsWindowEnabled(child));
  // The focus goes to no window at all; it is not handed to the parent.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Names(child), (Seq{"WM_CANCELMODE", "WM_KILLFOCUS", "WM_ENABLE"}));
  EXPECT_TRUE(EnableWindow(child, TRUE)) << "was disabled";
  EXPECT_TRUE(IsWindowEnabled(child));
}
