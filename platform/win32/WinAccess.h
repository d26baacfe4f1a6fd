// Accessibility: the events a program raises about what it shows (NotifyWinEvent), the hooks that
// hear them (SetWinEventHook), and WM_GETOBJECT, through which a window that draws its own content
// names it. Names, values and calling shapes follow the public Win32 documentation; the object a
// window answers with is a plain C++ interface instead of a COM one (see IAccessible below).
#pragma once

#include <string>

#include "win32/WinUser.h"

constexpr UINT WM_GETOBJECT = 0x003D;

// Object identifiers (WM_GETOBJECT's lParam, the idObject of an event).
constexpr LONG OBJID_WINDOW = 0, OBJID_SYSMENU = -1, OBJID_TITLEBAR = -2, OBJID_MENU = -3,
               OBJID_CLIENT = -4, OBJID_VSCROLL = -5, OBJID_HSCROLL = -6, OBJID_CARET = -8,
               OBJID_ALERT = -10;
// The object itself rather than one of its children (children are numbered from 1).
constexpr LONG CHILDID_SELF = 0;

// Events.
constexpr DWORD EVENT_MIN = 0x00000001, EVENT_MAX = 0x7FFFFFFF, EVENT_SYSTEM_ALERT = 0x0002,
                EVENT_SYSTEM_FOREGROUND = 0x0003, EVENT_SYSTEM_DIALOGSTART = 0x0010,
                EVENT_SYSTEM_DIALOGEND = 0x0011, EVENT_OBJECT_CREATE = 0x8000,
                EVENT_OBJECT_DESTROY = 0x8001, EVENT_OBJECT_SHOW = 0x8002,
                EVENT_OBJECT_HIDE = 0x8003, EVENT_OBJECT_REORDER = 0x8004,
                EVENT_OBJECT_FOCUS = 0x8005, EVENT_OBJECT_SELECTION = 0x8006,
                EVENT_OBJECT_SELECTIONADD = 0x8007, EVENT_OBJECT_SELECTIONREMOVE = 0x8008,
                EVENT_OBJECT_SELECTIONWITHIN = 0x8009, EVENT_OBJECT_STATECHANGE = 0x800A,
                EVENT_OBJECT_LOCATIONCHANGE = 0x800B, EVENT_OBJECT_NAMECHANGE = 0x800C,
                EVENT_OBJECT_DESCRIPTIONCHANGE = 0x800D, EVENT_OBJECT_VALUECHANGE = 0x800E;

// SetWinEventHook flags. Out of context (the default) queues the events and calls the hook when
// the program next reads its messages (GetMessage, PeekMessage), never inside the code that raised
// them; WINEVENT_INCONTEXT calls it at once, from inside NotifyWinEvent.
constexpr DWORD WINEVENT_OUTOFCONTEXT = 0x0000, WINEVENT_SKIPOWNTHREAD = 0x0001,
                WINEVENT_SKIPOWNPROCESS = 0x0002, WINEVENT_INCONTEXT = 0x0004;

struct HWINEVENTHOOK__;
using HWINEVENTHOOK = HWINEVENTHOOK__*;
using WINEVENTPROC = void (*)(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject,
                              LONG idChild, DWORD idEventThread, DWORD dwmsEventTime);

// Raises `event` for child `idChild` of object `idObject` of `hwnd`. Costs one test when no hook
// listens.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);
// Hooks events eventMin..eventMax of every window of the program (process and thread 0; the
// module is not used; events raised by the program itself are all it can hear, so the SKIPOWN
// flags leave nothing). Null with ERROR_INVALID_PARAMETER for no procedure or eventMin above
// eventMax, with ERROR_NOT_READY when no desktop runs.
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc,
                              DWORD idProcess, DWORD idThread, DWORD flags);
// FALSE with ERROR_INVALID_HANDLE for a hook that is not (or no longer) set.
BOOL UnhookWinEvent(HWINEVENTHOOK hook);

// The class a window's behaviour comes from: for a window of a class made from a built-in one
// (a list box class of the program's own, say) the built-in class's name ("LISTBOX", "BUTTON",
// "COMBOBOX", "ComboLBox"), otherwise the window's own class name. Answers the length copied,
// 0 for a stale window or no buffer.
UINT RealGetWindowClassA(HWND hwnd, LPSTR buffer, UINT size);
#define RealGetWindowClass RealGetWindowClassA

