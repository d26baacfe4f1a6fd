/*
 * Puts the program on the accessibility bus as one sd-bus client. StartAccessibility decides
 * whether to run, opens the bus and hands it to Attach, which registers a handler for all object
 * paths, asks the registry who listens and hooks window events. The host then waits on the
 * descriptor and calls Dispatch: questions pass through OnMethod and Handle to one handler per
 * interface, which reads windows through reader_. Window events pass through OnEvent and Emit, and
 * go out only if listeners_ wants them. What changes a window is deferred until the bus library
 * has returned.
 */
#include "access/Provider.h"

#include "access/Accessibility.h"

#include <poll.h>
#include <time.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win32::access {

namespace {

constexpr const char* kRegistryName = "org.a11y.atspi.Registry";
constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";
constexpr const char* kRegistryIface = "org.a11y.atspi.Registry";
// The same text as PathOf gives for the root object, which is how calls to the address passed to
// Embed find it; change both together.
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// The protocol's relation types and coordinate kinds.
constexpr std::uint32_t kRelationLabelFor = 1, kRelationLabelledBy = 2;
constexpr std::uint32_t kCoordsScreen = 0, kCoordsWindow = 1;
constexpr std::uint32_t kLayerWidget = 3, kLayerWindow = 7;

// A reply built and sent, or the error that stopped it.
class Reply {
 public:
  // When the message cannot be made, result_ starts negative, later failures do not replace it,
  // and Send returns it.
  explicit Reply(sd_bus_message* call) { result_ = sd_bus_message_new_method_return(call, &m_); }
  // A reply that was not sent is dropped here, so a handler may build one and still return 0 or
  // answer with an error instead. A sent one is kept alive by the bus while it waits in the queue.
  ~Reply() { sd_bus_message_unref(m_); }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  sd_bus_message* get() { return m_; }
  // Records the first failure of an append.
  Reply& operator<<(int r) {
    if (r < 0 && result_ >= 0) result_ = r;
    return *this;
  }
  // sd-bus reads a handler's result by sign: positive means answered, 0 passes the call on,
  // negative becomes an error reply. That is why success gives 1 here. A null bus means the one
  // the message belongs to.
  int Send() {
    if (result_ < 0) return result_;
    const int r = sd_bus_send(nullptr, m_, nullptr);
    return r < 0 ? r : 1;
  }

 private:
  sd_bus_message* m_ = nullptr;
  int result_ = 0;
};

int ReplyError(sd_bus_message* m, const char* name, const char* text) {
  return sd_bus_reply_method_errorf(m, name, "%s", text);
}

int InvalidArgs(sd_bus_message* m, const char* text) {
  return ReplyError(m, SD_BUS_ERROR_INVALID_ARGS, text);
}

const char* Locale() {
  const char* lang = std::getenv("LC_ALL");
  if (!lang || !*lang) lang = std::getenv("LC_MESSAGES");
  if (!lang || !*lang) lang = std::getenv("LANG");
  return lang && *lang ? lang : "C";
}

// "StateChanged" as the registry's event names spell it: "state-changed".
std::string EventName(const char* member) {
  std::string out;
  for (const char* c = member; *c; ++c) {
    // Each capital but the first starts a new word: "ChildrenChanged" gives "children-changed".
    if (std::isupper(static_cast<unsigned char>(*c)) && c != member) out += '-';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return out;
}

// The window event callback gets no pointer of ours, so the provider is found through the current
// desktop; null means there is none to tell.
Provider* Current() {
  user::Desktop* desktop = user::Desktop::Current();
  return desktop ? desktop->FindLocalState<Provider>() : nullptr;
}

}  // namespace

Provider::~Provider() {
  // The sources of new work stop first: no more events, then no more waiting on the descriptor,
  // and only then does the connection close. Each member is tested because Attach may have stopped
  // early.
  if (hook_) UnhookWinEvent(hook_);
  if (host_) host_->RemoveWaitSource(this);
  if (bus_) {
    sd_bus_flush(bus_);
    sd_bus_flush_close_unref(bus_);
  }
}

bool Provider::Attach(sd_bus* bus, Host& host) {
  // The provider owns the connection from here, whether or not this succeeds; the caller must not
  // release it.
  bus_ = bus;
  if (Connect()) {
    // Covers every event, process and thread; OnEvent picks out what matters. Out of context means
    // the callback arrives through this thread's message loop, after the change, so the object may
    // have changed again by then.
    hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &Provider::OnWinEvent, 0, 0,
                            WINEVENT_OUTOFCONTEXT);
  }
  // One test for both failures, since hook_ is still null when Connect said no. Clearing bus_
  // keeps the destructor from closing it a second time.
  if (!hook_) {
    sd_bus_flush_close_unref(bus_);
    bus_ = nullptr;
    return false;
  }
  host_ = &host;
  host.AddWaitSource(this);
  return true;
}

