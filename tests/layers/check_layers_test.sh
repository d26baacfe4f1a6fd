#!/usr/bin/env bash
# The layer check on a small tree: one allowed include passes; each include that points up or
# across a layer fails, named by file and line. Usage: check_layers_test.sh <check-layers script>
set -euo pipefail

CHECK=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0

# plant FILE LINE...: a tree with the header every include names and FILE holding the lines.
plant() {
  rm -rf "$TMP/tree"
  mkdir -p "$TMP/tree/platform/win32/gdi" "$TMP/tree/platform/vcl" "$TMP/tree/platform/host" \
           "$TMP/tree/control" "$TMP/tree/app"
  touch "$TMP/tree/platform/win32/gdi/Raster.h" "$TMP/tree/platform/vcl/Forms.h" \
        "$TMP/tree/platform/host/DefaultHost.h" "$TMP/tree/app/Unit1.h"
  local file=$1
  shift
  mkdir -p "$(dirname "$TMP/tree/$file")"
  printf '%s\n' "// planted" "$@" >"$TMP/tree/$file"
}

# expect WANT_STATUS WANT_OUTPUT FILE LINE...: the check's status, and a line of its output
# (no output at all when WANT_OUTPUT is empty).
expect() {
  local status=$1 output=$2
  shift 2
  plant "$@"
  local got=0
  python3 "$CHECK" "$TMP/tree" >"$TMP/out" 2>&1 || got=$?
  local seen=yes
  if [ -n "$output" ]; then grep -qF -- "$output" "$TMP/out" || seen=no
  elif [ -s "$TMP/out" ]; then seen=no; fi
  if [ "$got" -ne "$status" ] || [ $seen = no ]; then
    echo "FAILED: $1 with '${*:2}': status $got (want $status), output:" >&2
    sed 's/^/  /' "$TMP/out" >&2
    failures=$((failures + 1))
  fi
}

expect 0 "" platform/vcl/Graphics.cpp '#include "win32/gdi/Raster.h"'
expect 1 'platform/win32/gdi/Raster.cpp:3: includes "vcl/Forms.h"' \
  platform/win32/gdi/Raster.cpp '#include <cstdint>' '#include "vcl/Forms.h"'
expect 1 'platform/vcl/Forms.cpp:2: includes "host/DefaultHost.h"' \
  platform/vcl/Forms.cpp '#include "host/DefaultHost.h"'
expect 1 'control/ZestListBox.cpp:2: includes "app/Unit1.h"' \
  control/ZestListBox.cpp '  #  include <app/Unit1.h>'
expect 1 'platform/widgets/Grid.cpp:1: the file is in no layer' \
  platform/widgets/Grid.cpp '#include "vcl/Forms.h"'

exit $((failures > 0))
