# shellcheck shell=bash
# A private Xvfb display for real-window tests, to `source` from a test script:
#
#   source "$(dirname "$0")/../host/xvfb_session.sh"
#   xvfb_require_tools                  # exit 77 (skipped) unless Xvfb, xdotool, ImageMagick,
#                                       # Python's Xlib
#   xvfb_start [WxHxD]                  # $work (temp dir, removed on exit), DISPLAY exported;
#                                       # the screen 1024x768x24 unless given
#   xvfb_run_program PATH [ARGS...]     # $app_pid, output in $work/app.log
#   xvfb_wait_window "Title"            # $wid, the program's visible window of that exact title
#                                       # (fails if the program never reaches the display)
#   ...                                 # xdotool, import; `fail MESSAGE` to stop
#   xvfb_close_window                   # WM_DELETE_WINDOW, as a window manager's close button
#   xvfb_expect_clean_exit "after what" # fails unless the program ends by itself (30 s), code 0
#                                       # and nothing printed
#   xvfb_stop_program                   # SIGTERM; the same
#   xvfb_time_limit SECONDS             # the test's own limit (80 s from xvfb_start unless
#                                       # given): past it the test fails and says what it was
#                                       # waiting for (`waiting_for`), before CTest's TIMEOUT
#                                       # would end it with nothing but "Timeout"
#
# The EXIT trap stops the program and Xvfb and removes $work, also after fail or a signal.

