// A ported program keeping its own data in list boxes: sorted boxes and the index LB_ADDSTRING
// answers, the owner ordering an owner-drawn box without strings (WM_COMPAREITEM), the item data
// WM_DRAWITEM and WM_DELETEITEM carry, and LB_GETTEXT copying the data of a box without strings.
// The owner's window procedure records what it is told.
#include <win32/Win32.h>

#include <string>
#include <vector>

#include "PortedCheck.h"

namespace {

using ported::Send;

using ported::Check;
using ported::CheckEq;

// The owner's log. The structures are copied by value because the pointers in lParam serve only
// while the message is handled. Tests empty it with g_seen = {} just before the step they measure,
// so a vector's size counts the messages of that step alone. countsSeenOnDelete grows together
// with deletes, so one index in both means the same message.
struct Record {
  std::vector<COMPAREITEMSTRUCT> compares;
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<DELETEITEMSTRUCT> deletes;
  std::vector<int> countsSeenOnDelete;  // LB_GETCOUNT asked from inside WM_DELETEITEM
};
Record g_seen;

// The owner orders its items by the tens of their data: 51 sorts alike with 55.
int OrderOf(ULONG_PTR data) {
  // Integer division drops the units: 50, 51, 55 and 57 all give 5 and count as equal, while 20
  // gives 2 and 90 gives 9.
  return static_cast<int>(data / 10);
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMPAREITEM: {
      const auto* c = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
      g_seen.compares.push_back(*c);
      const int a = OrderOf(c->itemData1), b = OrderOf(c->itemData2);
      // Negative puts item 1 before item 2, zero calls them equal, positive puts it after. New
      // data 20 against 50 compares 2 with 5 and answers -1, so 20 goes in front.
      return a < b ? -1 : (a > b ? 1 : 0);
    }
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      g_seen.draws.push_back(*d);
      // Nothing is painted; the tests look only at the structure that came with the message.
      return TRUE;
    }
    case WM_DELETEITEM: {
      const auto* d = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
      g_seen.deletes.push_back(*d);
      // Sent back to the box while it is still inside its own delete, so the answer shows whether
      // the item has already left. Deleting one of three items must give 2 here, not 3.
      g_seen.countsSeenOnDelete.push_back(
          static_cast<int>(SendMessageA(d->hwndItem, LB_GETCOUNT, 0, 0)));
      return TRUE;
    }
    case WM_MEASUREITEM:
      // Owner-drawn boxes take this row height. Three rows need 54 of the 120 pixels MakeList
      // gives, so all of them show and each can be expected in a repaint.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18;
      return TRUE;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// Set in main before any test runs. MakeList passes it as the parent, which is what brings the
// boxes' owner messages to OwnerProc.
HWND g_owner = nullptr;

// For a child window the menu argument carries the control id, which comes back as CtlID in the
// owner's structures; the checks against 2 and 4 depend on the ids given here.
HWND MakeList(DWORD style, int id) {
  return CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | style, 10,
                         10, 150, 120, g_owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         nullptr, nullptr);
}

LPARAM Text(const char* s) {
  return reinterpret_cast<LPARAM>(s);
}

// Joins the item data in index order, so one string comparison checks both the values and their
// places. An empty box gives an empty string.
std::string DataOrder(HWND lb) {
  std::string s;
  for (int i = 0; i < Send(lb, LB_GETCOUNT); ++i)
    s += (s.empty() ? "" : " ") + std::to_string(Send(lb, LB_GETITEMDATA, static_cast<WPARAM>(i)));
  return s;
}

void CheckText(const std::string& seen, const std::string& expected, const std::string& what) {
  Check(seen == expected, what, "\"" + seen + "\", expected \"" + expected + "\"");
}

