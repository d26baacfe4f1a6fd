#!/usr/bin/env bash
# A screen reader's view of a program in a real window: a private session bus (dbus-run-session)
# with the desktop's accessibility bus launcher, the program under Xvfb, and a pyatspi client
# (screen_reader_client.py) that walks its tree, acts on it and hears its events.
#
#   real_window_screen_reader_test.sh demo PATH/TO/ZestListBoxDemo
#       the desktop turns accessibility on (org.a11y.Status IsEnabled) before the program starts
#   real_window_screen_reader_test.sh subjects PATH/TO/access_ReaderSubjects
#       the program is asked to by ZEST_ACCESSIBILITY=1 (the desktop's switch stays off)
#   real_window_screen_reader_test.sh none PATH/TO/ZestListBoxDemo
#       no accessibility bus: the program starts as it always did, and starts none either
#
# Exits 77 (skipped) when Xvfb, xdotool, dbus-run-session, the accessibility bus launcher or
# pyatspi is missing.
set -u

mode=${1:?usage: real_window_screen_reader_test.sh demo|subjects|none PROGRAM}
program=${2:?usage: real_window_screen_reader_test.sh demo|subjects|none PROGRAM}
here=$(cd "$(dirname "$0")" && pwd)

for tool in dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing (Debian package dbus)"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] ||
  { echo "SKIPPED: the accessibility bus launcher is missing (Debian package at-spi2-core)"; exit 77; }
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
  { echo "SKIPPED: pyatspi is missing (Debian package python3-pyatspi)"; exit 77; }

# Everything below runs on a session bus of its own, ended with the test. The desktop's settings
# (where the bus launcher keeps IsEnabled) stay in the launcher's memory: the test turns nothing on
# for the user running it.
if [ -z "${ZEST_READER_TEST_SESSION:-}" ]; then
  ZEST_READER_TEST_SESSION=1 GSETTINGS_BACKEND=memory exec dbus-run-session -- bash "$0" "$@" 2>&1
fi
# dbus-run-session's own daemons talk on stderr (fd limits, activations): not the program's.
unset ZEST_ACCESSIBILITY AT_SPI_BUS_ADDRESS

# shellcheck source=tests/host/xvfb_session.sh
source "$here/../host/xvfb_session.sh"
xvfb_require_tools
xvfb_start

a11y_status() {  # $1 Get|Set, $2 property, [$3 value]
  if [ "$1" = Set ]; then
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$2" "variant:boolean:$3" >/dev/null
  else
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Get string:org.a11y.Status "string:$2" | tail -n 1
  fi
}

bus_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q "boolean true"
}

# The window's client area on the screen: the program's list sits at its origin.
client_origin() {
  xdotool getwindowgeometry "$wid" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }'
}

case "$mode" in
  demo)
    a11y_status Set IsEnabled true || fail "the accessibility bus launcher would not start"
    a11y_status Get IsEnabled | grep -q true || fail "IsEnabled stayed off"
    xvfb_run_program "$program"
    xvfb_wait_window "TZestListBox Example"
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    read -r x y < <(client_origin)
    /usr/bin/python3 "$here/screen_reader_client.py" demo "$x" "$y" ||
      fail "the screen reader's checks of the demonstration"
    xvfb_stop_program
    ;;
  subjects)
    a11y_status Get IsEnabled | grep -q false || fail "IsEnabled is on before the test turns it on"
    ZEST_ACCESSIBILITY=1 xvfb_run_program "$program"
    xvfb_wait_window "Reader subjects"
    /usr/bin/python3 "$here/screen_reader_client.py" subjects ||
      fail "the screen reader's checks of the large list and the drawn swatches"
    xvfb_stop_program
    ;;
  none)
    # A session bus without the accessibility bus running: nothing is started for it.
    bus_owned && fail "the accessibility bus runs before the program does"
    xvfb_run_program "$program"
    xvfb_wait_window "TZestListBox Example"
    bus_owned && fail "the program started the accessibility bus"
    xvfb_stop_program
    # No session bus at all.
    (unset DBUS_SESSION_BUS_ADDRESS; XDG_RUNTIME_DIR="$work" xvfb_run_program "$program"
     xvfb_wait_window "TZestListBox Example"; xvfb_stop_program) || fail "without a session bus"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
echo "PASSED: $mode"
