#!/usr/bin/env bash
# Runs a ported program on a private Xvfb display (the SDL host, real windows) and passes its exit
# status on; 77 (skipped) when Xvfb is missing.
#
#   run_under_xvfb.sh PROGRAM [ARGS...]
set -u
program=${1:?usage: run_under_xvfb.sh PROGRAM [ARGS...]}
shift
# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/../host/xvfb_session.sh"
xvfb_require_tools
xvfb_start
"$program" "$@"
