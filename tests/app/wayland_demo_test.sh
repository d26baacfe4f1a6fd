#!/usr/bin/env bash
# The demonstration on a Wayland compositor with no X server (headless sway, SDL's wayland
# driver), at the output scales 1 and 2, checked on grim screenshots:
#   - the window shows the same pixels as demo_snapshot draws for the same density (96 at
#     scale 1, 192 at scale 2, taken from the window's pixel ratio): the window's content is
#     compared with the snapshot's client area, every pixel. sway draws no border or title bar
#     here (default_border none), so nothing but the program's pixels is compared;
#   - a click on the HeaderAlignment drop-down opens its list right under the field, drawn into
#     the window, with the current choice highlighted; a click on "Left" closes it and moves the
#     header's caption to the left;
#   - the compositor's close request ends the program with exit code 0, silently.
#
#   wayland_demo_test.sh PATH/TO/ZestListBoxDemo PATH/TO/demo_snapshot
#
# Exits 77 (skipped) when sway, grim, ImageMagick, Python's PIL or a user to run sway as is
# missing.
set -u

demo=${1:?usage: wayland_demo_test.sh PATH/TO/ZestListBoxDemo PATH/TO/demo_snapshot}
snapshot=${2:?usage: wayland_demo_test.sh PATH/TO/ZestListBoxDemo PATH/TO/demo_snapshot}
title="TZestListBox Example"

# shellcheck source=tests/host/sway_session.sh
source "$(dirname "$0")/../host/sway_session.sh"
sway_require_tools
"$sway_python" -c "import PIL" 2>/dev/null ||
  { echo "SKIPPED: Python's PIL is missing (Debian package python3-pil)"; exit 77; }
sway_start

# Compares screenshot $1 with the client area of snapshot $2 (its frame is as wide left, right
# and below; the caption band is on top). Prints nothing when they are the same, else what
# differs.
compare_with_snapshot() {
  "$sway_python" - "$1" "$2" <<'PY'
import sys
from PIL import Image, ImageChops
shot = Image.open(sys.argv[1]).convert("RGB")
full = Image.open(sys.argv[2]).convert("RGB")
edge = (full.width - shot.width) // 2
top = full.height - shot.height - edge
if edge < 0 or top < 0:
    print(f"the window is {shot.size}, larger than the snapshot {full.size}")
    sys.exit()
client = full.crop((edge, top, edge + shot.width, top + shot.height))
box = ImageChops.difference(shot, client).getbbox()
if box:
    differing = sum(1 for a, b in zip(shot.getdata(), client.getdata()) if a != b)
    x, y = box[0], box[1]
    print(f"{differing} pixels differ within {box}; the first row of them at ({x},{y}) is "
          f"{shot.getpixel((x, y))}, the snapshot has {client.getpixel((x, y))}")
PY
}

# The pixels of colour $2 ("r,g,b") in screenshot $1 inside box $3 ("x0 y0 x1 y1", pixels):
# "count left top right bottom", or "0".
colour_box() {
  "$sway_python" - "$1" "$2" "$3" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
want = tuple(int(v) for v in sys.argv[2].split(","))
x0, y0, x1, y1 = (int(v) for v in sys.argv[3].split())
hits = [(x, y) for y in range(y0, min(y1, image.height)) for x in range(x0, min(x1, image.width))
        if image.getpixel((x, y)) == want]
if not hits:
    print(0)
else:
    xs, ys = [h[0] for h in hits], [h[1] for h in hits]
    print(len(hits), min(xs), min(ys), max(xs), max(ys))
PY
}

highlight="0,120,215"

run_at_scale() {
  local scale=$1 density=$(($1 * 96)) why="" shot
  sway_scale "$scale"
  ZEST_DPI=$density ZEST_HEADLESS=1 "$snapshot" "$work/snapshot$scale.png" ||
    fail "demo_snapshot could not draw the demonstration at $density DPI"
  sway_run_program "$demo"
  sway_wait_window "$title"
  echo "scale $scale: window of ${win_w}x$win_h at $win_x,$win_y"

  # 1. Drawn as the snapshot, pixel for pixel, once the program has painted.
  shot=$work/start$scale.png
  for _ in $(seq 1 300); do
    sway_shoot "$shot" && why=$(compare_with_snapshot "$shot" "$work/snapshot$scale.png") &&
      [ -z "$why" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended unexpectedly"
    sleep 0.1
  done
  [ -z "$why" ] || fail "scale $scale: the window is not drawn as the snapshot: $why"
  echo "scale $scale: the same pixels as the snapshot at $density DPI"

  # 2. The drop-down list under HeaderAlignment (x 338..419, y 28..49 at 96 DPI; the layout
  # counts in those units at every scale) opens under its field with "Center" highlighted.
  local below="$((330 * scale)) $((49 * scale)) $((430 * scale)) $((150 * scale))" found="0"
  sway_click $((win_x + 378)) $((win_y + 38))
  for _ in $(seq 1 200); do
    sway_shoot "$shot" && found=$(colour_box "$shot" "$highlight" "$below") && [ "$found" != 0 ] && break
    sleep 0.1
  done
  [ "$found" != 0 ] || fail "scale $scale: clicking the drop-down showed no highlighted list under it"
  local left top right bottom
  read -r _ left top right bottom <<<"$found"
  # The highlighted choice lies inside the field's width, under the field and not in the first
  # row ("Center" is the last of three).
  [ "$left" -ge $((338 * scale)) ] && [ "$right" -lt $((419 * scale)) ] &&
    [ "$top" -gt $((49 * scale + bottom - top)) ] ||
    fail "scale $scale: the highlighted choice is at x $left..$right, y $top..$bottom: not a later row under the field"
  echo "scale $scale: drop-down open, 'Center' highlighted at x $left..$right, y $top..$bottom"

  # 3. "Left", the first row, closes the list and moves the header's caption left.
  sway_click $((win_x + 378)) $((win_y + 49 + 7))
  local header="$((2 * scale)) $((2 * scale)) $((231 * scale)) $((18 * scale))" ink=""
  for _ in $(seq 1 200); do
    if sway_shoot "$shot" && [ "$(colour_box "$shot" "$highlight" "$below")" = 0 ]; then
      # The caption's ink: dark pixels of the header band, leftmost first.
      ink=$("$sway_python" - "$shot" $header <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
x0, y0, x1, y1 = (int(v) for v in sys.argv[2:6])
xs = [x for x in range(x0, x1) for y in range(y0, y1) if sum(image.getpixel((x, y))) < 300]
print(min(xs) if xs else "")
PY
      )
      [ -n "$ink" ] && [ "$ink" -lt $((30 * scale)) ] && break
    fi
    sleep 0.1
  done
  [ -n "$ink" ] && [ "$ink" -lt $((30 * scale)) ] ||
    fail "scale $scale: after choosing 'Left' the list did not close or the caption did not move left (leftmost ink at x=${ink:-none})"
  echo "scale $scale: 'Left' chosen: the list closed, the caption starts at x=$ink"

  # 4. The compositor's close request ends the program.
  sway_close_window "$title"
  sway_expect_clean_exit "after the compositor's close request at scale $scale"
  echo "scale $scale: closed, exit code 0"
}

run_at_scale 1
run_at_scale 2
echo "PASSED"
