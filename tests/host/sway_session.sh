# shellcheck shell=bash
# A private headless Wayland compositor (sway, without XWayland) for real-window tests, to
# `source` from a test script:
#
#   source "$(dirname "$0")/../host/sway_session.sh"
#   sway_require_tools                  # exit 77 (skipped) unless sway, swaymsg, grim, ImageMagick
#                                       # and a user sway may run as are there
#   sway_start                          # $work (temp dir, removed on exit); WAYLAND_DISPLAY,
#                                       # XDG_RUNTIME_DIR and SWAYSOCK exported, DISPLAY unset,
#                                       # output HEADLESS-1 at 1280x720, a pointer plugged in
#   sway_scale S                        # the output's scale (1, 2, ...)
#   sway_run_program PATH [ARGS...]     # $app_pid, output in $work/app.log
#   sway_wait_window "Title"            # $win_x $win_y $win_w $win_h: the window's content on
#                                       # the layout, in the compositor's units
#   sway_shoot FILE [X Y W H]           # grim screenshot of the window (or of that box), at
#                                       # the output's scale
#   sway_click X Y                      # a left click at layout point X,Y
#   sway_close_window "Title"           # asks the window to close, as a close button does
#   sway_expect_clean_exit "after what" # fails unless the program ends by itself (30 s), code 0
#                                       # and nothing printed
#
# sway refuses to run as root: as root it runs as the unprivileged user $ZEST_SWAY_USER (nobody
# unless set); the program and the tools stay the caller's (root may use any user's socket).
# The EXIT trap stops the program, the pointer and sway and removes $work.

work=""
sway_pid=""
app_pid=""
pointer_pid=""
win_x="" win_y="" win_w="" win_h=""
sway_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sway_python=/usr/bin/python3
sway_user=${ZEST_SWAY_USER:-nobody}

sway_require_tools() {
  local tool
  for tool in sway swaymsg grim compare convert; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is missing (Debian packages sway, grim, imagemagick)"
      exit 77
    fi
  done
  if [ "$(id -u)" = 0 ]; then
    if ! id "$sway_user" >/dev/null 2>&1; then
      echo "SKIPPED: sway refuses root, and there is no user '$sway_user' to run it as"
      exit 77
    fi
    if ! command -v setpriv >/dev/null; then
      echo "SKIPPED: sway refuses root, and setpriv is missing to run it as '$sway_user'"
      exit 77
    fi
  fi
}

sway_cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
    kill -KILL "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  exec 5>&- 2>/dev/null  # the pointer's commands: it unplugs itself and ends
  if [ -n "$pointer_pid" ]; then
    kill -TERM "$pointer_pid" 2>/dev/null
    wait "$pointer_pid" 2>/dev/null
  fi
  if [ -n "$sway_pid" ]; then
    kill -TERM "$sway_pid" 2>/dev/null
    wait "$sway_pid" 2>/dev/null
  fi
  [ -n "$work" ] && rm -rf "$work"
}

fail() {
  echo "FAILED: $*"
  [ -s "$work/app.log" ] && { echo "--- program output:"; tail -n 20 "$work/app.log"; }
  [ -s "$work/sway.log" ] && { echo "--- sway output:"; grep -v "^\s*$" "$work/sway.log" | tail -n 20; }
  exit 1
}

