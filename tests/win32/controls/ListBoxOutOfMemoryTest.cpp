// A list box that runs out of memory while adding an item answers LB_ERRSPACE, tells its owner
// LBN_ERRSPACE and stays exactly as it was: every allocation along an insert is made to fail in
// turn (an operator new that fails on the Nth call), in boxes whose arrays are full, so that each
// of them has to grow.
#include <new>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "FailingAllocator.h"

using namespace controltest;

namespace {

using ListBoxOutOfMemoryTest = ControlTest;

// What a program can read back of a box.
struct Contents {
  std::vector<std::string> texts;
  std::vector<LRESULT> data, heights, selected;
  LRESULT caret = 0, top = 0;
  bool operator==(const Contents&) const = default;
};

Contents Read(HWND lb, bool strings) {
  Contents c;
  const auto count = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (strings) {
      std::string text(static_cast<std::size_t>(SendMessageA(lb, LB_GETTEXTLEN, i, 0)), '\0');
      SendMessageA(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      c.texts.push_back(text);
    }
    c.data.push_back(SendMessageA(lb, LB_GETITEMDATA, i, 0));
    c.heights.push_back(SendMessageA(lb, LB_GETITEMHEIGHT, i, 0));
    c.selected.push_back(SendMessageA(lb, LB_GETSEL, i, 0));
  }
  c.caret = SendMessageA(lb, LB_GETCARETINDEX, 0, 0);
  c.top = SendMessageA(lb, LB_GETTOPINDEX, 0, 0);
  return c;
}

TEST_F(ListBoxOutOfMemoryTest, EveryFailedAllocationLeavesTheBoxAsItWas) {
  struct Case {
    const char* what;
    DWORD style;
    int items;  // counts at which an array is full: the next item makes it grow
    UINT message;
  };
  const Case cases[] = {
      {"strings, empty", LBS_HASSTRINGS, 0, LB_ADDSTRING},
      {"strings, full arrays", LBS_HASSTRINGS, 8, LB_INSERTSTRING},
      {"sorted strings", LBS_HASSTRINGS | LBS_SORT, 16, LB_ADDSTRING},
      {"variable heights, extended selection",
       LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_EXTENDEDSEL, 64, LB_INSERTSTRING},
      {"item data, multiple selection", LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL, 32, LB_INSERTSTRING},
  };
  rec_.measure = [](UINT item) { return 10 + item % 7; };
  for (const Case& c : cases) {
    const bool strings = (c.style & LBS_HASSTRINGS) != 0;
    const auto value = [strings](int i, const std::string& text) -> LPARAM {
      return strings ? reinterpret_cast<LPARAM>(text.c_str()) : LPARAM{1000 + i};
    };
    int failures = 0;
    for (long n = 1;; ++n) {
      const HWND lb = Create("LISTBOX", c.style | WS_VSCROLL, {0, 0, 150, 120});
      std::string text;
      for (int i = 0; i < c.items; ++i) {
        text = "row " + std::to_string(i);
        Send(lb, LB_ADDSTRING, 0, value(i, text));
      }
      if (c.items > 1) Send(lb, (c.style & LBS_EXTENDEDSEL) ? LB_SETSEL : LB_SETCURSEL, TRUE, 1);
      const Contents before = Read(lb, strings);
      // Longer than any spare room the texts' block can have, so that it has to grow as well.
      text = "row " + std::to_string(c.items) + std::string(4096, 'x');
      const LPARAM added = value(c.items, text);
      rec_.Clear();
      rec_.commands.reserve(16);  // the owner records without allocating
      rec_.measures.reserve(16);

      testalloc::FailAt(n);
      LRESULT result = 0;
      bool escaped = false;
      try {
        result = Send(lb, c.message, c.items / 2, added);
      } catch (const std::bad_alloc&) {
        escaped = true;
      }
      const bool failed = testalloc::Failed();
      testalloc::FailAt(0);

      const std::string where = std::string(c.what) + ", allocation " + std::to_string(n);
      EXPECT_FALSE(escaped) << where << ": the failure left the window procedure";
      if (!failed) {
        // Past the last allocation of the insert: it completes.
        EXPECT_GE(result, 0) << where;
        EXPECT_EQ(Send(lb, LB_GETCOUNT), c.items + 1) << where;
        DestroyWindow(lb);
        break;
      }
      if (result == LB_ERRSPACE) {
        ++failures;
        EXPECT_EQ(Read(lb, strings), before) << where << ": the box changed";
        EXPECT_EQ(rec_.Codes(lb), std::vector<WORD>{static_cast<WORD>(LBN_ERRSPACE)}) << where;
        // And it goes on working.
        EXPECT_GE(Send(lb, c.message, c.items / 2, added), 0) << where;
        EXPECT_EQ(Send(lb, LB_GETCOUNT), c.items + 1) << where;
      } else {
        // The failure came after the item was in: it is there, whole.
        ASSERT_GE(result, 0) << where;
        EXPECT_EQ(Send(lb, LB_GETCOUNT), c.items + 1) << where;
        if (strings) {
          EXPECT_EQ(Send(lb, LB_GETTEXTLEN, result), static_cast<LRESULT>(text.size()));
        }
      }
      DestroyWindow(lb);
      ASSERT_LT(n, 1000) << c.what << ": the insert never completed";
    }
    EXPECT_GT(failures, 0) << c.what << ": no allocation along the insert was made to fail";
  }
}

// LB_INITSTORAGE that cannot be met refuses in the same way.
TEST_F(ListBoxOutOfMemoryTest, InitStorageThatFailsTellsTheOwner) {
  const HWND lb = Create("LISTBOX", LBS_HASSTRINGS, {0, 0, 150, 120});
  Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("kept"));
  rec_.commands.reserve(16);
  testalloc::FailAt(1);
  const LRESULT result = Send(lb, LB_INITSTORAGE, 1000, 100000);
  testalloc::FailAt(0);
  EXPECT_EQ(result, LB_ERRSPACE);
  EXPECT_EQ(rec_.Codes(lb), std::vector<WORD>{static_cast<WORD>(LBN_ERRSPACE)});
  EXPECT_EQ(Send(lb, LB_GETCOUNT), 1);
  EXPECT_EQ(Send(lb, LB_GETTEXTLEN, 0), 4);
}

}  // namespace
