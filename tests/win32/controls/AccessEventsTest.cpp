// The events the window layer and its controls raise for screen readers (NotifyWinEvent), how
// hooks hear them (SetWinEventHook), and the class behind a window (RealGetWindowClass).
#include <gtest/gtest.h>

#include <vector>

#include "win32/controls/ControlFixture.h"

namespace {

// Raises accessibility events, either directly or by working real controls, and compares what the
// hooks heard with an exact list. Each test installs a hook, acts, and calls Deliver(), which lets
// queued events reach Record and then hands over and empties the shared list. Only() picks one
// kind of event out of that, so other events raised by the same action do not disturb a check.
// Controls are usually created before the hook, to keep their own creation out of the results.
struct Heard {
  DWORD event;
  HWND hwnd;
  LONG object;
  LONG child;
  bool operator==(const Heard&) const = default;
};

// A global because a hook procedure is a plain function with no argument for the test object.
// Hooks share it, so one event heard by two hooks gives two entries.
std::vector<Heard> heard;

// The hook handle, thread and time are dropped, as they would make exact comparison impossible.
void Record(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  heard.push_back({event, hwnd, object, child});
}

class AccessEventsTest : public controltest::ControlTest {
 protected:
  // Removes what an earlier test may have left in the global list.
  AccessEventsTest() { heard.clear(); }

  // The default range covers the object events used here and leaves out the system ones. The two
  // zeros ask for every process and every thread.
  HWINEVENTHOOK Hook(DWORD min = EVENT_OBJECT_CREATE, DWORD max = EVENT_OBJECT_VALUECHANGE,
                     DWORD flags = WINEVENT_OUTOFCONTEXT) {
    const HWINEVENTHOOK hook = SetWinEventHook(min, max, nullptr, Record, 0, 0, flags);
    EXPECT_NE(hook, nullptr);
    return hook;
  }
  // What hooks heard, delivered as the program reads its messages.
  std::vector<Heard> Deliver() {
    MSG msg;
    // The peek is there for its side effect: queued events are delivered while the program looks
    // for messages. PM_NOREMOVE leaves the message itself in the queue, and msg is not used.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    std::vector<Heard> out;
    // The swap also empties the global list, so the next call returns only what came after this
    // one. Events that an in-context hook recorded earlier are included.
    out.swap(heard);
    return out;
  }
  static std::vector<Heard> Only(const std::vector<Heard>& all, DWORD event) {
    std::vector<Heard> out;
    for (const Heard& h : all)
      if (h.event == event) out.push_back(h);
    return out;
  }
};

TEST_F(AccessEventsTest, OutOfContextHooksHearEventsWhenTheProgramReadsMessages) {
  Hook();
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, parent_, OBJID_WINDOW, CHILDID_SELF);
  EXPECT_TRUE(heard.empty()) << "not inside the code that raised it";
  EXPECT_EQ(Deliver(), (std::vector<Heard>{{EVENT_OBJECT_NAMECHANGE, parent_, OBJID_WINDOW, 0}}));
  // The same event twice in a row is heard once; others keep their order.
  for (int i = 0; i < 3; ++i) NotifyWinEvent(EVENT_OBJECT_REORDER, parent_, OBJID_CLIENT, 0);
  NotifyWinEvent(EVENT_OBJECT_FOCUS, parent_, OBJID_CLIENT, 2);
  // Equal to the three before, but the focus event lies between, so it is heard again. Five events
  // raised become three heard.
  NotifyWinEvent(EVENT_OBJECT_REORDER, parent_, OBJID_CLIENT, 0);
  EXPECT_EQ(Deliver(), (std::vector<Heard>{{EVENT_OBJECT_REORDER, parent_, OBJID_CLIENT, 0},
                                           {EVENT_OBJECT_FOCUS, parent_, OBJID_CLIENT, 2},
                                           {EVENT_OBJECT_REORDER, parent_, OBJID_CLIENT, 0}}));
  // Outside the hook's range: not heard.
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, parent_, OBJID_WINDOW, 0);
  // System events are numbered below EVENT_OBJECT_CREATE, the lower end of the default range.
  EXPECT_TRUE(Deliver().empty());
}

