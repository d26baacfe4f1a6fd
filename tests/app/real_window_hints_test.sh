#!/usr/bin/env bash
# The demonstration's hints in a real window under Xvfb: the pointer moved (XTest, xdotool) onto
# the MultiSelect check box and left there brings up the hint window, a window of its own
# titled with the hint's text, near the pointer and painted in the tip colour; moving onto the
# list takes it away again. Then the program closes cleanly.
#
#   real_window_hints_test.sh PATH/TO/ZestListBoxDemo
#
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or Python's Xlib is missing.
set -u

demo=${1:?usage: real_window_hints_test.sh PATH/TO/ZestListBoxDemo}
title="TZestListBox Example"
hint="Lets several rows be selected at once (Ctrl and Shift with the mouse)"
tip_colour="255,255,225"  # clInfoBk

# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/../host/xvfb_session.sh"
xvfb_require_tools
xvfb_start
shots=${ZEST_SCREENSHOT_DIR:-$work/screenshots}
mkdir -p "$shots" || fail "cannot create the screenshot directory $shots"
xvfb_run_program "$demo"
xvfb_wait_window "$title"

# The hint's window, when it is on the screen.
hint_window() { xdotool search --onlyvisible --name "^${hint//(/\\(}" 2>/dev/null | head -n 1; }

# Over the check box (client 248,98, 97 x 17), moving a little each time until the hint shows:
# the first moves may come before the window takes input.
waiting_for="the hint window over the MultiSelect check box"
tip=""
for step in $(seq 1 40); do
  xdotool mousemove --window "$wid" $((255 + step % 5)) 105
  for _ in $(seq 1 10); do
    tip=$(hint_window)
    [ -n "$tip" ] && break 2
    sleep 0.1
  done
done
[ -n "$tip" ] || fail "no window titled '$hint' appeared; visible windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>&1 | head)"

eval "$(xdotool getwindowgeometry --shell "$tip")"
eval "$(xdotool getmouselocation --shell)"
pointer_x=$X pointer_y=$Y
eval "$(xdotool getwindowgeometry --shell "$tip")"
echo "hint at $X,$Y size ${WIDTH}x$HEIGHT; pointer at $pointer_x,$pointer_y"
[ "$Y" -gt "$pointer_y" ] && [ "$Y" -lt $((pointer_y + 40)) ] ||
  fail "the hint is not just below the pointer"
[ "$X" -le $((pointer_x + 2)) ] && [ $((X + WIDTH)) -gt "$pointer_x" ] ||
  fail "the hint is not at the pointer's left edge"
import -window root "png:$shots/hint.png" 2>/dev/null || fail "no screenshot"
inside=$(convert "$shots/hint.png" -crop "1x1+$((X + 3))+$((Y + HEIGHT / 2))" -depth 8 txt:- |
  awk -F'[ :(),]+' 'NR == 2 { print $3 "," $4 "," $5 }')
[ "$inside" = "$tip_colour" ] || fail "the hint is painted $inside inside, not $tip_colour"

waiting_for="the hint to go once the pointer is on the list"
xdotool mousemove --window "$wid" 200 270
for _ in $(seq 1 100); do
  [ -z "$(hint_window)" ] && break
  sleep 0.1
done
[ -z "$(hint_window)" ] || fail "the hint stayed after the pointer left the check box"
echo "hint shown and hidden"

xvfb_close_window
xvfb_expect_clean_exit "after closing the main window"
echo "PASSED"
