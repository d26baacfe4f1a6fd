#!/usr/bin/env bash
# The demonstration program in a real window under Xvfb, driven with real input (XTest through
# xdotool) and checked on real screenshots (ImageMagick's import), all in client coordinates:
#   - at start: the header band with its centred caption, the five rows in their alternating
#     colours and heights, nothing selected;
#   - a click on the third row selects it: it grows from 22 to 54 pixels, is drawn on the skin,
#     shows its 48x48 picture and its expand text, and pushes the rows below down;
#   - unchecking ShowHeader removes the band: the rows then start at the top of the list;
#   - shrunk to 200 x 120, to 1 x 1 and brought back, the window is as it was, pixel for pixel;
#   - SIGTERM closes the main window and the program ends with exit code 0.
#
#   real_window_demo_test.sh PATH/TO/ZestListBoxDemo
#
# The screenshots go to $ZEST_SCREENSHOT_DIR when set, else to the temporary directory.
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or Python's Xlib is missing.
set -u

demo=${1:?usage: real_window_demo_test.sh PATH/TO/ZestListBoxDemo}
title="TZestListBox Example"

# The colours the stored form gives the list box.
header_colour="199,218,233"
header_ink="22,52,84"
caption_ink="22,52,84"
even_row="224,235,243"
odd_row="247,250,253"
list_background="240,245,251"
expand_ink="71,98,126"

# The list box: 233 x 289 at client (0,0) inside a 2-pixel edge, so its inside is x 2..230 and
# y 2..286. The probe column lies right of every caption and picture.
list_size="233x289"
probe_x=220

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

# Whether colour a is within 16 per channel of colour b, both "r,g,b": anti-aliased text has
# its font's colour only at the core of the strokes, nearly.
awk_near='
  function near(a, b,   p, q, i, d) {
    split(a, p, ","); split(b, q, ",")
    for (i = 1; i <= 3; ++i) { d = p[i] - q[i]; if (d > 16 || d < -16) return 0 }
    return 1
  }'

# The ink of dump $1 inside x $2..$3, y $4..$5: the pixels satisfying awk condition $6 on
# `colour` and `reference` (the probe column's colour on the same line: the backgrounds here
# change only from line to line), near() available. Prints "left right top bottom", nothing
# when there is none. With $7 = leftmost, only the leftmost run of columns holding ink counts
# (a picture, apart from the text right of it).
ink_box() {
  awk -v x0="$2" -v x1="$3" -v y0="$4" -v y1="$5" -v probe="$probe_x" -v mode="${7:-}" "$awk_near"'
    $2 >= y0 && $2 <= y1 { if ($1 == probe) ref[$2] = $3; if ($1 >= x0 && $1 <= x1) px[$1, $2] = $3 }
    END {
      for (x = x0; x <= x1; ++x) {
        inked = 0
        for (y = y0; y <= y1; ++y) {
          colour = px[x, y]; reference = ref[y]
          if (!('"$6"')) continue
          if (!n++) { l = x; t = b = y }
          r = x; inked = 1
          if (y < t) t = y; if (y > b) b = y
        }
        if (mode == "leftmost" && n && !inked) break
      }
      if (n) print l, r, t, b
    }' "$1"
}

# The lines of text of dump $1 inside x $2..$3, y $4..$5, one "top bottom kind" line each:
# runs of pixel lines holding ink (anything but the probe column's colour), of kind "caption"
# when the caption font's colour is among them, else "expand" when the expand font's is, else
# "other".
text_lines() {
  awk -v x0="$2" -v x1="$3" -v y0="$4" -v y1="$5" -v probe="$probe_x" \
    -v caption="$caption_ink" -v expand="$expand_ink" "$awk_near"'
    $2 >= y0 && $2 <= y1 { if ($1 == probe) ref[$2] = $3; if ($1 >= x0 && $1 <= x1) px[$1, $2] = $3 }
    function flush() {
      if (top != "") print top, y - 1, (has_caption ? "caption" : has_expand ? "expand" : "other")
      top = ""; has_caption = has_expand = 0
    }
    END {
      top = ""
      for (y = y0; y <= y1; ++y) {
        inked = 0
        for (x = x0; x <= x1; ++x) {
          if (px[x, y] == ref[y]) continue
          inked = 1
          if (near(px[x, y], caption)) has_caption = 1
          else if (near(px[x, y], expand)) has_expand = 1
        }
        if (inked && top == "") top = y
        if (!inked) flush()
      }
      flush()
    }' "$1"
}

