// The clipboard: text going out to the host's clipboard and coming back from another program,
// the synthesized text formats in the program's code page, who may open, empty and set it, what
// happens to the handles it takes, and its listeners. Also the global memory behind the handles.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "win32/text/ProgramCodePage.h"
#include "win32/user/Input.h"

using usertest::UserTest;

namespace {

// The block belongs to the caller until SetClipboardData accepts it. From then on the clipboard
// frees it, so a test must not call GlobalFree on a handle that was taken.
HGLOBAL Bytes(const void* data, std::size_t size) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}
// The extra byte carries the terminating NUL, which ReadNarrow relies on to find the end of the
// text.
HGLOBAL Narrow(const std::string& s) {
  return Bytes(s.c_str(), s.size() + 1);
}
// The size is in bytes, NUL included: u"x" makes a block of (1 + 1) * 2 = 4 bytes.
HGLOBAL Wide(const std::u16string& s) {
  return Bytes(s.c_str(), (s.size() + 1) * sizeof(char16_t));
}

// The clipboard's data in `format` as bytes up to the terminating NUL (opened and closed here).
std::string ReadNarrow(UINT format) {
  // Failures come back as marker strings, so a failed comparison shows whether the clipboard
  // stayed shut or had no such format.
  if (!OpenClipboard(nullptr)) return "<cannot open>";
  std::string out = "<none>";
  if (const HGLOBAL h = GetClipboardData(format)) {
    // The text is copied out before the unlock and the close, because the handle stays the
    // clipboard's and may be freed by a later change. For the same reason it is not freed here.
    out = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}
std::u16string ReadWide() {
  if (!OpenClipboard(nullptr)) return u"<cannot open>";
  std::u16string out = u"<none>";
  if (const HGLOBAL h = GetClipboardData(CF_UNICODETEXT)) {
    out = static_cast<const char16_t*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

// Replaces the whole clipboard with one format. EmptyClipboard has to come between opening and
// setting, since it makes `owner` the clipboard's owner and SetClipboardData is refused without
// one. Closing is evaluated before `ok`, so the clipboard is shut even when the set failed and the
// next test step can open it.
bool Put(HWND owner, UINT format, HGLOBAL data) {
  if (!OpenClipboard(owner)) return false;
  const bool ok = EmptyClipboard() && SetClipboardData(format, data) == data;
  return CloseClipboard() && ok;
}

}  // namespace

TEST_F(UserTest, ClipboardTextGoesOutAsUtf8AndComesBackFromAnotherProgram) {
  const HWND w = CreateTop();
  ASSERT_TRUE(Put(w, CF_UNICODETEXT, Wide(u"Grüße ✓ 日本")));
  EXPECT_EQ(Host().ClipboardText(), "Grüße ✓ 日本");
  EXPECT_EQ(GetClipboardOwner(), w);
  // Under 1252 the characters the page lacks become '?'; the OEM page (437) has its own é.
  EXPECT_EQ(ReadNarrow(CF_TEXT),
            "Gr\xFC\xDF"
            "e ? ??");
  EXPECT_EQ(ReadWide(), u"Grüße ✓ 日本") << "reading changes nothing";

  // This plays another program's copy: no window here opens the clipboard, yet the formats and the
  // owner must change.
  Host().CopyFromOutside("Ελληνικά\nrow 2");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(GetClipboardOwner(), nullptr) << "another program owns it now";
  EXPECT_EQ(ReadWide(), u"Ελληνικά\nrow 2");
  {
    // Greek has no place in page 1252, but with UTF-8 as the program's page the same CF_TEXT
    // request can carry it whole.
    win32::text::ScopedProgramCodePage utf8(CP_UTF8);
    EXPECT_EQ(ReadNarrow(CF_TEXT), "Ελληνικά\nrow 2");
  }
  // An outside change seen without notification (a host that sends none) is still picked up.
  Host().SetClipboardText("plain");
  EXPECT_EQ(ReadNarrow(CF_TEXT), "plain");
  // An empty text from outside counts as no data at all, so not even the synthesized formats are
  // listed.
  Host().CopyFromOutside("");
  EXPECT_EQ(CountClipboardFormats(), 0) << "emptied elsewhere";
}

// A row puts one text format on the clipboard and reads all three back, so both the direct copy
// and the conversions through the code pages are covered.
TEST_F(UserTest, ClipboardSynthesizesEachTextFormatFromTheOthers) {
  const HWND w = CreateTop();
  // `setFormat` decides which input counts: `setWide` for CF_UNICODETEXT, `setBytes` for the two
  // narrow formats. The other one stays empty.
  struct Case {
    UINT codePage;
    UINT setFormat;
    std::string setBytes;  // for CF_TEXT / CF_OEMTEXT
    std::u16string setWide;
    std::u16string wide;  // CF_UNICODETEXT read back
    std::string ansi;     // CF_TEXT read back
    std::string oem;      // CF_OEMTEXT read back (page 437)
  };
  // In the first row \xE9 and \x80 are é and € in page 1252. Page 437 has é at \x82 but no €, so
  // the OEM text is "caf\x82 ?". A character the page lacks costs one '?' and not one per byte:
  // the nine UTF-8 bytes of 日本語 become three.
  const std::vector<Case> cases = {
      {1252, CF_TEXT, "caf\xE9 \x80", u"", u"café €", "caf\xE9 \x80", "caf\x82 ?"},
      {1252, CF_OEMTEXT, "caf\x82", u"", u"café", "caf\xE9", "caf\x82"},
      {1252, CF_UNICODETEXT, "", u"naïve", u"naïve", "na\xEFve", "na\x8Bve"},
      {CP_UTF8, CF_TEXT, "日本語", u"", u"日本語", "日本語", "???"},
      {1251, CF_UNICODETEXT, "", u"Привет", u"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2", "??????"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "code page " << c.codePage << ", set format " << c.setFormat);
    // The page has to be in force for the set as well as for the reads, because it says what
    // CF_TEXT bytes mean in both directions.
    win32::text::ScopedProgramCodePage page(c.codePage);
    ASSERT_TRUE(
        Put(w, c.setFormat, c.setFormat == CF_UNICODETEXT ? Wide(c.setWide) : Narrow(c.setBytes)));
    // One format was set and the other two are synthesized.
    EXPECT_EQ(CountClipboardFormats(), 3);
    EXPECT_EQ(ReadWide(), c.wide);
    EXPECT_EQ(ReadNarrow(CF_TEXT), c.ansi);
    EXPECT_EQ(ReadNarrow(CF_OEMTEXT), c.oem);
  }
}

TEST_F(UserTest, ClipboardListsFormatsInTheOrderSetThenTheSynthesizedOnes) {
  const HWND w = CreateTop();
  ASSERT_TRUE(OpenClipboard(w));
  ASSERT_TRUE(EmptyClipboard());
  // Values from 0xC000 up are the range of registered formats, for which no conversion exists; it
  // must add nothing to the list but itself.
  const UINT privateFormat = 0xC123;
  // The zero in the middle shows that the size of the block counts, not a terminator: a copy made
  // as a string would lose the last byte.
  const char blob[] = {1, 0, 2};
  ASSERT_NE(SetClipboardData(privateFormat, Bytes(blob, sizeof blob)), nullptr);
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, Wide(u"x")), nullptr);
  std::vector<UINT> formats;
  // Zero starts the walk, and after that the format just returned asks for its successor. A zero
  // result ends the loop.
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
  EXPECT_EQ(formats, (std::vector<UINT>{privateFormat, CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
  // EnumClipboardFormats returns zero both at the end and on failure, so the last error is what
  // tells the two apart.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "the end of the list is no error";
  EXPECT_EQ(CountClipboardFormats(), 4);
  const HGLOBAL h = GetClipboardData(privateFormat);
  ASSERT_EQ(GlobalSize(h), sizeof blob) << "private data comes back as it was given";
  EXPECT_EQ(static_cast<const char*>(GlobalLock(h))[2], 2);
  GlobalUnlock(h);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(Host().ClipboardText(), "x");
}

TEST_F(UserTest, ClipboardRefusesWhatTheDocumentationRefuses) {
  const HWND w = CreateTop();
  const HWND other = CreateTop();
  // This one handle is offered in the refused calls below. None of them may take or free it, which
  // the GlobalFree at the end of the test proves.
  const HGLOBAL data = Wide(u"kept");
  struct Refusal {
    const char* what;
    std::function<bool()> call;
    DWORD error;
  };
  // These run before anything opens the clipboard, so the missing open is the reason for the
  // refusal.
  const std::vector<Refusal> closed = {
      {"EmptyClipboard", [] { return EmptyClipboard() != FALSE; }, ERROR_CLIPBOARD_NOT_OPEN},
      {"SetClipboardData", [&] { return SetClipboardData(CF_UNICODETEXT, data) != nullptr; },
       ERROR_CLIPBOARD_NOT_OPEN},
      {"GetClipboardData", [] { return GetClipboardData(CF_TEXT) != nullptr; },
       ERROR_CLIPBOARD_NOT_OPEN},
      {"CloseClipboard", [] { return CloseClipboard() != FALSE; }, ERROR_CLIPBOARD_NOT_OPEN},
      {"EnumClipboardFormats", [] { return EnumClipboardFormats(0) != 0; },
       ERROR_CLIPBOARD_NOT_OPEN},
  };
  for (const Refusal& r : closed) {
    // The rows expect the same error, so without this reset a value left by the previous row could
    // pass for the current one's.
    SetLastError(0);
    EXPECT_FALSE(r.call()) << r.what;
    EXPECT_EQ(GetLastError(), r.error) << r.what;
  }

  ASSERT_TRUE(OpenClipboard(w));
  // Asking again does not nest: the single CloseClipboard further down is enough for the next
  // OpenClipboard to succeed.
  EXPECT_TRUE(OpenClipboard(w)) << "the window that has it may ask again";
  EXPECT_FALSE(OpenClipboard(other));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The refused attempt by `other` leaves the clipboard with the window that opened it.
  EXPECT_EQ(GetOpenClipboardWindow(), w);
  // Opening does not confer ownership. Until `w` empties the clipboard it has it open but may not
  // set data.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, data), nullptr) << "not emptied by its opener";
  ASSERT_TRUE(EmptyClipboard());
  // On Windows a null handle promises data for later; here it is refused as a bad parameter.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A handle that was valid once must be recognized as stale, with a different error from the null
  // one.
  const HGLOBAL freed = GlobalAlloc(GHND, 4);
  GlobalFree(freed);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, freed), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "nothing set";
  ASSERT_TRUE(CloseClipboard());

  // Opened without a window, the clipboard empties ownerless and takes no data.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, data), nullptr);
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  ASSERT_TRUE(CloseClipboard());

  // The handle of a destroyed window is refused both as an opener and as a listener.
  const HWND gone = CreateTop();
  DestroyWindow(gone);
  EXPECT_FALSE(OpenClipboard(gone));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(AddClipboardFormatListener(gone));
  // GlobalFree returns null on success, so the block was still alive and still the test's own.
  EXPECT_EQ(GlobalFree(data), nullptr) << "refused data stays the caller's";
}

TEST_F(UserTest, ClipboardFreesTheHandlesItTookAndTellsTheOwnerItLostThem) {
  const HWND first = CreateTop();
  const HWND second = CreateTop();
  // Both blocks pass to the clipboard below, and the test then uses the handles just to ask
  // whether they still exist.
  const HGLOBAL a = Wide(u"a");
  const HGLOBAL b = Wide(u"b");
  ASSERT_TRUE(OpenClipboard(first));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, a), a);
  // The same format set twice within one opening replaces the earlier data instead of adding a
  // second entry.
  ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, b), b);
  // GlobalSize gives 0 with ERROR_INVALID_HANDLE for a freed block, which is how the test sees the
  // freeing from outside.
  EXPECT_EQ(GlobalSize(a), 0u) << "replaced data is freed";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The synthesized handle is kept past the close so that its end can be observed when the next
  // owner empties the clipboard.
  const HGLOBAL synthesized = GetClipboardData(CF_TEXT);
  ASSERT_NE(synthesized, nullptr);
  ASSERT_TRUE(CloseClipboard());
  ClearLog();

  ASSERT_TRUE(OpenClipboard(second));
  ASSERT_TRUE(EmptyClipboard());
  // No messages are pumped before this check: the former owner has to be told during
  // EmptyClipboard itself.
  EXPECT_EQ(Of(first, WM_DESTROYCLIPBOARD).size(), 1u);
  EXPECT_EQ(GlobalSize(b), 0u) << "emptying frees what was set";
  EXPECT_EQ(GlobalSize(synthesized), 0u) << "and what was made from it";
  EXPECT_EQ(GetClipboardOwner(), second);
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(UserTest, ClipboardListenersHearOfEveryChangeOnce) {
  const HWND listener = CreateTop();
  const HWND writer = CreateTop();
  ASSERT_TRUE(AddClipboardFormatListener(listener));
  // Taken after registration and before the first change, as the base for the count of two further
  // down.
  const DWORD sequence = GetClipboardSequenceNumber();
  ClearLog();
  ASSERT_TRUE(Put(writer, CF_UNICODETEXT, Wide(u"one")));
  ASSERT_TRUE(OpenClipboard(writer));  // opened and closed without a change: no news
  ASSERT_TRUE(CloseClipboard());
  // The updates are looked for after the queue has run dry, so a surplus one would be seen too.
  RunUntilIdle();
  EXPECT_EQ(Of(listener, WM_CLIPBOARDUPDATE).size(), 1u);

  Host().CopyFromOutside("two");
  Host().CopyFromOutside("two");  // the same text again is no change
  RunUntilIdle();
  // The log is not cleared between the steps, so this total covers "one" and the first "two". The
  // sequence number moves by the same two.
  EXPECT_EQ(Of(listener, WM_CLIPBOARDUPDATE).size(), 2u);
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence + 2);

  ASSERT_TRUE(RemoveClipboardFormatListener(listener));
  // The second removal finds nothing registered and reports it.
  EXPECT_FALSE(RemoveClipboardFormatListener(listener));
  Host().CopyFromOutside("three");
  RunUntilIdle();
  EXPECT_EQ(Of(listener, WM_CLIPBOARDUPDATE).size(), 2u);
}

