/*
 * Keeps one entry per registration and matches events by their colon-separated parts from the
 * left. Add stores the text as given, which Remove compares exactly, beside the normalised parts,
 * which Wants compares.
 */
#include "access/EventFilter.h"

#include <algorithm>
#include <cctype>

namespace win32::access {

namespace {

// Lower case without dashes and underscores: "state-changed", "StateChanged" and "state_changed"
// name one event.
std::vector<std::string> Parts(std::string_view event) {
  // "object:" splits into "object" and an empty part; the empty tail is dropped below, so it
  // covers every object event.
  std::vector<std::string> parts(1);
  for (const char c : event) {
    if (c == ':') {
      parts.emplace_back();
    } else if (c != '-' && c != '_') {
      parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  while (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  return parts;
}

}  // namespace

void EventFilter::Add(std::string_view client, std::string_view event) {
  std::vector<std::string> parts = Parts(event);
  if (parts.front().empty()) return;  // names nothing
  entries_.push_back({std::string(client), std::string(event), std::move(parts)});
}

void EventFilter::Remove(std::string_view client, std::string_view event) {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.client == client && e.raw == event;
  });
  if (found != entries_.end()) entries_.erase(found);
}

void EventFilter::RemoveClient(std::string_view client) {
  std::erase_if(entries_, [&](const Entry& e) { return e.client == client; });
}

bool EventFilter::Wants(std::string_view event) const {
  if (entries_.empty()) return false;
  const std::vector<std::string> parts = Parts(event);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    // A registration longer than the event cannot match. "object:state-changed" has two parts and
    // matches "object:state-changed:focused", not the reverse.
    if (e.parts.size() > parts.size()) return false;
    for (std::size_t i = 0; i < e.parts.size(); ++i)
      if (e.parts[i] != parts[i]) return false;
    return true;
  });
}

}  // namespace win32::access
