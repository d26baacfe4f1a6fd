// The events listeners have registered for with the registry, by the client that asked: the
// provider sends an event only when some listener wants it, and does no work for one nobody does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win32::access {

class EventFilter {
 public:
  // `event` as the registry reports it: "object:state-changed:focused", "object:" (every object
  // event), "focus:", "window:activate"... Letters' case and the dashes in names do not matter.
  void Add(std::string_view client, std::string_view event);
  // Removes one registration of `event` by `client` (a client may register an event twice).
  void Remove(std::string_view client, std::string_view event);
  // Removes everything `client` registered (it left the bus).
  void RemoveClient(std::string_view client);
  void Clear() { entries_.clear(); }

  // Whether a listener wants `event`, given whole ("object:state-changed:focused").
  bool Wants(std::string_view event) const;
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string client;
    std::string raw;
    std::vector<std::string> parts;  // category, kind, detail, normalised; empty: any
  };
  std::vector<Entry> entries_;
};

}  // namespace win32::access