bool Provider::Connect() {
  const char* unique = nullptr;
  // Waits until the bus has greeted the connection, so a dead bus is noticed here. The name goes
  // into each object reference sent and is copied because the bus owns the text.
  if (sd_bus_get_unique_name(bus_, &unique) < 0 || !unique) return false;
  name_ = unique;
  // A fallback handler serves this path and all below it, so objects need no registration of their
  // own; ObjectAt tells them apart.
  if (sd_bus_add_fallback(bus_, nullptr, "/org/a11y/atspi/accessible", &Provider::OnMethod, this) <
      0)
    return false;
  // Listeners come and go while the program runs; the registry says so.
  if (sd_bus_match_signal_async(bus_, nullptr, kRegistryName, kRegistryPath, kRegistryIface,
                                "EventListenerRegistered", &Provider::OnListenerRegistered, nullptr,
                                this) < 0 ||
      sd_bus_match_signal_async(bus_, nullptr, kRegistryName, kRegistryPath, kRegistryIface,
                                "EventListenerDeregistered", &Provider::OnListenerDeregistered,
                                nullptr, this) < 0)
    return false;
  // Asked after the two matches are placed, so that a listener registering in the meantime is not
  // missed.
  if (sd_bus_call_method_async(bus_, nullptr, kRegistryName, kRegistryPath, kRegistryIface,
                               "GetRegisteredEvents", &Provider::OnRegisteredEvents, this, "") < 0)
    return false;
  // Hands the registry our root object and gets the desktop's in return, which OnEmbedded keeps as
  // the root's parent. Like the call above it does not wait for the answer.
  if (sd_bus_call_method_async(bus_, nullptr, kRegistryName, kRootPath, "org.a11y.atspi.Socket",
                               "Embed", &Provider::OnEmbedded, this, "(so)", name_.c_str(),
                               kRootPath) < 0)
    return false;
  return true;
}

// ---- Waiting -----------------------------------------------------------------------------------

int Provider::Descriptor() {
  return bus_ ? sd_bus_get_fd(bus_) : -1;
}

short Provider::Events() {
  const int events = sd_bus_get_events(bus_);
  return static_cast<short>(events < 0 ? POLLIN : events);
}

int Provider::TimeoutMs() {
  // The library gives an absolute time on the monotonic clock in microseconds, with UINT64_MAX for
  // none; the result is in milliseconds from now, with -1 for no limit.
  std::uint64_t due = 0;
  if (sd_bus_get_timeout(bus_, &due) <= 0 || due == UINT64_MAX) return -1;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
  if (due <= nowUs) return 0;
  // Rounded up, for rounding down would wake the host before the deadline and spin: 1500 us give 2
  // ms. The cap of a minute keeps the value within int; an early wake only computes it again.
  return static_cast<int>(std::min<std::uint64_t>((due - nowUs + 999) / 1000, 60000));
}

void Provider::Dispatch() {
  // The bus library answers one message at a time and cannot be entered again from a handler; a
  // message box opened by a deferred action runs its own loop, which comes back here.
  if (dispatching_ || !bus_) return;
  dispatching_ = true;
  // A bounded turn: a flood of questions must not starve the program's own input.
  for (int turn = 0; turn < 256; ++turn)
    if (sd_bus_process(bus_, nullptr) <= 0) break;
  // Cleared before the actions run, so a message loop that one of them starts can answer questions
  // meanwhile.
  dispatching_ = false;
  std::vector<Deferred> actions;
  // Taken out of the member first: an action may lead back here and defer more, which must neither
  // disturb this loop nor run these actions twice.
  actions.swap(deferred_);
  for (Deferred& action : actions) action();
}

void Provider::Defer(Deferred action) {
  if (action) deferred_.push_back(std::move(action));
}

// ---- Registry ----------------------------------------------------------------------------------

int Provider::OnRegisteredEvents(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* self = static_cast<Provider*>(userdata);
  if (sd_bus_message_is_method_error(m, nullptr)) return 0;
  if (sd_bus_message_enter_container(m, 'a', "(ss)") < 0) return 0;
  // The strings belong to the message; Add makes its own copies. The loop ends at 0, the end of
  // the array, or at an error.
  const char* client = nullptr;
  const char* event = nullptr;
  while (sd_bus_message_read(m, "(ss)", &client, &event) > 0) self->listeners_.Add(client, event);
  return 0;
}

int Provider::OnListenerRegistered(sd_bus_message* m, void* userdata, sd_bus_error*) {
  static_cast<Provider*>(userdata)->OnListenerChange(m, true);
  return 0;
}

int Provider::OnListenerDeregistered(sd_bus_message* m, void* userdata, sd_bus_error*) {
  static_cast<Provider*>(userdata)->OnListenerChange(m, false);
  return 0;
}

// The registry's signal names the client and the event first (later versions add more).
void Provider::OnListenerChange(sd_bus_message* m, bool registered) {
  const char* client = nullptr;
  const char* event = nullptr;
  if (sd_bus_message_read(m, "ss", &client, &event) < 0) return;
  if (registered)
    listeners_.Add(client, event);
  else
    listeners_.Remove(client, event);
}

