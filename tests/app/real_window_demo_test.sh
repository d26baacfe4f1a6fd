#!/usr/bin/env bash
# The demonstration program in a real window under Xvfb, driven with real input (XTest through
# xdotool) and checked on real screenshots (ImageMagick's import), all in client coordinates:
#   - at start: the header band with its centred caption, the five rows in their alternating
#     colours and heights, nothing selected;
#   - a click on the third row selects it: it grows from 22 to 54 pixels, is drawn on the skin,
#     shows its 48x48 picture and its expand text, and pushes the rows below down;
#   - unchecking ShowHeader removes the band: the rows then start at the top of the list;
#   - SIGTERM closes the main window and the program ends with exit code 0.
#
#   real_window_demo_test.sh PATH/TO/ZestListBoxDemo
#
# The screenshots go to $ZEST_SCREENSHOT_DIR when set, else to the temporary directory.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -u

demo=${1:?usage: real_window_demo_test.sh PATH/TO/ZestListBoxDemo}
title="TZestListBox Example"

# The colours the stored form gives the list box.
header_colour="199,218,233"
header_ink="22,52,84"
even_row="224,235,243"
odd_row="247,250,253"
list_background="240,245,251"
expand_ink="71,98,126"

# The list box: 233 x 289 at client (0,0) inside a 2-pixel edge, so its inside is x 2..230 and
# y 2..286. The probe column lies right of every caption and picture.
list_size="233x289"
probe_x=220
third_row_click="120 139"
show_header_click="256 16"

# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/../host/xvfb_session.sh"
xvfb_require_tools
xvfb_start
shots=${ZEST_SCREENSHOT_DIR:-$work/screenshots}
mkdir -p "$shots" || fail "cannot create the screenshot directory $shots"
xvfb_run_program "$demo"
xvfb_wait_window "$title"

# Takes screenshot $1 of the window; its list box's pixels go to $1.txt as "x y r,g,b" lines.
shoot() {
  import -window "$wid" "png:$shots/$1.png" 2>/dev/null &&
    convert "$shots/$1.png" -crop "${list_size}+0+0" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[ :(),]+' 'NR > 1 { print $1, $2, $3 "," $4 "," $5 }' >"$shots/$1.txt"
}

# Checks the probe column of pixel dump $1 against spans "TOP-BOTTOM=KIND" ($2...), KIND being
# a colour "r,g,b" or "skin": no colour of the list's own, going from pale (every channel at
# least 200) to sky blue (blue at least 200 and 60 above red) somewhere in the span.
# Prints the first mismatch.
check_column() {
  local dump=$1
  shift
  awk -v x="$probe_x" -v spans="$*" \
    -v list_colours="$header_colour $even_row $odd_row $list_background" '
    BEGIN { n = split(list_colours, c, " "); for (i = 1; i <= n; ++i) own[c[i]] = 1 }
    $1 == x { at[$2] = $3 }
    END {
      n = split(spans, span, " ")
      for (i = 1; i <= n; ++i) {
        split(span[i], part, "[-=]"); top = part[1]; bottom = part[2]; kind = part[3]
        pale = sky = 0
        for (y = top; y <= bottom; ++y) {
          if (kind != "skin" && at[y] != kind) {
            printf "y=%d is (%s), not (%s) as in %d..%d\n", y, at[y], kind, top, bottom; exit 1
          }
          if (kind == "skin") {
            if (at[y] in own) { printf "y=%d is (%s), a list colour, not the skin\n", y, at[y]; exit 1 }
            split(at[y], rgb, ",")
            if (rgb[1] >= 200 && rgb[2] >= 200 && rgb[3] >= 200) pale = 1
            if (rgb[3] >= 200 && rgb[3] - rgb[1] >= 60) sky = 1
          }
        }
        if (kind == "skin" && !(pale && sky)) {
          printf "%d..%d is no pale-to-sky-blue skin (pale %d, sky %d)\n", top, bottom, pale, sky
          exit 1
        }
      }
    }' "$dump"
}

# The bounding box "x0 x1 y0 y1" of the pixels of dump $1 inside x $2..$3, y $4..$5 that satisfy
# awk condition $6 on `colour` and `reference`, the probe column's colour on the same line (the
# backgrounds here change only from line to line); nothing when none does.
ink_box() {
  awk -v x0="$2" -v x1="$3" -v y0="$4" -v y1="$5" -v probe="$probe_x" '
    $2 >= y0 && $2 <= y1 { if ($1 == probe) ref[$2] = $3; if ($1 >= x0 && $1 <= x1) px[$1 " " $2] = $3 }
    END {
      for (key in px) {
        split(key, xy, " "); colour = px[key]; reference = ref[xy[2]]
        if ('"$6"') {
          if (!n++) { l = r = xy[1]; t = b = xy[2] }
          if (xy[1] < l) l = xy[1]; if (xy[1] > r) r = xy[1]
          if (xy[2] < t) t = xy[2]; if (xy[2] > b) b = xy[2]
        }
      }
      if (n) print l, r, t, b
    }' "$1"
}

