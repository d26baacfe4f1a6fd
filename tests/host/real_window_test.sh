#!/usr/bin/env bash
# The list box demo in a real window under Xvfb, driven with real input (XTest through xdotool)
# and checked on real screenshots (ImageMagick's import):
#   - a click selects the row under the pointer (the highlight colour 0,120,215 covers it);
#   - Down keys move the selection row by row, End to the last row, scrolled into view;
#   - the drop-down list opens a popup window, closes it on Return and, chosen by keyboard,
#     changes the row height;
#   - SIGTERM closes the main window and the program ends with exit code 0.
#
#   real_window_test.sh PATH/TO/listbox_demo
#
# Exits 77 (skipped) when Xvfb, xdotool or import is missing.
set -u

demo=${1:?usage: real_window_test.sh PATH/TO/listbox_demo}
title="Zest list box demo"
# The selected row: the highlight colour, and its inverse where the focus rectangle's dots fall.
selected_colours="(0,120,215) (255,135,40)"
probe_x=150  # a column inside the list box, right of the text

# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
xvfb_require_tools
xvfb_start
xvfb_run_program "$demo"
xvfb_wait_window "$title"

# The probe column of a fresh screenshot: one "y colour" line per pixel.
probe_column() {
  import -window "$wid" png:- 2>/dev/null |
    convert png:- -crop "1x2000+${probe_x}+0" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[ :]+' 'NR > 1 { split($1, xy, ","); print xy[2], $2 }'
}

# The selected runs of a column, one "top height white_below" line per run; white_below counts
# the white pixels right under the run (the list's empty rest).
selected_runs() {
  awk -v colours="$selected_colours" '
    BEGIN { n = split(colours, c, " "); for (i = 1; i <= n; ++i) want[c[i]] = 1 }
    { y = $1; hit = ($2 in want)
      if (hit && !inrun) { top = y; inrun = 1 }
      if (!hit && inrun) { height = y - top; inrun = 0; counting = 1; white = 0 }
      if (!hit && counting) {
        if ($2 == "(255,255,255)") ++white
        else { print top, height, white; counting = 0 }
      }
    }
    END { if (inrun) print top, y - top + 1, 0; else if (counting) print top, height, white }'
}

# Waits (up to 10 s) until the screenshot shows exactly one selected run satisfying $1, an awk
# condition on `top`, `height` and `white`; prints "top height white".
wait_for_run() {
  local condition=$1 runs=""
  for _ in $(seq 1 100); do
    runs=$(probe_column | selected_runs)
    if [ "$(echo "$runs" | grep -c .)" = 1 ] &&
      echo "$runs" | awk "{ top = \$1; height = \$2; white = \$3 } $condition { ok = 1 } END { exit !ok }"; then
      echo "$runs"
      return 0
    fi
    sleep 0.1
  done
  echo "selected runs seen last (top height white): [$runs]" >&2
  return 1
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# The window shows before the program paints it (and, in a sanitizer build on a busy machine,
# well before): input is only sent once the list box is there.
painted=""
for _ in $(seq 1 150); do
  probe_column | grep -q "(255,255,255)" && painted=1 && break
  sleep 0.1
done
[ -n "$painted" ] || fail "the list box was not painted within 15 s"

# 1. A click selects the row under the pointer.
click_y=50
click "$probe_x" "$click_y"
run=$(wait_for_run "top <= $click_y && $click_y < top + height && height >= 10") ||
  fail "a click at y=$click_y highlighted no single row"
read -r top0 row_height _ <<<"$run"
echo "click: row at y=$top0, $row_height px high"

# 2. Down keys move it row by row.
xdotool key --delay 30 Down Down Down
run=$(wait_for_run "top == $top0 + 3 * $row_height && height == $row_height") ||
  fail "three Down keys did not move the highlight three rows (from y=$top0, rows of $row_height)"
echo "down x3: row at y=${run%% *}"

# 3. End selects the last row and scrolls it fully into view at the bottom of the list.
xdotool key End
# Below the last row, less than a row of the list is left.
run=$(wait_for_run "top > $top0 + 3 * $row_height && height == $row_height && white < $row_height") ||
  fail "End did not show the last row at the bottom of the list"
echo "end: row at y=${run%% *}, at the bottom of the list"

# 4. The drop-down list: a click opens its popup (a second, borderless window) and the keyboard
# picks the third choice, taller rows.
# SDL names every window's class after the program.
visible_windows() { xdotool search --onlyvisible --classname "^$(basename "$demo")\$" 2>/dev/null | sort; }
before=$(visible_windows)
click 300 50  # the drop-down list's selection field
opened=""
for _ in $(seq 1 50); do
  opened=$(comm -13 <(echo "$before") <(visible_windows) | head -n 1)
  [ -n "$opened" ] && break
  sleep 0.1
done
[ -n "$opened" ] || fail "clicking the drop-down list showed no popup window"
echo "drop-down: popup window $opened"
xdotool key --delay 30 Down Down Return
for _ in $(seq 1 50); do
  [ "$(visible_windows)" = "$before" ] && break
  sleep 0.1
done
[ "$(visible_windows)" = "$before" ] || fail "Return left the drop-down list's popup open"
# A click then selects a row of the new height.
click "$probe_x" "$click_y"
run=$(wait_for_run "top <= $click_y && $click_y < top + height && height > $row_height") ||
  fail "after choosing 'Large rows' a clicked row is not taller than $row_height px"
read -r top_large height_large _ <<<"$run"
echo "large rows: row at y=$top_large, $height_large px high"

# 5. SIGTERM closes the main window; the program ends by itself, successfully.
xvfb_stop_program
echo "SIGTERM: clean exit"
echo "PASSED"
