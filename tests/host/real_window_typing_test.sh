#!/usr/bin/env bash
# Typing non-Latin characters into a real window under Xvfb (XTest through xdotool), the program's
# code page UTF-8: é, a Cyrillic, an Arabic and a Chinese character, typed one after another, walk
# the list box's type-ahead down the rows whose captions start with them (in either case), and the
# program reports the selection it reached.
#
#   real_window_typing_test.sh PATH/TO/host_TypedCaptions
#
# xdotool types a character that is not on the keyboard by mapping it to a spare key code for the
# moment of the key press and mapping the key back right after. The program reads the key's
# meaning when its event arrives, which may be after the key was mapped back: then it sees
# another character, or none. So the characters are put on spare key codes first, with xmodmap,
# and stay there: xdotool finds them on the keyboard and presses those keys as they are.
#
# Exits 77 (skipped) when Xvfb, xdotool, import or xmodmap is missing.
set -u

program=${1:?usage: real_window_typing_test.sh PATH/TO/host_TypedCaptions}
title="Typed captions"

# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
xvfb_require_tools
if ! command -v xmodmap >/dev/null; then
  echo "SKIPPED: xmodmap is missing (Debian package x11-xserver-utils)"
  exit 77
fi
xvfb_start

# e-acute, Cyrillic zhe, Arabic alef, U+4E2D (zhong) on key codes no key of the server uses.
keysyms=(eacute Cyrillic_zhe Arabic_alef U4E2D)
free_codes=($(xmodmap -pke | awk 'NF == 3 && $3 == "=" { print $2 }' | sort -n | tail -n ${#keysyms[@]}))
[ ${#free_codes[@]} = ${#keysyms[@]} ] || fail "the keyboard has no ${#keysyms[@]} spare key codes"
for i in "${!keysyms[@]}"; do
  xmodmap -e "keycode ${free_codes[$i]} = ${keysyms[$i]}" || fail "xmodmap refused ${keysyms[$i]}"
done

ZEST_CODEPAGE=65001 xvfb_run_program "$program"
xvfb_wait_window "$title"

# Waits (up to 15 s) for the program to report row $1 selected.
wait_for_selection() {
  for _ in $(seq 1 150); do
    grep -qx "selected $1" "$work/app.log" && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "--- the program's output:"
  cat "$work/app.log"
  return 1
}

# A click on the first row gives the list the keyboard and puts the caret there; the window may
# show before it is painted, so the click is repeated until the program reports it.
clicked=""
for _ in $(seq 1 50); do
  xdotool mousemove --window "$wid" 40 18 click 1
  grep -qx "selected 0" "$work/app.log" && clicked=1 && break
  sleep 0.2
done
[ -n "$clicked" ] || fail "a click on the first row selected nothing: $(cat "$work/app.log")"

# Typed in one go, well within the type-ahead's second, so they form one prefix.
xdotool type --window "$wid" --delay 40 "éжا中"
wait_for_selection 4 || fail "typing é ж ا 中 did not reach row 4"
expected=$'selected 0\nselected 1\nselected 2\nselected 3\nselected 4'
[ "$(grep '^selected' "$work/app.log")" = "$expected" ] ||
  fail "the selection did not walk down the rows one character at a time: $(cat "$work/app.log")"
echo "typed é ж ا 中: rows 1 to 4 in turn"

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