TEST_F(AccessEventsTest, InContextHooksHearAtOnceAndUnhookedOnesNoMore) {
  const HWINEVENTHOOK now = Hook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, WINEVENT_INCONTEXT);
  const HWINEVENTHOOK later = Hook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
  NotifyWinEvent(EVENT_OBJECT_FOCUS, parent_, OBJID_CLIENT, 1);
  EXPECT_EQ(heard.size(), 1u) << "the in-context hook at once";
  // A hook removed before its queued event is delivered does not hear it.
  EXPECT_TRUE(UnhookWinEvent(later));
  // The one entry is what the in-context hook had already recorded. If the removed hook were still
  // served, there would be two.
  EXPECT_EQ(Deliver().size(), 1u);
  EXPECT_TRUE(UnhookWinEvent(now));
  NotifyWinEvent(EVENT_OBJECT_FOCUS, parent_, OBJID_CLIENT, 1);
  EXPECT_TRUE(Deliver().empty());
}

TEST_F(AccessEventsTest, MisuseFailsAsDocumented) {
  // Clears the error code so that an older one cannot pass for the result of the next call.
  SetLastError(0);
  EXPECT_EQ(SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The range is upside down: the focus event has a higher number than the create event.
  EXPECT_EQ(SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_CREATE, nullptr, Record, 0, 0, 0),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(UnhookWinEvent(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  const HWINEVENTHOOK hook = Hook();
  EXPECT_TRUE(UnhookWinEvent(hook));
  EXPECT_FALSE(UnhookWinEvent(hook)) << "a hook removed twice";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  char name[16];
  EXPECT_EQ(RealGetWindowClassA(reinterpret_cast<HWND>(0x1234), name, sizeof name), 0u);
  EXPECT_EQ(RealGetWindowClassA(parent_, nullptr, 16), 0u);
  // Starts as a pointer that is not null, so the check below proves that the failing call cleared
  // it.
  IAccessible* object = reinterpret_cast<IAccessible*>(1);
  EXPECT_EQ(AccessibleObjectFromWindow(parent_, OBJID_CLIENT, &object), E_FAIL);
  EXPECT_EQ(object, nullptr) << "DefWindowProc names nothing";
}

TEST_F(AccessEventsTest, ListBoxTellsFocusSelectionAndRowChanges) {
  const HWND list = Create(WC_LISTBOXA, LBS_NOTIFY | LBS_HASSTRINGS, {10, 10, 160, 110}, 1);
  Hook();
  for (const char* row : {"a", "b", "c", "d"}) Add(list, row);
  // Four added rows raise the same event four times in a row, and repeats are merged into one.
  EXPECT_EQ(Only(Deliver(), EVENT_OBJECT_REORDER).size(), 1u) << "a fill is one change";

  SetFocus(list);
  // No row is selected yet, so the focus is reported for the list itself and not for a row.
  EXPECT_EQ(Only(Deliver(), EVENT_OBJECT_FOCUS),
            (std::vector<Heard>{{EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, CHILDID_SELF}}));
  Send(list, WM_KEYDOWN, VK_DOWN);
  Send(list, WM_KEYDOWN, VK_DOWN);
  const std::vector<Heard> keys = Deliver();
  // Child numbers start at 1, so row 0 is child 1. The first Down gives only a selection of child
  // 1, and the second moves to row 1 and gives both a focus and a selection of child 2.
  EXPECT_EQ(Only(keys, EVENT_OBJECT_FOCUS),
            (std::vector<Heard>{{EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, 2}}))
      << "the first Down selects the caret row 0 without moving it";
  EXPECT_EQ(Only(keys, EVENT_OBJECT_SELECTION),
            (std::vector<Heard>{{EVENT_OBJECT_SELECTION, list, OBJID_CLIENT, 1},
                                {EVENT_OBJECT_SELECTION, list, OBJID_CLIENT, 2}}));
  // Index -1 clears the selection. With no row left to name, the event carries the list itself.
  Send(list, LB_SETCURSEL, static_cast<WPARAM>(-1));
  EXPECT_EQ(Only(Deliver(), EVENT_OBJECT_SELECTION),
            (std::vector<Heard>{{EVENT_OBJECT_SELECTION, list, OBJID_CLIENT, CHILDID_SELF}}));

  char name[32];
  EXPECT_EQ(RealGetWindowClassA(list, name, sizeof name), 7u);
  EXPECT_STREQ(name, "LISTBOX");
  // A buffer of 4 holds three characters and the closing null. The result counts the characters
  // without the null, as with the 7 for the full name above.
  EXPECT_EQ(RealGetWindowClassA(list, name, 4), 3u) << "cut to the buffer";
  EXPECT_STREQ(name, "LIS");
}

TEST_F(AccessEventsTest, ButtonComboBoxAndWindowsTellTheirChanges) {
  const HWND check = Create(WC_BUTTONA, BS_AUTOCHECKBOX, {10, 10, 100, 30}, 1, 0, "Check");
  const HWND combo = Create(WC_COMBOBOXA, CBS_DROPDOWNLIST, {10, 40, 100, 200}, 2);
  Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  Hook();
  // The click turns the box on, so the message after it sets a state the box already has. One
  // event for the pair shows that only real changes are told.
  Send(check, BM_CLICK);
  Send(check, BM_SETCHECK, BST_CHECKED);  // no change: nothing to tell
  // Selecting from code does not notify the parent window, yet the accessibility event is still
  // raised.
  Send(combo, CB_SETCURSEL, 0);
  SetWindowTextA(parent_, "Renamed");
  const std::vector<Heard> all = Deliver();
  EXPECT_EQ(Only(all, EVENT_OBJECT_STATECHANGE),
            (std::vector<Heard>{{EVENT_OBJECT_STATECHANGE, check, OBJID_CLIENT, 0}}));
  EXPECT_EQ(Only(all, EVENT_OBJECT_VALUECHANGE),
            (std::vector<Heard>{{EVENT_OBJECT_VALUECHANGE, combo, OBJID_CLIENT, 0}}));
  EXPECT_EQ(Only(all, EVENT_OBJECT_NAMECHANGE),
            (std::vector<Heard>{{EVENT_OBJECT_NAMECHANGE, parent_, OBJID_WINDOW, 0}}));

  Send(combo, CB_SHOWDROPDOWN, TRUE);
  EXPECT_EQ(Only(Deliver(), EVENT_OBJECT_STATECHANGE).size(), 1u) << "the list opened";
  const HWND made = Create(WC_BUTTONA, BS_PUSHBUTTON, {10, 70, 100, 90}, 3, 0, "Go");
  // The button is gone before the events are delivered, so by then the handle is only a value to
  // compare. Both events must still arrive with it.
  DestroyWindow(made);
  const std::vector<Heard> life = Deliver();
  EXPECT_EQ(Only(life, EVENT_OBJECT_CREATE),
            (std::vector<Heard>{{EVENT_OBJECT_CREATE, made, OBJID_WINDOW, 0}}));
  EXPECT_EQ(Only(life, EVENT_OBJECT_DESTROY),
            (std::vector<Heard>{{EVENT_OBJECT_DESTROY, made, OBJID_WINDOW, 0}}));
  char name[32];
  RealGetWindowClassA(combo, name, sizeof name);
  EXPECT_STREQ(name, "COMBOBOX");
  RealGetWindowClassA(parent_, name, sizeof name);
  EXPECT_STREQ(name, "RecordingParent") << "a class of the program's own";
}

}  // namespace