int Provider::OnEmbedded(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto* self = static_cast<Provider*>(userdata);
  const char* name = nullptr;
  const char* path = nullptr;
  if (!sd_bus_message_is_method_error(m, nullptr) &&
      sd_bus_message_read(m, "(so)", &name, &path) >= 0) {
    self->desktopName_ = name;
    self->desktopPath_ = path;
  }
  return 0;
}

// ---- Questions ---------------------------------------------------------------------------------

int Provider::OnMethod(sd_bus_message* m, void* userdata, sd_bus_error*) {
  if (!sd_bus_message_get_member(m) || !sd_bus_message_get_path(m)) return 0;
  return static_cast<Provider*>(userdata)->Handle(m);
}

int Provider::AppendRef(sd_bus_message* m, const std::optional<ObjectRef>& object) {
  // "No object" has no encoding of its own, so it is sent as our name with the null path.
  if (!object)
    return sd_bus_message_append(m, "(so)", name_.c_str(), std::string(kNullPath).c_str());
  return sd_bus_message_append(m, "(so)", name_.c_str(), PathOf(*object).c_str());
}

int Provider::Handle(sd_bus_message* m) {
  const auto object = ObjectAt(sd_bus_message_get_path(m));
  if (!object) return 0;  // the library answers that there is no such object
  const char* iface = sd_bus_message_get_interface(m);
  // A call may leave out the interface; the empty text matches none below, and the 0 at the end
  // lets the library answer, as it does for interfaces of its own such as introspection.
  const std::string_view interface = iface ? iface : "";
  const std::string_view member = sd_bus_message_get_member(m);
  // Clients keep paths after a window has closed, so existence is checked once here, before a
  // handler reads the object.
  if (!reader_.Exists(*object))
    return ReplyError(m, SD_BUS_ERROR_UNKNOWN_OBJECT, "The object is gone");
  if (interface == kProperties) return HandleProperties(m, *object, member);
  if (interface == kAccessible) return HandleAccessible(m, *object, member);
  if (interface == kComponent && object->kind != ObjectRef::Kind::Root)
    return HandleComponent(m, *object, member);
  if (interface == kAction) return HandleAction(m, *object, member);
  if (interface == kSelection) return HandleSelection(m, *object, member);
  if (interface == kApplication && object->kind == ObjectRef::Kind::Root)
    return HandleApplication(m, member);
  return 0;
}

int Provider::AppendProperty(sd_bus_message* r, const ObjectRef& o, std::string_view iface,
                             std::string_view name) {
  const auto str = [&](const std::string& value) {
    return sd_bus_message_append(r, "v", "s", value.c_str());
  };
  if (iface == kAccessible) {
    if (name == "Name") return str(reader_.Name(o));
    if (name == "Description") return str(reader_.Description(o));
    if (name == "Locale") return str(Locale());
    if (name == "AccessibleId" || name == "HelpText") return str("");
    if (name == "ChildCount") return sd_bus_message_append(r, "v", "i", reader_.ChildCount(o));
    if (name == "Parent") {
      int k = sd_bus_message_open_container(r, 'v', "(so)");
      if (k < 0) return k;
      if (o.kind == ObjectRef::Kind::Root)
        k = sd_bus_message_append(r, "(so)", desktopName_.c_str(), desktopPath_.c_str());
      else
        k = AppendRef(r, reader_.Parent(o));
      if (k < 0) return k;
      return sd_bus_message_close_container(r);
    }
  } else if (iface == kApplication && o.kind == ObjectRef::Kind::Root) {
    if (name == "ToolkitName") return str("Zest");
    if (name == "Version") return str("0.1");
    if (name == "AtspiVersion") return str("2.1");
    if (name == "Id") return sd_bus_message_append(r, "v", "i", applicationId_);
  } else if (iface == kAction && reader_.InterfacesOf(o).action) {
    if (name == "NActions")
      return sd_bus_message_append(r, "v", "i", static_cast<int>(reader_.Actions(o).size()));
  } else if (iface == kSelection && reader_.InterfacesOf(o).selection) {
    if (name == "NSelectedChildren")
      return sd_bus_message_append(r, "v", "i", reader_.SelectedCount(o));
  }
  // HandleProperties tells this apart from a failed append; nothing has been written to r when it
  // is returned.
  return -ENOENT;
}

