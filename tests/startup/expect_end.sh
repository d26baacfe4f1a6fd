#!/usr/bin/env bash
# Runs a program that ends with windows open and checks how it ended: the exit status it chose,
# and not a word on stdout or stderr (a crash, a sanitizer report or a procedure called after the
# end all print). With --x11 the program runs in real windows on a private Xvfb display.
#
#   expect_end.sh [--x11] STATUS PROGRAM [ARGS...]
set -u
x11=0
if [ "${1:-}" = --x11 ]; then
  x11=1
  shift
fi
want=${1:?usage: expect_end.sh [--x11] STATUS PROGRAM [ARGS...]}
shift
program=${1:?usage: expect_end.sh [--x11] STATUS PROGRAM [ARGS...]}
shift

if [ $x11 = 1 ]; then
  # shellcheck source=tests/host/xvfb_session.sh
  source "$(dirname "$0")/../host/xvfb_session.sh"
  xvfb_require_tools
  xvfb_start
else
  work=$(mktemp -d /tmp/zest-end.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  export ZEST_HEADLESS=1
fi

# A program that hangs at its end is as wrong as one that crashes: the limit only guards the
# suite, it is no measure of speed.
timeout -s KILL 60 "$program" "$@" >"$work/out.log" 2>&1
code=$?
what="$(basename "$program") $*"
if [ "$code" != "$want" ]; then
  echo "FAILED: $what ended with status $code, not $want"
  [ "$code" = 137 ] && echo "(killed after 60 s: it did not end)"
  cat "$work/out.log"
  exit 1
fi
if [ -s "$work/out.log" ]; then
  echo "FAILED: $what ended with status $code but printed:"
  cat "$work/out.log"
  exit 1
fi
echo "$what: status $code, nothing printed"
