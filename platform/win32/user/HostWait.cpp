// Host::PollWithSources and the list of sources a host waits on beside the display.
#include <poll.h>

#include <algorithm>
#include <vector>

#include "win32/user/Host.h"

namespace win32 {

void Host::AddWaitSource(WaitSource* source) {
  if (source && std::find(waitSources_.begin(), waitSources_.end(), source) == waitSources_.end())
    waitSources_.push_back(source);
}

void Host::RemoveWaitSource(WaitSource* source) {
  std::erase(waitSources_, source);
}

int Host::PollWithSources(pollfd* fds, int count, int timeoutMs) {
  if (waitSources_.empty()) return poll(fds, static_cast<nfds_t>(count), timeoutMs);
  const std::vector<WaitSource*> sources = waitSources_;  // Dispatch may add or remove sources
  std::vector<pollfd> all(fds, fds + count);
  for (WaitSource* source : sources) {
    all.push_back({source->Descriptor(), source->Events(), 0});  // fd -1 is skipped by poll
    const int limit = source->TimeoutMs();
    if (limit >= 0 && (timeoutMs < 0 || limit < timeoutMs)) timeoutMs = limit;
  }
  const int ready = poll(all.data(), static_cast<nfds_t>(all.size()), timeoutMs);
  int own = ready < 0 ? -1 : 0;
  for (int i = 0; i < count; ++i) {
    fds[i].revents = all[static_cast<std::size_t>(i)].revents;
    if (ready > 0 && fds[i].revents) ++own;
  }
  // Every source gets its turn: one whose time came has nothing to read, yet must run.
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const bool stillThere =
        std::find(waitSources_.begin(), waitSources_.end(), sources[i]) != waitSources_.end();
    if (stillThere) sources[i]->Dispatch();
  }
  return own;
}

}  // namespace win32