# The caption of the header: ink (anything but the band colour) centred in the band, x 2..230,
# with the header font's colour at its core.
check_header_caption() {
  local box
  box=$(ink_box "$1" 2 230 2 19 "colour != \"$header_colour\"")
  [ -n "$box" ] || { echo "the header band holds no caption"; return 1; }
  read -r l r _ _ <<<"$box"
  # The centre of the ink is that of the band's inside, 116, give or take a pixel of rounding.
  if [ $((l + r - 232)) -lt -2 ] || [ $((l + r - 232)) -gt 2 ]; then
    echo "the header caption spans x $l..$r, not centred on 116"
    return 1
  fi
  [ -n "$(ink_box "$1" 2 230 2 19 "colour == \"$header_ink\"")" ] ||
    { echo "the header caption has no pixel of the header font colour ($header_ink)"; return 1; }
}

# The grown row at y $2..$3: its expand text, in the expand font's colour, under the caption
# (in the row's lower half) and right of a picture of more than 32 and at most 48 pixels each
# way (the row's small picture is 16x16).
check_expanded_row() {
  local top=$2 bottom=$3 text picture
  text=$(ink_box "$1" 3 229 $(((top + bottom) / 2)) "$bottom" "colour == \"$expand_ink\"")
  [ -n "$text" ] || { echo "no expand text ($expand_ink) in the lower half of y $top..$bottom"; return 1; }
  read -r text_left _ _ _ <<<"$text"
  picture=$(ink_box "$1" 4 $((text_left - 2)) $((top + 1)) $((bottom - 1)) "colour != reference")
  [ -n "$picture" ] || { echo "no picture left of the expand text (x < $text_left)"; return 1; }
  read -r l r t b <<<"$picture"
  local width=$((r - l + 1)) height=$((b - t + 1))
  if [ "$width" -le 32 ] || [ "$width" -gt 48 ] || [ "$height" -le 32 ] || [ "$height" -gt 48 ]; then
    echo "the picture of the grown row is ${width}x${height} (x $l..$r, y $t..$b), not a 48x48 one"
    return 1
  fi
  echo "grown row: picture at x $l..$r, y $t..$b; expand text from x $text_left"
}

# Shoots screenshot $1 until the shell command $2 (given the pixel dump) passes, up to $3 tenths
# of a second; then fails with the last mismatch.
wait_for_screen() {
  local name=$1 check=$2 tries=$3 why=""
  for _ in $(seq 1 "$tries"); do
    if shoot "$name" && why=$($check "$shots/$name.txt"); then
      [ -n "$why" ] && echo "$why"
      return 0
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended unexpectedly"
    sleep 0.1
  done
  fail "screenshot $name: $why (see $shots/$name.png)"
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# 1. At start: the band at y 2..19, then rows of 70, 38, 22, 42 and 58 pixels from y=20 and the
# background below. The focus rectangle of the first row may dot its top and bottom lines.
start_screen() {
  check_column "$1" 2-19="$header_colour" 21-88="$even_row" 90-127="$odd_row" \
    128-149="$even_row" 150-191="$odd_row" 192-249="$even_row" 250-286="$list_background" &&
    check_header_caption "$1"
}
# The window shows before the program paints it (and, in a sanitizer build on a busy machine,
# well before).
wait_for_screen 1-start start_screen 150
echo "start: header band and five rows as stored"

# 2. A click on the third row selects it: it grows to 54 pixels, 128..181, on the skin, and the
# fourth row begins at y=182.
expanded_screen() {
  check_column "$1" 2-19="$header_colour" 20-89="$even_row" 90-127="$odd_row" 128-181=skin \
    182-223="$odd_row" 224-281="$even_row" 282-286="$list_background" &&
    check_expanded_row "$1" 128 181
}
# shellcheck disable=SC2086  # the click's "x y"
click $third_row_click
wait_for_screen 2-third-row-expanded expanded_screen 100
echo "click on the third row: selected, grown to 54 px"

# 3. Unchecking ShowHeader removes the band: the same rows, 18 pixels higher, from y=2.
headerless_screen() {
  check_column "$1" 2-71="$even_row" 72-109="$odd_row" 110-163=skin 164-205="$odd_row" \
    206-263="$even_row" 264-286="$list_background" &&
    check_expanded_row "$1" 110 163 >/dev/null &&
    if [ -n "$(ink_box "$1" 2 230 2 19 "colour == \"$header_colour\"")" ]; then
      echo "the header band colour is still at the top of the list"
      return 1
    fi
}
# shellcheck disable=SC2086
click $show_header_click
wait_for_screen 3-header-hidden headerless_screen 100
echo "ShowHeader unchecked: the rows start at the top"

# 4. SIGTERM closes the main window; the program ends by itself, successfully.
xvfb_stop_program
echo "SIGTERM: clean exit"
echo "screenshots: $shots"
echo "PASSED"