// The box grows as pear; Apple pear; Apple banana pear; Apple apple banana pear; then zebra at
// index 4. The second apple lands at 1 because an equal item goes behind the one already there.
void SortedStrings() {
  const HWND lb = MakeList(LBS_SORT, 1);
  CheckEq(Send(lb, LB_ADDSTRING, 0, Text("pear")), 0, "LBS_SORT: the first item goes at 0");
  CheckEq(Send(lb, LB_ADDSTRING, 0, Text("Apple")), 0, "LBS_SORT: an earlier item goes first");
  CheckEq(Send(lb, LB_ADDSTRING, 0, Text("banana")), 1, "LBS_SORT: without regard to case");
  CheckEq(Send(lb, LB_ADDSTRING, 0, Text("apple")), 1, "LBS_SORT: after an item it equals");
  CheckEq(Send(lb, LB_ADDSTRING, 0, Text("zebra")), 4, "LBS_SORT: a last item goes at the end");
  // The index given wins over LBS_SORT: mango goes to 0, ahead of Apple.
  CheckEq(Send(lb, LB_INSERTSTRING, 0, Text("mango")), 0, "LB_INSERTSTRING does not sort");
  // g_seen is not cleared in this test, so it has to run before any test whose boxes ask the owner
  // to compare.
  CheckEq(static_cast<int>(g_seen.compares.size()), 0, "a box with strings asks its owner nothing");
  DestroyWindow(lb);
}

void OwnerOrdersItsData() {
  g_seen = {};
  const HWND lb = MakeList(LBS_OWNERDRAWFIXED | LBS_SORT, 2);
  // Without LBS_HASSTRINGS the lParam of LB_ADDSTRING is the item's data itself, here the number
  // 50, not a pointer to text.
  CheckEq(Send(lb, LB_ADDSTRING, 0, 50), 0, "owner-sorted: the first item goes at 0");
  CheckEq(static_cast<int>(g_seen.compares.size()), 0, "... without WM_COMPAREITEM");
  CheckEq(Send(lb, LB_ADDSTRING, 0, 20), 0, "owner-sorted: an item the owner puts first");
  Check(!g_seen.compares.empty(), "owner-sorted: LB_ADDSTRING sends WM_COMPAREITEM");
  // front() on an empty vector is undefined, so the fields are read only when a comparison was
  // recorded. No message is sent inside the block, so the vector can't grow and leave the
  // reference dangling.
  if (!g_seen.compares.empty()) {
    const COMPAREITEMSTRUCT& c = g_seen.compares.front();
    CheckEq(c.CtlType, static_cast<UINT>(ODT_LISTBOX), "COMPAREITEMSTRUCT.CtlType");
    CheckEq(c.CtlID, 2u, "COMPAREITEMSTRUCT.CtlID");
    Check(c.hwndItem == lb, "COMPAREITEMSTRUCT.hwndItem is the list box");
    CheckEq(c.itemID1, static_cast<UINT>(-1), "COMPAREITEMSTRUCT.itemID1: -1, not in the box yet");
    CheckEq(c.itemData1, ULONG_PTR{20}, "COMPAREITEMSTRUCT.itemData1: the new item's data");
    CheckEq(c.itemID2, 0u, "COMPAREITEMSTRUCT.itemID2: the item in the box");
    CheckEq(c.itemData2, ULONG_PTR{50}, "COMPAREITEMSTRUCT.itemData2: its data");
  }
  // The box holds 20 50, so 90 goes to 2. Then 55 ties with 50 and goes behind it, also to 2,
  // pushing 90 to 3. Last, 51 ties with both 50 and 55 and goes to 3.
  CheckEq(Send(lb, LB_ADDSTRING, 0, 90), 2, "owner-sorted: an item the owner puts last");
  CheckEq(Send(lb, LB_ADDSTRING, 0, 55), 2, "owner-sorted: after an item the owner calls equal");
  CheckEq(Send(lb, LB_ADDSTRING, 0, 51), 3, "owner-sorted: after all items it calls equal");
  CheckText(DataOrder(lb), "20 50 55 51 90", "owner-sorted: the items in the owner's order");
  // The lParam is data for the owner to compare, not text. 57 gives 5, and the first item with
  // tens of 5 is 50 at index 1; a start of -1 searches from the top.
  CheckEq(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 57), 1,
          "owner-sorted: LB_FINDSTRING finds the first item the owner calls equal");
  // The search begins after index 2, so 50 and 55 are passed over and 51 at index 3 is the first
  // tie.
  CheckEq(Send(lb, LB_FINDSTRINGEXACT, 2, 59), 3, "... from after the start item");
  CheckEq(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 70), LB_ERR,
          "... and LB_ERR when the owner calls none equal");
  DestroyWindow(lb);

  const HWND plain = MakeList(LBS_OWNERDRAWFIXED, 3);
  g_seen = {};
  Send(plain, LB_ADDSTRING, 0, 50);
  Send(plain, LB_ADDSTRING, 0, 20);
  CheckEq(static_cast<int>(g_seen.compares.size()), 0, "without LBS_SORT the owner is not asked");
  CheckText(DataOrder(plain), "50 20", "... and items go at the end");
  DestroyWindow(plain);
}

