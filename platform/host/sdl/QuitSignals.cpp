/*
 * Turns SIGTERM and SIGINT into bytes in a pipe: the handler writes one, and TakeQuitSignal drains
 * them all into a single answer.
 */
#include "host/sdl/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace win32::sdl {

namespace {

int pipeEnds[2] = {-1, -1};

void OnQuitSignal(int) {
  // write can change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const char byte = 1;
  // A full pipe already says "a signal came".
  [[maybe_unused]] const ssize_t n = write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

void CatchQuitSignals() {
  static const bool installed = [] {
    // Non-blocking at both ends: a full pipe must not stall the handler, nor an empty one the
    // draining read.
    if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return true;
  }();
  (void)installed;
}

int QuitSignalFd() {
  return pipeEnds[0];
}

bool TakeQuitSignal() {
  if (pipeEnds[0] < 0) return false;
  bool came = false;
  char buffer[64];
  while (read(pipeEnds[0], buffer, sizeof buffer) > 0) came = true;
  return came;
}

}  // namespace win32::sdl