int Provider::HandleProperties(sd_bus_message* m, const ObjectRef& o, std::string_view member) {
  const char* iface = nullptr;
  const char* name = nullptr;
  if (member == "Get") {
    if (sd_bus_message_read(m, "ss", &iface, &name) < 0) return InvalidArgs(m, "Expected (ss)");
    Reply reply(m);
    // The value goes straight into the reply. If the property is unknown the half-built reply is
    // dropped and an error sent instead; other failures travel through Send.
    const int r = AppendProperty(reply.get(), o, iface, name);
    if (r == -ENOENT) return ReplyError(m, SD_BUS_ERROR_UNKNOWN_PROPERTY, name);
    return (reply << r).Send();
  }
  if (member == "GetAll") {
    if (sd_bus_message_read(m, "s", &iface) < 0) return InvalidArgs(m, "Expected (s)");
    // Has to list each property AppendProperty knows: one left out would answer Get and be absent
    // from GetAll.
    static constexpr std::pair<const char*, const char*> kAll[] = {
        {kAccessible, "Name"},
        {kAccessible, "Description"},
        {kAccessible, "Parent"},
        {kAccessible, "ChildCount"},
        {kAccessible, "Locale"},
        {kAccessible, "AccessibleId"},
        {kAccessible, "HelpText"},
        {kApplication, "ToolkitName"},
        {kApplication, "Version"},
        {kApplication, "AtspiVersion"},
        {kApplication, "Id"},
        {kAction, "NActions"},
        {kSelection, "NSelectedChildren"}};
    Reply reply(m);
    reply << sd_bus_message_open_container(reply.get(), 'a', "{sv}");
    for (const auto& [in, prop] : kAll) {
      if (std::string_view(in) != iface) continue;
      // Probe first: an interface the object lacks leaves the dictionary empty.
      sd_bus_message* probe = nullptr;
      if (sd_bus_message_new_method_return(m, &probe) < 0) break;
      // Written to a throwaway message, because a dictionary entry already opened in the reply
      // could not be taken back if its value failed.
      const int has = AppendProperty(probe, o, in, prop);
      sd_bus_message_unref(probe);
      if (has < 0) continue;
      // The chain relies on << evaluating its left side first, as C++ has promised since C++17:
      // entry opened, key, value, entry closed.
      reply << sd_bus_message_open_container(reply.get(), 'e', "sv")
            << sd_bus_message_append(reply.get(), "s", prop)
            << AppendProperty(reply.get(), o, in, prop)
            << sd_bus_message_close_container(reply.get());
    }
    reply << sd_bus_message_close_container(reply.get());
    return reply.Send();
  }
  if (member == "Set") {
    if (sd_bus_message_read(m, "ss", &iface, &name) < 0) return InvalidArgs(m, "Expected (ssv)");
    // The registry numbers the applications it embeds.
    if (o.kind == ObjectRef::Kind::Root && std::string_view(iface) == kApplication &&
        std::string_view(name) == "Id") {
      int id = 0;
      if (sd_bus_message_read(m, "v", "i", &id) < 0) return InvalidArgs(m, "Id is an int");
      applicationId_ = id;
      return sd_bus_reply_method_return(m, "");
    }
    return ReplyError(m, SD_BUS_ERROR_PROPERTY_READ_ONLY, name);
  }
  return 0;
}

int Provider::HandleAccessible(sd_bus_message* m, const ObjectRef& o, std::string_view member) {
  // Made before the member is known; an unknown member returns 0 and the destructor drops it.
  Reply reply(m);
  sd_bus_message* r = reply.get();
  if (member == "GetChildAtIndex") {
    int index = 0;
    if (sd_bus_message_read(m, "i", &index) < 0) return InvalidArgs(m, "Expected (i)");
    reply << AppendRef(r, reader_.ChildAt(o, index));
  } else if (member == "GetChildren") {
    reply << sd_bus_message_open_container(r, 'a', "(so)");
    for (const ObjectRef& child : reader_.Children(o)) reply << AppendRef(r, child);
    reply << sd_bus_message_close_container(r);
  } else if (member == "GetIndexInParent") {
    reply << sd_bus_message_append(r, "i", reader_.IndexInParent(o));
  } else if (member == "GetRelationSet") {
    reply << sd_bus_message_open_container(r, 'a', "(ua(so))");
    // A relation is its type and an array of targets, here always one. Without a target nothing is
    // written, so the set may be empty.
    const auto relation = [&](std::uint32_t type, const std::optional<ObjectRef>& target) {
      if (!target) return;
      reply << sd_bus_message_open_container(r, 'r', "ua(so)")
            << sd_bus_message_append(r, "u", type) << sd_bus_message_open_container(r, 'a', "(so)")
            << AppendRef(r, target) << sd_bus_message_close_container(r)
            << sd_bus_message_close_container(r);
    };
    relation(kRelationLabelledBy, reader_.LabelledBy(o));
    relation(kRelationLabelFor, reader_.LabelFor(o));
    reply << sd_bus_message_close_container(r);
  } else if (member == "GetRole") {
    reply << sd_bus_message_append(r, "u", static_cast<std::uint32_t>(reader_.RoleOf(o)));
  } else if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
    reply << sd_bus_message_append(r, "s", RoleName(reader_.RoleOf(o)));
  } else if (member == "GetState") {
    const StateSet states = reader_.States(o);
    // The 2 is the element count that precedes the words, low word first. Checkable, bit 41, lands
    // in the second word at bit 9.
    reply << sd_bus_message_append(r, "au", 2, states.Word(0), states.Word(1));
  } else if (member == "GetAttributes") {
    reply << sd_bus_message_append(r, "a{ss}", 1, "toolkit", "Zest");
  } else if (member == "GetApplication") {
    reply << AppendRef(r, ObjectRef::Root());
  } else if (member == "GetInterfaces") {
    const Interfaces in = reader_.InterfacesOf(o);
    std::vector<const char*> names{kAccessible};
    if (in.application) names.push_back(kApplication);
    if (in.component) names.push_back(kComponent);
    if (in.action) names.push_back(kAction);
    if (in.selection) names.push_back(kSelection);
    reply << sd_bus_message_open_container(r, 'a', "s");
    for (const char* name : names) reply << sd_bus_message_append(r, "s", name);
    reply << sd_bus_message_close_container(r);
  } else {
    return 0;
  }
  return reply.Send();
}