void DataInDrawAndDelete() {
  const HWND lb = MakeList(LBS_OWNERDRAWFIXED, 4);
  for (LPARAM data : {111, 222, 333}) Send(lb, LB_ADDSTRING, 0, data);
  // Cleared after the rows are added, so that only the forced repaint below is counted.
  g_seen = {};
  // Marks the whole box for painting; UpdateWindow then sends WM_PAINT directly, so the draws are
  // recorded by the time it returns.
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  // Starts false when nothing was drawn; otherwise the loop would have nothing to compare and the
  // check would pass.
  bool dataMatches = !g_seen.draws.empty();
  for (const DRAWITEMSTRUCT& d : g_seen.draws)
    dataMatches &= d.itemData == static_cast<ULONG_PTR>(Send(lb, LB_GETITEMDATA, d.itemID));
  Check(dataMatches, "DRAWITEMSTRUCT.itemData is the item's data");
  CheckEq(static_cast<int>(g_seen.draws.size()), 3, "each row is drawn once");

  const HWND named = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 5);
  Send(named, LB_ADDSTRING, 0, Text("first"));
  Send(named, LB_ADDSTRING, 0, Text("second"));
  // In a box with strings the lParam of LB_ADDSTRING is the text, so the data has to be set by a
  // message of its own.
  Send(named, LB_SETITEMDATA, 1, 4242);
  g_seen = {};
  InvalidateRect(named, nullptr, TRUE);
  UpdateWindow(named);
  // Stays 0 if row 1 is not drawn, which makes the check below fail.
  ULONG_PTR second = 0;
  for (const DRAWITEMSTRUCT& d : g_seen.draws)
    if (d.itemID == 1) second = d.itemData;
  CheckEq(second, ULONG_PTR{4242}, "with LBS_HASSTRINGS itemData is LB_SETITEMDATA's value");

  g_seen = {};
  // Takes 222 out of 111 222 333 and leaves two items; the log was cleared just before, so one
  // WM_DELETEITEM is expected.
  CheckEq(Send(lb, LB_DELETESTRING, 1), 2, "LB_DELETESTRING answers the count left");
  CheckEq(static_cast<int>(g_seen.deletes.size()), 1, "LB_DELETESTRING sends one WM_DELETEITEM");
  if (g_seen.deletes.size() == 1) {
    const DELETEITEMSTRUCT& d = g_seen.deletes[0];
    CheckEq(d.CtlType, static_cast<UINT>(ODT_LISTBOX), "DELETEITEMSTRUCT.CtlType");
    CheckEq(d.CtlID, 4u, "DELETEITEMSTRUCT.CtlID");
    CheckEq(d.itemID, 1u, "DELETEITEMSTRUCT.itemID is the removed index");
    Check(d.hwndItem == lb, "DELETEITEMSTRUCT.hwndItem is the list box");
    CheckEq(d.itemData, ULONG_PTR{222}, "DELETEITEMSTRUCT.itemData is the removed item's data");
    CheckEq(g_seen.countsSeenOnDelete[0], 2, "the owner hears once the item is gone");
  }
  g_seen = {};
  // After the deletion 111 and 333 are left at 0 and 1, which gives the pairs of index and data
  // expected below.
  Send(lb, LB_RESETCONTENT);
  std::string reset;
  for (const DELETEITEMSTRUCT& d : g_seen.deletes)
    reset +=
        (reset.empty() ? "" : " ") + std::to_string(d.itemID) + ":" + std::to_string(d.itemData);
  CheckText(reset, "0:111 1:333", "LB_RESETCONTENT: WM_DELETEITEM for each item, in order");
  // Cleared so that the count covers the destruction of the named box alone.
  g_seen = {};
  DestroyWindow(named);
  CheckEq(static_cast<int>(g_seen.deletes.size()), 2, "destroying the box: one for each item");
  CheckEq(g_seen.deletes.empty() ? 0 : g_seen.deletes[1].itemData, ULONG_PTR{4242},
          "... with the data LB_SETITEMDATA gave");
  DestroyWindow(lb);

  const HWND standard = MakeList(0, 6);
  Send(standard, LB_ADDSTRING, 0, Text("a"));
  Send(standard, LB_SETITEMDATA, 0, 7);
  // One count covers both ways an item can go, by LB_DELETESTRING and with the window. Item data
  // is set first to show that having some is not enough to bring the message.
  g_seen = {};
  Send(standard, LB_DELETESTRING, 0);
  DestroyWindow(standard);
  CheckEq(static_cast<int>(g_seen.deletes.size()), 0,
          "a box that is not owner-drawn sends no WM_DELETEITEM");
}

