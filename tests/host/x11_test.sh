#!/usr/bin/env bash
# Runs the host tests that need a real X server (the X11 ones of test_host) under Xvfb.
#
#   x11_test.sh PATH/TO/test_host
#
# Exits 77 (skipped) when Xvfb or the other real-window tools are missing.
set -u
tests=${1:?usage: x11_test.sh PATH/TO/test_host}
# shellcheck source=tests/host/xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
xvfb_require_tools
xvfb_start
"$tests" --gtest_filter='X11*' --gtest_brief=1 || fail "the X11 host tests failed"
echo "PASSED"