work=""
xvfb_pid=""
app_pid=""
app_command=()
wid=""
# What the test waits for now, and what it saw last: the time limit's message.
waiting_for="the start"
xvfb_watchdog_pid=""
# Where this file is: the LeakSanitizer suppressions lie next to it.
xvfb_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The system's Python, where Debian's python3-xlib is (a Python of the user's own may lack it).
xvfb_python=/usr/bin/python3

xvfb_require_tools() {
  local tool
  for tool in Xvfb xdotool import convert compare; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is missing (Debian packages xvfb, xdotool, imagemagick)"
      exit 77
    fi
  done
  if ! "$xvfb_python" -c "import Xlib" 2>/dev/null; then
    echo "SKIPPED: Python's Xlib is missing (Debian package python3-xlib)"
    exit 77
  fi
}

xvfb_cleanup() {
  if [ -n "$xvfb_watchdog_pid" ]; then
    kill "$xvfb_watchdog_pid" 2>/dev/null
    wait "$xvfb_watchdog_pid" 2>/dev/null
  fi
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
    kill -KILL "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  [ -n "$work" ] && rm -rf "$work"
}

fail() {
  echo "FAILED: $*"
  [ -s "$work/app.log" ] && { echo "--- program output:"; tail -n 20 "$work/app.log"; }
  [ -s "$work/xvfb.log" ] && { echo "--- Xvfb output:"; tail -n 20 "$work/xvfb.log"; }
  exit 1
}

# A timer in the background signals the test when its time is up; the test then fails with
# `waiting_for`. The signal is handled between commands, and the waits here run short ones.
xvfb_time_limit() {
  local seconds=$1
  if [ -n "$xvfb_watchdog_pid" ]; then
    kill "$xvfb_watchdog_pid" 2>/dev/null
    wait "$xvfb_watchdog_pid" 2>/dev/null
  fi
  trap 'fail "no result within the test'"'"'s limit of '"$seconds"' s, while waiting for: $waiting_for"' USR1
  # Its output goes nowhere: CTest waits for every holder of the test's output to finish.
  (sleep "$seconds" && kill -USR1 $$) >/dev/null 2>&1 &
  xvfb_watchdog_pid=$!
}

# Starts Xvfb on a display it picks itself and points DISPLAY (and only it) at it.
xvfb_start() {
  local screen=${1:-1024x768x24}
  work=$(mktemp -d /tmp/zest-real-window.XXXXXX)
  trap xvfb_cleanup EXIT
  trap 'exit 1' INT TERM HUP  # a killed test still cleans up
  [ -n "$xvfb_watchdog_pid" ] || xvfb_time_limit 80
  local display_number
  # Xvfb writes the number of the display it chose to the fd given.
  mkfifo "$work/displayfd"
  # -noreset: the server stays as it is when the last client leaves, as between our probe and
  # the program's own connection.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 4<"$work/displayfd"
  read -r -t 10 display_number <&4 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  exec 4<&-
  export DISPLAY=":$display_number"
  for _ in $(seq 1 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY accepts no connection"
  unset WAYLAND_DISPLAY ZEST_HEADLESS SDL_VIDEODRIVER
  # For sanitizer builds: leaks of the system's libraries are not the program's. The list of
  # suppressions used is not printed: a clean exit prints nothing, sanitized or not.
  export LSAN_OPTIONS="suppressions=$xvfb_session_dir/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

xvfb_run_program() {
  app_command=("$@")
  "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}

# What the display looks like from here when the program could not open it.
xvfb_describe_display() {
  echo "--- DISPLAY=$DISPLAY; the server answers xdotool with: $(xdotool getdisplaygeometry 2>&1)"
  echo "--- sockets:"
  ls -la /tmp/.X11-unix 2>&1
  grep -F ".X11-unix" /proc/net/unix 2>&1
  echo "--- how the program finds the X libraries:"
  timeout 5 env LD_DEBUG=libs "${app_command[@]}" 2>&1 | grep -E "libX11|libxcb|cannot open|zest:" | head -n 20
}

# Waits up to 10 s for the program's visible window titled exactly $1. A program that cannot
# open a display xdotool reaches is started again, twice; after that the test fails, with what
# was seen: the display is there, so the program is at fault.
xvfb_wait_window() {
  local title=$1 attempt
  wid=""
  waiting_for="a visible window titled '$title'"
  for attempt in 1 2 3; do
    for _ in $(seq 1 100); do
      wid=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
      [ -n "$wid" ] && return 0
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$wid" ] && return 0
    kill -0 "$app_pid" 2>/dev/null && fail "no window titled '$title' within 10 s"
    wait "$app_pid" 2>/dev/null
    app_pid=""
    grep -q "cannot open the display" "$work/app.log" ||
      fail "the program ended before showing its window"
    xdotool getdisplaygeometry >/dev/null 2>&1 ||
      fail "the X server went away before the program showed its window"
    echo "attempt $attempt: $(cat "$work/app.log")"
    if [ "$attempt" -lt 3 ]; then
      sleep 1
      xvfb_run_program "${app_command[@]}"
    fi
  done
  xvfb_describe_display
  fail "the program could not open the X display that xdotool reaches, in 3 attempts"
}

# Asks the window $wid to close as a window manager's close button does: WM_DELETE_WINDOW.
xvfb_close_window() {
  "$xvfb_python" - "$wid" <<'PY' || fail "could not send WM_DELETE_WINDOW to window $wid"
import sys
from Xlib import X, display
from Xlib.protocol import event
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
w.send_event(event.ClientMessage(window=w, client_type=protocols,
                                 data=(32, [delete, X.CurrentTime, 0, 0, 0])),
             event_mask=X.NoEventMask)
# A round trip, not just a flush: a client that hangs up is dropped by the server as soon as it
# sees the hang-up, with whatever requests it had not read yet. On a busy machine that was the
# close request itself, which then never reached the program (it waited, correctly, for ever).
d.sync()
d.close()
PY
}

# The program must end by itself within $1 seconds, with exit code 0 and without a word of
# output; $2 says after what, for the failure message.
xvfb_expect_quiet_end() {
  local seconds=$1 what=$2 code
  waiting_for="the program to end by itself $what"
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    # Where it hangs, when a debugger is at hand.
    command -v gdb >/dev/null &&
      gdb -q -batch -p "$app_pid" -ex "thread apply all bt 30" 2>&1 | grep -E "^(#|Thread)"
    fail "the program did not end within $seconds s $what"
  fi
  wait "$app_pid"
  code=$?
  app_pid=""
  [ "$code" = 0 ] || fail "the program ended with exit code $code $what"
  [ -s "$work/app.log" ] && fail "the program printed something $what"
  return 0
}

xvfb_expect_clean_exit() {
  xvfb_expect_quiet_end 30 "$1"
}

# SIGTERM closes the main window; the program must then end by itself within 3 s, successfully
# and silently.
xvfb_stop_program() {
  kill -TERM "$app_pid"
  xvfb_expect_quiet_end 3 "after SIGTERM"
}