struct Thing {
  int value;
};

void TextOfABoxWithoutStrings() {
  // The item data is the address of this object, so the box holds a pointer and the Thing has to
  // outlive the item.
  static Thing thing{77};
  const HWND lb = MakeList(LBS_OWNERDRAWFIXED, 7);
  Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&thing));
  CheckEq(Send(lb, LB_GETTEXTLEN, 0), static_cast<LRESULT>(sizeof(ULONG_PTR)),
          "LB_GETTEXTLEN without strings: the size of the data");
  // LB_GETTEXT writes as many bytes as LB_GETTEXTLEN answered, the size of one pointer, so a
  // pointer variable is a buffer of just the right size.
  Thing* back = nullptr;
  CheckEq(Send(lb, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&back)),
          static_cast<LRESULT>(sizeof(ULONG_PTR)), "LB_GETTEXT without strings answers that size");
  Check(back == &thing, "LB_GETTEXT without strings copies the data: the pointer given");
  CheckEq(back ? back->value : 0, 77, "... which the program reads through");
  // The box has only item 0, so index 1 is refused. The 5 is there to show whether a refused call
  // wrote to the buffer.
  ULONG_PTR untouched = 5;
  CheckEq(Send(lb, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&untouched)), LB_ERR,
          "LB_GETTEXT past the last item answers LB_ERR");
  CheckEq(untouched, ULONG_PTR{5}, "... and leaves the buffer alone");
  DestroyWindow(lb);
}

}  // namespace

int main() {
  g_owner = ported::MakeOwner("PortedOwnerDataOwner", "List box data", OwnerProc);
  // Without the owner window the boxes would have no parent, so none of the tests is run.
  if (!g_owner) return ported::Verdict("ListBoxOwnerData");
  SortedStrings();
  OwnerOrdersItsData();
  DataInDrawAndDelete();
  TextOfABoxWithoutStrings();
  DestroyWindow(g_owner);
  return ported::Verdict("ListBoxOwnerData");
}