# The caption of the header: ink (anything but the band colour) centred in the band, x 2..230,
# drawn in the header font's colour.
check_header_caption() {
  local box l r
  box=$(ink_box "$1" 2 230 2 19 "colour != \"$header_colour\"")
  [ -n "$box" ] || { echo "the header band holds no caption"; return 1; }
  read -r l r _ <<<"$box"
  # The centre of the ink is that of the band's inside, 116, give or take a pixel of rounding.
  if [ $((l + r - 232)) -lt -2 ] || [ $((l + r - 232)) -gt 2 ]; then
    echo "the header caption spans x $l..$r, not centred on 116"
    return 1
  fi
  [ -n "$(ink_box "$1" 2 230 2 19 "near(colour, \"$header_ink\")")" ] ||
    { echo "the header caption is not drawn in the header font colour ($header_ink)"; return 1; }
}

# The grown row at y $2..$3: left, a picture of more than 32 and at most 48 pixels each way
# (the row's small picture is 16x16); right of it, its caption and under that its expand text.
check_expanded_row() {
  local top=$2 bottom=$3 picture lines l r t b
  # Inside the focus rectangle and the skin's one-pixel border.
  picture=$(ink_box "$1" 4 228 $((top + 2)) $((bottom - 2)) "colour != reference" leftmost)
  [ -n "$picture" ] || { echo "the grown row at y $top..$bottom is empty"; return 1; }
  read -r l r t b <<<"$picture"
  local width=$((r - l + 1)) height=$((b - t + 1))
  if [ "$width" -le 32 ] || [ "$width" -gt 48 ] || [ "$height" -le 32 ] || [ "$height" -gt 48 ]; then
    echo "the picture of the grown row is ${width}x${height} (x $l..$r, y $t..$b), not a 48x48 one"
    return 1
  fi
  lines=$(text_lines "$1" $((r + 1)) 228 $((top + 2)) $((bottom - 2)))
  # Caption first, then a line of expand text at least 6 pixels high (more than an
  # anti-aliased fringe).
  if ! echo "$lines" | awk 'NR == 1 { first = $3 } NR > 1 && $3 == "expand" && $2 - $1 >= 5 { ok = 1 }
      END { exit !(first == "caption" && ok) }'; then
    echo "the grown row's text right of its picture is not caption then expand text:" \
      "lines (top bottom kind) $(echo "$lines" | paste -sd ';')"
    return 1
  fi
  echo "grown row: picture at x $l..$r, y $t..$b; text lines $(echo "$lines" | paste -sd ';')"
}

# Shoots screenshot $1 until the shell command $2 (given the pixel dump) passes, at most $3 times
# a tenth of a second apart; then fails with the last mismatch.
wait_for_screen() {
  local name=$1 check=$2 tries=$3 why=""
  for _ in $(seq 1 "$tries"); do
    waiting_for="screenshot $name to pass $check${why:+ (last: $why)}"
    if shoot "$name" && why=$($check "$shots/$name.txt"); then
      [ -n "$why" ] && echo "$why"
      return 0
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended unexpectedly"
    sleep 0.1
  done
  if [ -n "${ZEST_SCREENSHOT_DIR:-}" ]; then
    fail "screenshot $name: $why (see $shots/$name.png)"
  fi
  fail "screenshot $name: $why (set ZEST_SCREENSHOT_DIR to keep the screenshots)"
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
click 120 139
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
click 256 16  # ShowHeader's box
wait_for_screen 3-header-hidden headerless_screen 100
echo "ShowHeader unchecked: the rows start at the top"

# 4. Shrunk to 200 x 120, to 1 x 1 and brought back to its size, the window shows what it showed
# before: whatever the smaller window cut off, in every control, is painted again.
read -r width height < <(xdotool getwindowgeometry --shell "$wid" |
  awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w, h }')
import -window "$wid" "png:$shots/4-before-resize.png" 2>/dev/null ||
  fail "cannot take a screenshot before resizing"
for size in "200 120" "1 1"; do
  # shellcheck disable=SC2086
  xdotool windowsize "$wid" $size
  sleep 0.5  # time for the program to follow each size, not a check
done
xdotool windowsize "$wid" "$width" "$height"
differing=""
for _ in $(seq 1 100); do
  if import -window "$wid" "png:$shots/4-after-resize.png" 2>/dev/null; then
    differing=$(compare -metric AE "$shots/4-before-resize.png" "$shots/4-after-resize.png" \
      null: 2>&1)
    [ "$differing" = 0 ] && break
  fi
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended unexpectedly"
  sleep 0.1
done
[ "$differing" = 0 ] ||
  fail "after shrinking and restoring the window ${width}x${height}, $differing pixels differ" \
    "(see $shots/4-before-resize.png and 4-after-resize.png)"
echo "shrunk to 200x120 and 1x1 and restored: the window is as it was"

# 5. SIGTERM closes the main window; the program ends by itself, successfully.
xvfb_stop_program
echo "SIGTERM: clean exit"
echo "screenshots: $shots"
echo "PASSED"