// Roles and states of IAccessible.
constexpr LONG ROLE_SYSTEM_TITLEBAR = 0x01, ROLE_SYSTEM_ALERT = 0x08, ROLE_SYSTEM_WINDOW = 0x09,
               ROLE_SYSTEM_CLIENT = 0x0A, ROLE_SYSTEM_DIALOG = 0x12, ROLE_SYSTEM_GROUPING = 0x14,
               ROLE_SYSTEM_GRAPHIC = 0x28, ROLE_SYSTEM_STATICTEXT = 0x29, ROLE_SYSTEM_TEXT = 0x2A,
               ROLE_SYSTEM_PUSHBUTTON = 0x2B, ROLE_SYSTEM_CHECKBUTTON = 0x2C,
               ROLE_SYSTEM_RADIOBUTTON = 0x2D, ROLE_SYSTEM_COMBOBOX = 0x2E, ROLE_SYSTEM_LIST = 0x21,
               ROLE_SYSTEM_LISTITEM = 0x22, ROLE_SYSTEM_OUTLINE = 0x23,
               ROLE_SYSTEM_OUTLINEITEM = 0x24, ROLE_SYSTEM_PANE = 0x10, ROLE_SYSTEM_CELL = 0x1D;
constexpr DWORD STATE_SYSTEM_NORMAL = 0x0, STATE_SYSTEM_UNAVAILABLE = 0x1,
                STATE_SYSTEM_SELECTED = 0x2, STATE_SYSTEM_FOCUSED = 0x4, STATE_SYSTEM_PRESSED = 0x8,
                STATE_SYSTEM_CHECKED = 0x10, STATE_SYSTEM_READONLY = 0x40,
                STATE_SYSTEM_DEFAULT = 0x100, STATE_SYSTEM_EXPANDED = 0x200,
                STATE_SYSTEM_COLLAPSED = 0x400, STATE_SYSTEM_INVISIBLE = 0x8000,
                STATE_SYSTEM_OFFSCREEN = 0x10000, STATE_SYSTEM_FOCUSABLE = 0x100000,
                STATE_SYSTEM_SELECTABLE = 0x200000, STATE_SYSTEM_MULTISELECTABLE = 0x1000000;
// accSelect flags.
constexpr LONG SELFLAG_NONE = 0x0, SELFLAG_TAKEFOCUS = 0x1, SELFLAG_TAKESELECTION = 0x2,
               SELFLAG_EXTENDSELECTION = 0x4, SELFLAG_ADDSELECTION = 0x8,
               SELFLAG_REMOVESELECTION = 0x10;

using HRESULT = LONG;
constexpr HRESULT S_OK = 0, S_FALSE = 1, E_NOTIMPL = static_cast<HRESULT>(0x80004001),
                  E_INVALIDARG = static_cast<HRESULT>(0x80070057),
                  E_FAIL = static_cast<HRESULT>(0x80004005),
                  DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);

// What a window tells about content it draws itself, answered to WM_GETOBJECT. `child` is
// CHILDID_SELF for the object itself or 1..ChildCount for one of its children; a child number out
// of range answers E_INVALIDARG, a property the object does not have DISP_E_MEMBERNOTFOUND (the
// reader then uses what it knows from elsewhere: the window's text, the list box's messages).
// Texts are in the program's code page, as WM_GETTEXT's. A method answering S_OK fills its out
// parameters; otherwise it leaves them alone.
//
// The window keeps the object; the reader uses it at once, while handling the message's answer,
// and asks again the next time (an object may be reused for the next question).
class IAccessible {
 public:
  virtual HRESULT get_accChildCount(LONG* count) = 0;
  virtual HRESULT get_accName(LONG child, std::string* name) = 0;
  virtual HRESULT get_accDescription(LONG child, std::string* description) = 0;
  virtual HRESULT get_accRole(LONG child, LONG* role) = 0;
  virtual HRESULT get_accState(LONG child, DWORD* state) = 0;
  // The name of what accDoDefaultAction does ("Press", "Check").
  virtual HRESULT get_accDefaultAction(LONG child, std::string* action) = 0;
  // Screen coordinates.
  virtual HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, LONG child) = 0;
  virtual HRESULT accDoDefaultAction(LONG child) = 0;
  virtual HRESULT accSelect(LONG flags, LONG child) = 0;

 protected:
  ~IAccessible() = default;
};

// WM_GETOBJECT's answer for `object` (wParam is passed on as the message brought it); 0 for none.
LRESULT LresultFromObject(WPARAM wParam, IAccessible* object);
// The object a window answered WM_GETOBJECT with; null for 0.
IAccessible* ObjectFromLresult(LRESULT result, WPARAM wParam);
// Sends WM_GETOBJECT for `objectId` to `hwnd`: S_OK with the object the window answers, E_FAIL
// (and null) when it answers nothing, which is DefWindowProc's answer. Unlike the platform we
// mirror it makes no stand-in object for windows that answer nothing: the reader reads those
// through their messages.
HRESULT AccessibleObjectFromWindow(HWND hwnd, LONG objectId, IAccessible** object);