int Provider::HandleComponent(sd_bus_message* m, const ObjectRef& o, std::string_view member) {
  // Screen coordinates, or relative to the top-level window the object is in.
  const auto origin = [&](std::uint32_t coords) {
    if (coords != kCoordsWindow || !IsWindow(o.hwnd)) return POINT{0, 0};
    RECT top{};
    GetWindowRect(GetAncestor(o.hwnd, GA_ROOT), &top);
    return POINT{top.left, top.top};
  };
  Reply reply(m);
  sd_bus_message* r = reply.get();
  std::uint32_t coords = kCoordsScreen;
  int x = 0, y = 0;
  if (member == "GetExtents" || member == "GetPosition") {
    if (sd_bus_message_read(m, "u", &coords) < 0) return InvalidArgs(m, "Expected (u)");
    const Extents e = reader_.ExtentsOf(o);
    // Subtracting the origin turns screen coordinates into the asked kind: an object at 120 in a
    // window whose left edge is 100 is reported at 20.
    const POINT at = origin(coords);
    if (member == "GetExtents")
      reply << sd_bus_message_append(r, "(iiii)", e.x - at.x, e.y - at.y, e.width, e.height);
    else
      reply << sd_bus_message_append(r, "ii", e.x - at.x, e.y - at.y);
  } else if (member == "GetSize") {
    const Extents e = reader_.ExtentsOf(o);
    reply << sd_bus_message_append(r, "ii", e.width, e.height);
  } else if (member == "Contains" || member == "GetAccessibleAtPoint") {
    if (sd_bus_message_read(m, "iiu", &x, &y, &coords) < 0) return InvalidArgs(m, "Expected (iiu)");
    const POINT at = origin(coords);
    // The other direction: a question at 20 in that window is tested at 120 on the screen, where
    // the extents are given.
    const POINT p{x + at.x, y + at.y};
    const Extents e = reader_.ExtentsOf(o);
    // Right and bottom edges lie outside: x 10 and width 5 cover 10 to 14.
    const bool inside = p.x >= e.x && p.y >= e.y && p.x < e.x + e.width && p.y < e.y + e.height;
    if (member == "Contains")
      reply << sd_bus_message_append(r, "b", inside);
    else
      reply << AppendRef(r, inside ? reader_.AtPoint(o, p) : std::nullopt);
  } else if (member == "GetLayer") {
    const bool window = o.kind == ObjectRef::Kind::Window && !GetParent(o.hwnd);
    reply << sd_bus_message_append(r, "u", window ? kLayerWindow : kLayerWidget);
  } else if (member == "GetMDIZOrder") {
    reply << sd_bus_message_append(r, "n", static_cast<std::int16_t>(0));
  } else if (member == "GetAlpha") {
    reply << sd_bus_message_append(r, "d", 1.0);
  } else if (member == "GrabFocus") {
    // The reader returns the work instead of doing it. The reply says whether there is any, and
    // Defer leaves it for Dispatch, because an action that opens a message loop inside a handler
    // would find the bus library busy.
    Deferred action = reader_.GrabFocus(o);
    reply << sd_bus_message_append(r, "b", static_cast<bool>(action));
    Defer(std::move(action));
  } else if (member == "ScrollTo" || member == "ScrollToPoint" || member == "SetExtents" ||
             member == "SetPosition" || member == "SetSize") {
    reply << sd_bus_message_append(r, "b", false);  // the reader moves nothing of ours
  } else {
    return 0;
  }
  return reply.Send();
}

int Provider::HandleAction(sd_bus_message* m, const ObjectRef& o, std::string_view member) {
  const std::vector<ActionInfo> actions = reader_.Actions(o);
  Reply reply(m);
  sd_bus_message* r = reply.get();
  if (member == "GetActions") {
    reply << sd_bus_message_open_container(r, 'a', "(sss)");
    for (const ActionInfo& a : actions)
      reply << sd_bus_message_append(r, "(sss)", a.name.c_str(), a.description.c_str(), "");
    reply << sd_bus_message_close_container(r);
    return reply.Send();
  }
  int index = 0;
  // The members left all take an index as their first argument, so it is read once for all of
  // them.
  if (sd_bus_message_read(m, "i", &index) < 0) return InvalidArgs(m, "Expected (i)");
  const bool valid = index >= 0 && static_cast<std::size_t>(index) < actions.size();
  // An index out of range yields empty texts instead of an error. none has to outlive the
  // reference a.
  const ActionInfo none;
  const ActionInfo& a = valid ? actions[static_cast<std::size_t>(index)] : none;
  if (member == "GetName" || member == "GetLocalizedName") {
    reply << sd_bus_message_append(r, "s", a.name.c_str());
  } else if (member == "GetDescription") {
    reply << sd_bus_message_append(r, "s", a.description.c_str());
  } else if (member == "GetKeyBinding") {
    reply << sd_bus_message_append(r, "s", "");
  } else if (member == "DoAction") {
    Deferred action = reader_.DoAction(o, index);
    reply << sd_bus_message_append(r, "b", static_cast<bool>(action));
    Defer(std::move(action));
  } else {
    return 0;
  }
  return reply.Send();
}

