#!/usr/bin/env bash
# The demonstration in a real window under Xvfb on a desktop set to twice the standard density:
# the X server's resource database says Xft.dpi: 192, as desktop environments write it when the
# user picks 200 %. The window must open at twice its client size, 882 x 578, with the rows at
# twice their heights, and a real click at the third row's doubled position must expand it.
#
#   real_window_dense_demo_test.sh PATH/TO/ZestListBoxDemo
#
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or xrdb is missing.
set -u

demo=${1:?usage: real_window_dense_demo_test.sh PATH/TO/ZestListBoxDemo}
title="TZestListBox Example"

header_colour="199,218,233"
even_row="224,235,243"
odd_row="247,250,253"
list_background="240,245,251"

# The list box is 466 x 578 at client (0,0) inside a 4-pixel edge; the header band takes y 4..39
# and the rows start at y 40. The probe column lies right of every caption and picture.
probe_x=440

# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/../host/xvfb_session.sh"
xvfb_require_tools
command -v xrdb >/dev/null || { echo "SKIPPED: xrdb is missing (Debian package x11-xserver-utils)"; exit 77; }
# A screen as dense as the desktop says: the window, 898 pixels wide from x=215, fits on it.
xvfb_start 2048x1536x24
unset ZEST_DPI GDK_SCALE
echo "Xft.dpi: 192" | xrdb -merge || fail "xrdb could not write the resource database"
xrdb -query | grep -q "^Xft.dpi:[[:space:]]*192" || fail "the resource database lacks Xft.dpi"

xvfb_run_program "$demo"
xvfb_wait_window "$title"

size=$(xdotool getwindowgeometry "$wid" | awk '/Geometry:/ { print $2 }')
[ "$size" = "882x578" ] || fail "the window's client area is $size, not 882x578"
echo "client area: $size"

# The probe column of the window, one "y r,g,b" line per pixel line, in $work/$1.txt.
shoot() {
  import -window "$wid" "png:$work/$1.png" 2>/dev/null &&
    convert "$work/$1.png" -crop "1x578+${probe_x}+0" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[ :(),]+' 'NR > 1 { print $2, $3 "," $4 "," $5 }' >"$work/$1.txt"
}

# Spans "TOP-BOTTOM=r,g,b" ($2...) of dump $1: the first line that differs, or nothing.
mismatch() {
  local dump=$1
  shift
  awk -v spans="$*" '
    { at[$1] = $2 }
    END {
      n = split(spans, span, " ")
      for (i = 1; i <= n; ++i) {
        split(span[i], part, "[-=]")
        for (y = part[1]; y <= part[2]; ++y)
          if (at[y] != part[3]) { printf "y=%d is (%s), not (%s)\n", y, at[y], part[3]; exit }
      }
    }' "$dump"
}

# Waits up to $3 tenths of a second for screenshot $1 to show spans $2.
wait_for_column() {
  local name=$1 spans=$2 tries=$3 why=""
  for _ in $(seq 1 "$tries"); do
    waiting_for="screenshot $name to show $spans${why:+ (last: $why)}"
    shoot "$name" && why=$(mismatch "$work/$name.txt" $spans) && [ -z "$why" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended unexpectedly"
    sleep 0.1
  done
  fail "screenshot $name: $why"
}

# Rows of 140, 76, 44, 84 and 116 pixels from y=40 (the first row's top and bottom lines may
# carry the focus rectangle), the background below them.
wait_for_column start "4-39=$header_colour 42-177=$even_row 180-255=$odd_row 256-299=$even_row \
300-383=$odd_row 384-499=$even_row 500-573=$list_background" 150
echo "start: header band of 36 pixels, rows at twice their heights"

# The third row's centre, at twice its place on a standard screen; it grows to 108 pixels and
# pushes the fourth row down to y=364.
xdotool mousemove --window "$wid" 240 278 click 1
wait_for_column expanded "4-39=$header_colour 364-447=$odd_row 448-563=$even_row \
564-573=$list_background" 100
echo "click on the third row: expanded to 108 pixels"

xvfb_stop_program
echo "PASSED"
