#!/usr/bin/env bash
# The list box's Ctrl+C and the display's clipboard under Xvfb, both ways, in several scripts
# under the UTF-8 code page:
#   - three rows selected with real clicks (Ctrl held for the second and third) and Ctrl+C
#     typed: `xclip -o -selection clipboard` reads their captions, one per line, in row order;
#   - text another program copies (xclip -i) reads back unchanged in the program (F8 prints the
#     clipboard's text through the class library's Clipboard object, GetClipboardData beneath).
#
#   real_window_clipboard_test.sh PATH/TO/app_CopiedRows
#
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick, Python's Xlib or xclip is missing.
set -u

program=${1:?usage: real_window_clipboard_test.sh PATH/TO/app_CopiedRows}
title="Copied rows"

# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/../host/xvfb_session.sh"
xvfb_require_tools
if ! command -v xclip >/dev/null; then
  echo "SKIPPED: xclip is missing (Debian package xclip)"
  exit 77
fi
xvfb_start
ZEST_CODEPAGE=65001 xvfb_run_program "$program"
xvfb_wait_window "$title"

# Rows are 24 pixels high below the list's 18-pixel header band (the list at 8, 8 in the client
# area, inside a 2-pixel edge).
row_y() { echo $((8 + 2 + 18 + 24 * $1 + 12)); }

# Clicks row $1 (with Ctrl held when $2 is "ctrl") until the program reports the click: the
# window may show before it takes input.
click_row() {
  local row=$1 with=${2:-} before
  waiting_for="the program to report a click on row $row"
  before=$(grep -c '^clicked' "$work/app.log")
  for _ in $(seq 1 50); do
    if [ "$with" = ctrl ]; then
      xdotool mousemove --window "$wid" 60 "$(row_y "$row")" keydown ctrl click 1 keyup ctrl
    else
      xdotool mousemove --window "$wid" 60 "$(row_y "$row")" click 1
    fi
    for _ in $(seq 1 10); do
      [ "$(grep -c '^clicked' "$work/app.log")" -gt "$before" ] && return 0
      sleep 0.1
    done
  done
  fail "no click on row $row reached the program: $(cat "$work/app.log")"
}

click_row 4
click_row 1 ctrl
click_row 2 ctrl

expected=$'Ελληνικά\nРусский\n日本語'
waiting_for="xclip to read the copied rows"
seen=""
for _ in $(seq 1 100); do
  xdotool key --window "$wid" ctrl+c
  seen=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
  [ "$seen" = "$expected" ] && break
  sleep 0.2
done
[ "$seen" = "$expected" ] || fail "xclip read '$seen', not the three captions in row order"
echo "copied: $(echo "$seen" | tr '\n' '|')"

# xclip serves its text from the background until another program takes the clipboard.
pasted=$'Ünïcödé ✓ עברית\n한국어 العربية'
printf '%s' "$pasted" | xclip -i -selection clipboard 2>/dev/null
waiting_for="the program to read what xclip copied"
line=""
for _ in $(seq 1 100); do
  xdotool key --window "$wid" F8
  for _ in $(seq 1 10); do
    line=$(grep '^clipboard' "$work/app.log" | tail -n 1)
    [ "$line" = "clipboard [${pasted//$'\n'/|}]" ] && break 2
    sleep 0.1
  done
done
[ "$line" = "clipboard [${pasted//$'\n'/|}]" ] ||
  fail "the program read '$line' from the clipboard xclip filled"
echo "pasted: $line"

kill -TERM "$app_pid"
for _ in $(seq 1 30); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end within 3 s after SIGTERM"
wait "$app_pid"
code=$?
app_pid=""
[ "$code" = 0 ] || fail "the program ended with exit code $code"
echo "PASSED"
