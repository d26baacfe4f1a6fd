#!/usr/bin/env bash
# The demonstration program in a real window under Xvfb, closed as a window manager's close button
# closes it (WM_DELETE_WINDOW) in the states people leave it in; every time it must end by itself
# with exit code 0 and print nothing:
#   - right after start, many times over (a fault of one run in five cannot pass);
#   - after Tab has gone round every control;
#   - after a drop-down list was opened and closed, and with one left open;
#   - after the window was shrunk and brought back;
#   - with SIGTERM at once after the close request, as a session manager logging out does.
#
#   real_window_close_test.sh PATH/TO/ZestListBoxDemo [PLAIN_RUNS [BUSY]]
#
# BUSY (default 0) starts that many processes that keep the processors busy for the whole test, as
# on a loaded CI machine: `real_window_close_test.sh build/app/ZestListBoxDemo 200 4` starts and
# closes the program 200 times on two cores kept busy by four others. A close that is lost fails the
# run that lost it; a display that refuses the program shows in its output.
#
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or Python's Xlib is missing.
set -u

demo=${1:?usage: real_window_close_test.sh PATH/TO/ZestListBoxDemo [PLAIN_RUNS]}
plain_runs=${2:-25}
busy=${3:-0}
title="TZestListBox Example"

# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/../host/xvfb_session.sh"
xvfb_require_tools
xvfb_start
xvfb_time_limit 280

busy_pids=()
stop_busy() {
  [ ${#busy_pids[@]} -gt 0 ] && kill "${busy_pids[@]}" 2>/dev/null
  busy_pids=()
}
for _ in $(seq 1 "$busy"); do
  # No niceness: the load competes with the program as other work on a shared machine does.
  sh -c 'while :; do :; done' &
  busy_pids+=($!)
done
trap 'stop_busy; xvfb_cleanup' EXIT
[ "$busy" -gt 0 ] && echo "$busy busy processes keep the processors loaded"

start() {
  xvfb_run_program "$demo"
  xvfb_wait_window "$title"
}

# SDL names every window's class after the program.
visible_windows() {
  xdotool search --onlyvisible --classname "^$(basename "$demo")\$" 2>/dev/null | sort
}

# True once the program shows $1 windows, waiting up to 5 s.
shows_windows() {
  for _ in $(seq 1 50); do
    [ "$(visible_windows | grep -c .)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

wait_for_windows() {
  shows_windows "$1" || fail "the program does not show $1 windows but $(visible_windows | grep -c .)"
}

# A click that arrives while a slow (sanitized) program is still starting up can be lost, so the
# field is clicked again while no list has appeared.
open_drop_down() {
  for _ in 1 2 3; do
    xdotool mousemove --window "$wid" 378 38 click 1  # the first drop-down list's field
    shows_windows 2 && return 0
  done
  fail "the drop-down list did not open: $(visible_windows | grep -c .) windows"
}

close_and_check() {
  xvfb_close_window
  xvfb_expect_clean_exit "after WM_DELETE_WINDOW $1"
}

for run in $(seq 1 "$plain_runs"); do
  start
  close_and_check "right after start (run $run of $plain_runs)"
done
echo "closed right after start: $plain_runs clean exits"

start
xdotool key --delay 40 Tab Tab Tab Tab Tab Tab
close_and_check "after Tab went round the controls"
echo "closed after Tab went round: clean exit"

start
open_drop_down
xdotool key Escape
wait_for_windows 1
close_and_check "after a drop-down list was opened and closed"
echo "closed after a drop-down list was opened and closed: clean exit"

start
open_drop_down
close_and_check "with a drop-down list open"
echo "closed with a drop-down list open: clean exit"

start
read -r width height < <(xdotool getwindowgeometry --shell "$wid" |
  awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w, h }')
for size in "200 120" "1 1" "$width $height"; do
  # shellcheck disable=SC2086
  xdotool windowsize "$wid" $size
  sleep 0.2
done
close_and_check "after the window was shrunk and brought back"
echo "closed after resizing: clean exit"

start
xvfb_close_window
kill -TERM "$app_pid" 2>/dev/null  # it may be gone already
xvfb_expect_clean_exit "after WM_DELETE_WINDOW and SIGTERM at once"
echo "close request and SIGTERM at once: clean exit"
echo "PASSED"
