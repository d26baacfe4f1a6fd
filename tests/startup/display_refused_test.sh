#!/usr/bin/env bash
# A program started on a display that cannot be opened says so and fails, instead of running
# unseen without windows; asked to run headless, the same program runs.
#
#   display_refused_test.sh PATH/TO/PROGRAM
set -u
program=${1:?usage: display_refused_test.sh PATH/TO/PROGRAM}
work=$(mktemp -d /tmp/zest-display.XXXXXX)
trap 'rm -rf "$work"' EXIT

# A display number no server has: no socket for it, in the file system or the abstract space.
for n in $(seq 4200 4299); do
  [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix || break
done
unset WAYLAND_DISPLAY ZEST_HEADLESS SDL_VIDEODRIVER

DISPLAY=":$n" timeout -s KILL 60 "$program" >"$work/out.log" 2>&1
code=$?
if [ "$code" != 1 ]; then
  echo "FAILED: on the missing display :$n the program ended with status $code, not 1"
  cat "$work/out.log"
  exit 1
fi
grep -q "cannot open the display \":$n\"" "$work/out.log" || {
  echo "FAILED: on the missing display :$n the program did not say which display failed:"
  cat "$work/out.log"
  exit 1
}
echo "missing display :$n: status 1, said: $(cat "$work/out.log")"

ZEST_HEADLESS=1 DISPLAY=":$n" timeout -s KILL 60 "$program" >"$work/out.log" 2>&1
code=$?
if [ "$code" != 0 ]; then
  echo "FAILED: asked to run headless, the program ended with status $code"
  cat "$work/out.log"
  exit 1
fi
echo "asked to run headless: status 0"