# Polls (every 0.1 s, up to $1 tenths of a second) until command $2... succeeds.
sway_poll() {
  local tries=$1
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Sets SWAYSOCK and WAYLAND_DISPLAY from the sockets in runtime directory $1, once sway answers.
sway_find_sockets() {
  local socket
  SWAYSOCK="" WAYLAND_DISPLAY=""
  for socket in "$1"/sway-ipc.*.sock; do [ -S "$socket" ] && SWAYSOCK=$socket; done
  for socket in "$1"/wayland-*; do [ -S "$socket" ] && WAYLAND_DISPLAY=${socket##*/}; done
  [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] && swaymsg -s "$SWAYSOCK" -t get_outputs >/dev/null 2>&1
}

sway_start() {
  work=$(mktemp -d /tmp/zest-sway.XXXXXX)
  trap sway_cleanup EXIT
  trap 'exit 1' INT TERM HUP
  local runtime=$work/runtime
  mkdir -m 700 "$runtime"
  # The compositor's own files: its runtime directory must be its user's alone.
  local as=()
  if [ "$(id -u)" = 0 ]; then
    chmod 755 "$work"
    chown "$sway_user" "$runtime"
    as=(setpriv --reuid="$sway_user" --regid="$(id -g "$sway_user")" --clear-groups)
  fi
  # Floating windows keep the size the program gives them; no border or title bar, so that the
  # window's pixels are the program's alone, as under an X server without a window manager.
  cat >"$work/config" <<'EOF'
xwayland disable
default_border none
default_floating_border none
for_window [title=".*"] floating enable
output HEADLESS-1 resolution 1280x720 position 0 0
EOF
  chmod 644 "$work/config"
  "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$work/config" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  export XDG_RUNTIME_DIR=$runtime
  sway_poll 100 sway_find_sockets "$runtime" || {
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended at start"
    fail "sway opened no sockets within 10 s"
  }
  export SWAYSOCK WAYLAND_DISPLAY
  unset DISPLAY ZEST_HEADLESS ZEST_DPI GDK_SCALE
  export SDL_VIDEODRIVER=wayland
  export LSAN_OPTIONS="suppressions=$sway_session_dir/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  # SDL 2.26's Wayland driver leaves its display objects and the key map's strings behind when it
  # quits, and unloads the libraries they came from, so no suppression can name them. An
  # instrumented program is not checked for leaks here; the same program is, under Xvfb.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  # Without an input device the seat offers programs no pointer at all.
  mkfifo "$work/pointer"
  "$sway_python" "$sway_session_dir/virtual_pointer.py" "$work/pointer.ready" \
    <"$work/pointer" >"$work/pointer.log" 2>&1 &
  pointer_pid=$!
  exec 5>"$work/pointer"
  sway_poll 100 test -s "$work/pointer.ready" ||
    fail "no virtual pointer: $(cat "$work/pointer.log")"
}

sway_scale() {
  swaymsg output HEADLESS-1 scale "$1" >/dev/null || fail "sway did not set the scale to $1"
}

sway_run_program() {
  "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}

# The window's content rectangle, "x y w h" on the layout, for a window titled exactly $1.
sway_window_rect() {
  swaymsg -t get_tree 2>/dev/null | "$sway_python" -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("name") == sys.argv[1] and child.get("pid"):
            r, w = child["rect"], child["window_rect"]
            print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
            sys.exit(0)
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$1"
}

sway_wait_window() {
  local title=$1 rect=""
  for _ in $(seq 1 150); do
    rect=$(sway_window_rect "$title") && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing its window"
    sleep 0.1
  done
  [ -n "$rect" ] || fail "no window titled '$title' within 15 s"
  read -r win_x win_y win_w win_h <<<"$rect"
}

sway_shoot() {
  local file=$1 x=${2:-$win_x} y=${3:-$win_y} w=${4:-$win_w} h=${5:-$win_h}
  grim -g "$x,$y ${w}x$h" "$file" 2>>"$work/grim.log"
}

sway_click() {
  swaymsg seat seat0 cursor set "$1" "$2" >/dev/null || fail "sway did not move the cursor"
  echo click >&5
}

sway_close_window() {
  swaymsg "[title=\"^$1\$\"] kill" >/dev/null || fail "sway could not close '$1'"
}

sway_expect_clean_exit() {
  local what=$1 code
  for _ in $(seq 1 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end within 30 s $what"
  wait "$app_pid"
  code=$?
  app_pid=""
  [ "$code" = 0 ] || fail "the program ended with exit code $code $what"
  [ -s "$work/app.log" ] && fail "the program printed something $what"
  return 0
}