int Provider::HandleSelection(sd_bus_message* m, const ObjectRef& o, std::string_view member) {
  Reply reply(m);
  sd_bus_message* r = reply.get();
  const auto done = [&](Deferred action) {
    reply << sd_bus_message_append(r, "b", static_cast<bool>(action));
    Defer(std::move(action));
  };
  if (member == "SelectAll") {
    done(reader_.SelectAll(o));
    return reply.Send();
  }
  if (member == "ClearSelection") {
    done(reader_.ClearSelection(o));
    return reply.Send();
  }
  int index = 0;
  if (sd_bus_message_read(m, "i", &index) < 0) return InvalidArgs(m, "Expected (i)");
  if (member == "GetSelectedChild") {
    // Here the index counts selected children only, whereas SelectChild counts all children.
    reply << AppendRef(r, reader_.SelectedChild(o, index));
  } else if (member == "SelectChild") {
    done(reader_.Select(o, index, true));
  } else if (member == "DeselectChild") {
    done(reader_.Select(o, index, false));
  } else if (member == "DeselectSelectedChild") {
    // Turns the n-th selected child into its position among all children. Child numbers start at 1
    // and positions at 0, so child 3 is position 2. Without such a child the empty action answers
    // false.
    const auto child = reader_.SelectedChild(o, index);
    done(child ? reader_.Select(o, child->child - 1, false) : Deferred());
  } else if (member == "IsChildSelected") {
    reply << sd_bus_message_append(r, "b", reader_.IsChildSelected(o, index));
  } else {
    return 0;
  }
  return reply.Send();
}

int Provider::HandleApplication(sd_bus_message* m, std::string_view member) {
  if (member == "GetLocale") return sd_bus_reply_method_return(m, "s", Locale());
  return 0;
}

// ---- Events ------------------------------------------------------------------------------------

void Provider::OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD,
                          DWORD) {
  if (Provider* self = Current()) self->OnEvent(event, hwnd, idObject, idChild);
}

void Provider::Emit(const ObjectRef& o, const char* category, const char* member,
                    const char* detail, int detail1, int detail2, const AnyData& any) {
  // Builds the name in the form listeners register, for instance "object:state-changed:focused";
  // an empty detail leaves two parts. The test comes before a message is made.
  std::string event = std::string(category) + ":" + EventName(member);
  if (*detail) event += std::string(":") + detail;
  if (!listeners_.Wants(event)) return;
  // The category with a capital names the interface: "object" gives org.a11y.atspi.Event.Object.
  // It must not be empty.
  std::string iface = "org.a11y.atspi.Event.";
  iface += static_cast<char>(std::toupper(static_cast<unsigned char>(category[0])));
  iface += category + 1;
  sd_bus_message* s = nullptr;
  if (sd_bus_message_new_signal(bus_, &s, PathOf(o).c_str(), iface.c_str(), member) < 0) return;
  // The body is fixed: detail text, two numbers, a variant and a dictionary. Each step runs only
  // if the ones before it worked, and a message that failed part way is dropped unsent.
  int r = sd_bus_message_append(s, "sii", detail, detail1, detail2);
  if (const int* number = std::get_if<int>(&any)) {
    if (r >= 0) r = sd_bus_message_append(s, "v", "i", *number);
  } else if (const std::string* text = std::get_if<std::string>(&any)) {
    if (r >= 0) r = sd_bus_message_append(s, "v", "s", text->c_str());
  } else {
    if (r >= 0) r = sd_bus_message_open_container(s, 'v', "(so)");
    if (r >= 0) r = AppendRef(s, std::get<std::optional<ObjectRef>>(any));
    if (r >= 0) r = sd_bus_message_close_container(s);
  }
  if (r >= 0) r = sd_bus_message_append(s, "a{sv}", 0);
  if (r >= 0) sd_bus_send(bus_, s, nullptr);
  sd_bus_message_unref(s);
}

void Provider::StateChanged(const ObjectRef& o, State state, bool on) {
  Emit(o, "object", "StateChanged", StateName(state), on ? 1 : 0, 0, 0);
}

void Provider::FocusMoved(const ObjectRef& o) {
  // The old object hears of its loss first, unless it has gone or is the same one. focused_ then
  // moves even if Emit finds no listener for the events.
  if (focused_ && *focused_ != o && reader_.Exists(*focused_))
    StateChanged(*focused_, State::Focused, false);
  focused_ = o;
  StateChanged(o, State::Focused, true);
  Emit(o, "focus", "Focus", "", 0, 0, 0);
}