TEST(GlobalMemory, LocksCountAndStaleHandlesAreRefused) {
  // GHND asks for a movable block filled with zeros, which the check of the last byte depends on.
  const HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[15], 0) << "GMEM_ZEROINIT";
  // This second lock raises the count to two, so it takes two unlocks to release the block.
  EXPECT_EQ(GlobalLock(h), p) << "the bytes do not move while locked";
  EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
  // GlobalUnlock returns FALSE both for the last unlock and for one too many; the last error tells
  // them apart. The value 1 is planted so that ERROR_SUCCESS must have been written by the call.
  SetLastError(1);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "unlocked by this call";
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_EQ(GlobalFree(h), nullptr);
  // GlobalFree answers null on success and hands the handle back on failure.
  EXPECT_EQ(GlobalFree(h), h) << "freed twice";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalLock(reinterpret_cast<HGLOBAL>(0x1234)), nullptr);
  // A request of 2^40 bytes must fail with an error and a null handle.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T{1} << 40), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

// WM_MOUSELEAVE comes once, when the pointer leaves the client area: onto a child, off the
// window, or out of the desktop's windows altogether; at once when asked from outside.
TEST_F(UserTest, TrackMouseEventPostsOneLeaveWhenThePointerGoes) {
  // The child covers 200..250 on the screen in both directions. So (130,130) is on the parent's
  // own client area, (220,220) on the child and (50,50) outside both.
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  const HWND child = CreateChild(top, {100, 100, 150, 150});
  RunUntilIdle();
  auto track = [](HWND h, DWORD flags = TME_LEAVE) {
    TRACKMOUSEEVENT t{sizeof t, flags, h, HOVER_DEFAULT};
    return TrackMouseEvent(&t);
  };
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const std::vector<Case> cases = {
      {"onto a child",
       [] {
         win32::user::InjectMouseMove({220, 220});
       }},
      {"off the window",
       [] {
         win32::user::InjectMouseMove({50, 50});
       }},
      {"out of the desktop", [] { win32::user::InjectMouseOutside(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pointer has to be inside before tracking starts, since a request made from outside is
    // answered at once.
    win32::user::InjectMouseMove({120, 120});
    RunUntilIdle();
    ClearLog();
    ASSERT_TRUE(track(top));
    win32::user::InjectMouseMove({130, 130});  // moving within keeps it quiet
    RunUntilIdle();
    EXPECT_TRUE(Of(top, WM_MOUSELEAVE).empty());
    c.leave();
    // A further move outside must not bring a second message: the first leave used the request up.
    win32::user::InjectMouseMove({10, 10});
    RunUntilIdle();
    EXPECT_EQ(Of(top, WM_MOUSELEAVE).size(), 1u);
    // Tracking was asked for the parent, so a pointer that passes over the child gives the child
    // nothing.
    EXPECT_TRUE(Of(child, WM_MOUSELEAVE).empty());
  }

  ClearLog();
  ASSERT_TRUE(track(child));  // the pointer is elsewhere
  RunUntilIdle();
  EXPECT_EQ(Of(child, WM_MOUSELEAVE).size(), 1u);

  win32::user::InjectMouseMove({120, 120});
  RunUntilIdle();
  ASSERT_TRUE(track(top));
  // TME_QUERY turns the call around: it fills the structure with the request in force.
  TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.hwndTrack, top);
  EXPECT_EQ(query.dwFlags, TME_LEAVE);
  ASSERT_TRUE(track(top, TME_LEAVE | TME_CANCEL));
  ClearLog();
  win32::user::InjectMouseMove({10, 10});
  RunUntilIdle();
  EXPECT_TRUE(Of(top, WM_MOUSELEAVE).empty()) << "cancelled";

  EXPECT_FALSE(track(top, TME_HOVER));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  // A structure size one byte short is refused before the request is acted on.
  TRACKMOUSEEVENT small{sizeof small - 1, TME_LEAVE, top, 0};
  EXPECT_FALSE(TrackMouseEvent(&small));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
