#include "host/sdl/EventWait.h"

#include <SDL.h>

#include <poll.h>

#include <algorithm>
#include <vector>

namespace win32::sdl {

namespace {

std::vector<pollfd> PollSet(int first, std::span<const int> fds) {
  std::vector<pollfd> set;
  if (first >= 0) set.push_back({first, POLLIN, 0});
  for (const int fd : fds)
    if (fd >= 0) set.push_back({fd, POLLIN, 0});
  return set;
}

}  // namespace

void WaitForDisplay(const x11::Connection& x11, std::span<const int> fds, int timeoutMs,
                    const PollFunction& poll) {
  if (x11.display) {
    if (x11::EventsAlreadyRead(x11)) return;
    // In slices: an event that SDL or Xlib took off the connection behind our back leaves
    // nothing to read on it, and must not leave the program asleep until the next input.
    constexpr int kSliceMs = 100;
    const int slice = timeoutMs < 0 ? kSliceMs : std::min(timeoutMs, kSliceMs);
    std::vector<pollfd> set = PollSet(x11.fd, fds);
    poll(set.data(), static_cast<int>(set.size()), slice);  // EINTR: a signal, seen by the caller
    return;
  }
  constexpr int kSliceMs = 50;
  std::vector<pollfd> set = PollSet(-1, fds);
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    int slice = kSliceMs;
    if (timeoutMs >= 0) {
      const int left = timeoutMs - static_cast<int>(SDL_GetTicks() - start);
      if (left <= 0) return;
      slice = std::min(slice, left);
    }
    if (SDL_WaitEventTimeout(nullptr, slice)) return;
    if (poll(set.data(), static_cast<int>(set.size()), 0) > 0) return;
  }
}

}  // namespace win32::sdl