void Provider::OnEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  // Nobody listens: no work at all, not even reading the window.
  if (listeners_.Empty()) return;
  const bool window = idObject == OBJID_WINDOW;
  // Carets, scroll bars, menus and other parts of a window are not reported.
  if (!window && idObject != OBJID_CLIENT) return;
  const ObjectRef o = idChild > 0 ? ObjectRef::Child(hwnd, idChild) : ObjectRef::Window(hwnd);
  switch (event) {
    case EVENT_OBJECT_DESTROY: {
      // Handled before the existence check below, which a destroyed window would fail. Its parent
      // can no longer be asked for, so the one noted in parentOf_ is used; a window not noted
      // there is dropped silently. The index -1 says the position is unknown.
      const auto parent = parentOf_.find(hwnd);
      if (parent == parentOf_.end()) return;
      Emit(parent->second, "object", "ChildrenChanged", "remove", -1, 0, o);
      parentOf_.erase(parent);
      // What is remembered for the window goes with it, for a handle may be used again for a new
      // one.
      if (focused_ && focused_->hwnd == hwnd) focused_.reset();
      selectedRow_.erase(hwnd);
      return;
    }
    default:
      break;
  }
  // Events are delivered after the fact: the object may be gone since.
  if (!reader_.Exists(o)) return;
  switch (event) {
    case EVENT_OBJECT_CREATE:
    case EVENT_OBJECT_SHOW:
    case EVENT_OBJECT_HIDE: {
      // A drop-down list's popup is shown through its combo box, not as a window of its own.
      char cls[16] = "";
      RealGetWindowClassA(hwnd, cls, sizeof cls);
      if (std::strcmp(cls, "ComboLBox") == 0) return;
      const auto parent = reader_.Parent(o);
      if (!parent) return;
      // Noted even for a hidden window that is not announced yet, because its destruction needs
      // it.
      parentOf_[hwnd] = *parent;
      if (event == EVENT_OBJECT_CREATE) {
        if (IsWindowVisible(hwnd))
          Emit(*parent, "object", "ChildrenChanged", "add", reader_.IndexInParent(o), 0, o);
        return;
      }
      const bool shown = event == EVENT_OBJECT_SHOW;
      StateChanged(o, State::Showing, shown);
      StateChanged(o, State::Visible, shown);
      // A hidden window leaves its parent's children as far as listeners are told, though it still
      // exists.
      Emit(*parent, "object", "ChildrenChanged", shown ? "add" : "remove",
           shown ? reader_.IndexInParent(o) : -1, 0, o);
      return;
    }
    case EVENT_OBJECT_FOCUS: {
      if (GetFocus() != hwnd) return;  // the focus has moved on since
      // A list with rows has its caret row focused.
      FocusMoved(idChild > 0 ? o : reader_.Focused().value_or(o));
      return;
    }
    case EVENT_SYSTEM_FOREGROUND: {
      // The window left behind is told first, and skipped when it has been destroyed since.
      if (active_ && *active_ != hwnd && IsWindow(*active_)) {
        StateChanged(ObjectRef::Window(*active_), State::Active, false);
        Emit(ObjectRef::Window(*active_), "window", "Deactivate", "", 0, 0,
             reader_.Name(ObjectRef::Window(*active_)));
      }
      active_ = hwnd;
      StateChanged(o, State::Active, true);
      Emit(o, "window", "Activate", "", 0, 0, reader_.Name(o));
      return;
    }
    case EVENT_OBJECT_SELECTION:
    case EVENT_OBJECT_SELECTIONADD:
    case EVENT_OBJECT_SELECTIONREMOVE:
    case EVENT_OBJECT_SELECTIONWITHIN: {
      const ObjectRef list = ObjectRef::Window(hwnd);
      // This event replaces the whole selection with one row, so the row remembered from before is
      // reported as unselected. Add and remove concern a single row and leave selectedRow_ alone.
      if (event == EVENT_OBJECT_SELECTION) {
        const auto before = selectedRow_.find(hwnd);
        if (before != selectedRow_.end() && before->second != o && reader_.Exists(before->second))
          StateChanged(before->second, State::Selected, false);
        if (idChild > 0) {
          selectedRow_[hwnd] = o;
          StateChanged(o, State::Selected, true);
        } else {
          selectedRow_.erase(hwnd);
        }
      } else if (idChild > 0) {
        StateChanged(o, State::Selected, event != EVENT_OBJECT_SELECTIONREMOVE);
      }
      Emit(list, "object", "SelectionChanged", "", 0, 0, 0);
      return;
    }
    case EVENT_OBJECT_STATECHANGE: {
      // The event does not say which state changed, so the present ones are read and reported as
      // they are, changed or not.
      const StateSet states = reader_.States(o);
      if (states.Has(State::Checkable)) StateChanged(o, State::Checked, states.Has(State::Checked));
      if (states.Has(State::Expandable)) {
        const bool expanded = states.Has(State::Expanded);
        StateChanged(o, State::Expanded, expanded);
        // A row that grows shows its extended text: the reader says it after the expansion.
        const std::string description = reader_.Description(o);
        if (expanded && !description.empty())
          Emit(o, "object", "PropertyChange", "accessible-description", 0, 0, description);
      }
      return;
    }
    case EVENT_OBJECT_VALUECHANGE:
      // A drop-down list is named by its choice.
      Emit(o, "object", "PropertyChange", "accessible-name", 0, 0, reader_.Name(o));
      Emit(o, "object", "SelectionChanged", "", 0, 0, 0);
      return;
    case EVENT_OBJECT_NAMECHANGE:
      Emit(o, "object", "PropertyChange", "accessible-name", 0, 0, reader_.Name(o));
      return;
    case EVENT_OBJECT_DESCRIPTIONCHANGE:
      Emit(o, "object", "PropertyChange", "accessible-description", 0, 0, reader_.Description(o));
      return;
    case EVENT_OBJECT_REORDER: {
      // The rows changed: one notice for the whole change (a rebuild of a million rows included),
      // naming the last row, or the list itself when it is empty now.
      const int count = reader_.ChildCount(o);
      if (count > 0)
        Emit(o, "object", "ChildrenChanged", "add", count - 1, 0, reader_.ChildAt(o, count - 1));
      else
        Emit(o, "object", "ChildrenChanged", "remove", 0, 0, std::optional<ObjectRef>(o));
      // A remembered row beyond the new end would name nothing, so it is forgotten.
      const auto before = selectedRow_.find(hwnd);
      if (before != selectedRow_.end() && !reader_.Exists(before->second))
        selectedRow_.erase(before);
      return;
    }
    default:
      return;
  }
}

