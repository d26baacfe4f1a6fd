// The provider of one desktop: the accessibility bus connection, the objects it answers for, and
// the window layer's events turned into the protocol's (for registered listeners only).
#pragma once

#include <systemd/sd-bus.h>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "access/EventFilter.h"
#include "access/WindowReader.h"
#include "win32/user/Desktop.h"
#include "win32/user/Host.h"

namespace win32::access {

class Provider final : public user::Desktop::Local, public WaitSource {
 public:
  Provider() = default;
  ~Provider() override;
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  // Takes over `bus` (connected and started): registers the objects, asks the registry for its
  // listeners, embeds the application in the desktop, hooks the window layer's events and has
  // `host` wait on the connection. False (and nothing kept) when a step fails.
  bool Attach(sd_bus* bus, Host& host);

  int Descriptor() override;
  short Events() override;
  int TimeoutMs() override;
  void Dispatch() override;

 private:
  using AnyData = std::variant<int, std::string, std::optional<ObjectRef>>;

  static int OnMethod(sd_bus_message* m, void* userdata, sd_bus_error* error);
  static int OnListenerRegistered(sd_bus_message* m, void* userdata, sd_bus_error* error);
  static int OnListenerDeregistered(sd_bus_message* m, void* userdata, sd_bus_error* error);
  static int OnEmbedded(sd_bus_message* m, void* userdata, sd_bus_error* error);
  static int OnRegisteredEvents(sd_bus_message* m, void* userdata, sd_bus_error* error);
  static void OnWinEvent(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                         DWORD thread, DWORD time);

  void OnListenerChange(sd_bus_message* m, bool registered);
  // The objects, the listeners and the embedding in the desktop.
  bool Connect();
  int Handle(sd_bus_message* m);
  int HandleProperties(sd_bus_message* m, const ObjectRef& object, std::string_view member);
  int AppendProperty(sd_bus_message* reply, const ObjectRef& object, std::string_view iface,
                     std::string_view name);
  int AppendRef(sd_bus_message* m, const std::optional<ObjectRef>& object);
  int HandleAccessible(sd_bus_message* m, const ObjectRef& object, std::string_view member);
  int HandleComponent(sd_bus_message* m, const ObjectRef& object, std::string_view member);
  int HandleAction(sd_bus_message* m, const ObjectRef& object, std::string_view member);
  int HandleSelection(sd_bus_message* m, const ObjectRef& object, std::string_view member);
  int HandleApplication(sd_bus_message* m, std::string_view member);
  void Defer(Deferred action);

  void OnEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);
  void Emit(const ObjectRef& object, const char* category, const char* member, const char* detail,
            int detail1, int detail2, const AnyData& any);
  void StateChanged(const ObjectRef& object, State state, bool on);
  void FocusMoved(const ObjectRef& object);

  sd_bus* bus_ = nullptr;
  Host* host_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
  std::string name_;  // our unique name on the bus
  std::string desktopName_ = "org.a11y.atspi.Registry";
  std::string desktopPath_ = "/org/a11y/atspi/accessible/root";
  int applicationId_ = 0;
  bool dispatching_ = false;
  std::vector<Deferred> deferred_;
  EventFilter listeners_;
  WindowReader reader_;
  // What the events have told so far, so that the object losing a state hears of it too.
  std::optional<ObjectRef> focused_;
  std::optional<HWND> active_;
  std::map<HWND, ObjectRef> selectedRow_;
  std::map<HWND, ObjectRef> parentOf_;  // windows the provider saw made, for their removal
};

}  // namespace win32::access