// ---- Starting ----------------------------------------------------------------------------------

Want WantFromEnvironment(const char* value) {
  if (!value || !*value) return Want::AskDesktop;
  if (std::strcmp(value, "1") == 0) return Want::Yes;
  if (std::strcmp(value, "0") == 0) return Want::No;
  return Want::AskDesktop;
}

bool DesktopWants(std::optional<bool> isEnabled, std::optional<bool> screenReaderEnabled) {
  return isEnabled.value_or(false) || screenReaderEnabled.value_or(false);
}

namespace {

std::optional<bool> StatusProperty(sd_bus* session, const char* name) {
  int value = 0;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  // sd-bus reads a boolean into an int, hence the type of value. A failed read gives null, not
  // false, so the caller can tell them apart.
  const int r = sd_bus_get_property_trivial(session, "org.a11y.Bus", "/org/a11y/bus",
                                            "org.a11y.Status", name, &error, 'b', &value);
  sd_bus_error_free(&error);
  if (r < 0) return std::nullopt;
  return value != 0;
}

// The accessibility bus's address from the session bus, when the desktop has one and wants it
// used; empty otherwise.
std::string AccessibilityBusAddress(Want want) {
  sd_bus* session = nullptr;
  if (sd_bus_open_user(&session) < 0) return {};
  std::string address;
  sd_bus_set_method_call_timeout(session, 5 * 1000 * 1000);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  // With Yes the desktop's opinion is skipped and GetAddress is called at once, which may start
  // the bus service.
  bool go = want == Want::Yes;
  if (!go) {
    // Asked without starting it: a desktop with a screen reader has its bus running already.
    int owned = 0;
    if (sd_bus_call_method(session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                           "org.a11y.Bus") >= 0 &&
        sd_bus_message_read(reply, "b", &owned) >= 0 && owned)
      go = DesktopWants(StatusProperty(session, "IsEnabled"),
                        StatusProperty(session, "ScreenReaderEnabled"));
    // Both are used again by the next call, so they are released and back to null first.
    reply = sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
  }
  const char* text = nullptr;
  // text points into the reply, so it is copied before the reply is released. Any failure leaves
  // the address empty, and the caller then starts nothing.
  if (go &&
      sd_bus_call_method(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                         &error, &reply, "") >= 0 &&
      sd_bus_message_read(reply, "s", &text) >= 0 && text)
    address = text;
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  sd_bus_flush_close_unref(session);
  return address;
}

}  // namespace

bool StartAccessibility(Host& host) {
  const Want want = WantFromEnvironment(std::getenv("ZEST_ACCESSIBILITY"));
  if (want == Want::No) return false;
  user::Desktop* desktop = user::Desktop::Current();
  // One provider per desktop: a second start answers false and leaves the first running.
  if (!desktop || desktop->FindLocalState<Provider>()) return false;
  const std::string address = AccessibilityBusAddress(want);
  if (address.empty()) return false;
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return false;
  // Being a bus client makes the library say hello and get the unique name Connect asks for.
  if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
      sd_bus_start(bus) < 0) {
    // Until Attach is called the connection is ours to release; after that it is the provider's.
    sd_bus_unref(bus);
    return false;
  }
  sd_bus_set_method_call_timeout(bus, 5 * 1000 * 1000);
  Provider& provider = desktop->LocalState<Provider>();
  if (!provider.Attach(bus, host)) {
    std::fprintf(stderr, "zest: the accessibility bus at %s did not take the program\n",
                 address.c_str());
    return false;  // the provider keeps nothing running: no hook, no source
  }
  return true;
}

}  // namespace win32::access
