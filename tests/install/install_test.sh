#!/usr/bin/env bash
# Installs a build tree into a temporary prefix, then configures, builds and runs the outside
# program in consumer/ against that prefix alone. Usage: install_test.sh <build dir>
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 <configured and built build dir>" >&2
  exit 2
fi
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Prints a step's output only when it fails.
step() {
  local name=$1
  shift
  if ! "$@" >"$TMP/$name.log" 2>&1; then
    echo "install test: '$name' failed:" >&2
    cat "$TMP/$name.log" >&2
    exit 1
  fi
}

cache() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }

step install cmake --install "$BUILD" --prefix "$TMP/prefix"

package=$(find "$TMP/prefix" -path '*/cmake/ZestListBox/*.cmake' ! -name EmbedResources.cmake)
if [ -z "$package" ]; then
  echo "install test: no package files were installed" >&2
  exit 1
fi
# Fails when a package file mentions one of the patterns.
refuse() {
  local why=$1
  shift
  if grep -n "$@" $package >&2; then
    echo "install test: the installed package $why" >&2
    exit 1
  fi
}
# Our warning and sanitizer compile flags are for our own build; a consumer gets none of them.
refuse "carries the project's compile flags" -e '-Werror' -e '-Wpedantic' -e '-fno-sanitize-recover'
refuse "refers to the build machine's trees" -F -e "$(cache CMAKE_HOME_DIRECTORY)" -e "$BUILD"

# Only public headers are installed: none of the internals of the window layer, the codecs or the
# hosts; and what is installed is whole: every installed header compiles against the prefix alone.
internal=$(cd "$TMP/prefix/include" && find . -path './imaging/*' -o -path './host/*' \
  -o -path './win32/gdi/*' -o -path './win32/text/*' -o -path './win32/controls/*')
if [ -n "$internal" ]; then
  echo "install test: the installed package ships internal headers:" >&2
  echo "$internal" >&2
  exit 1
fi
(cd "$TMP/prefix/include" && find . -name '*.h' | sort | sed 's|^\./\(.*\)|#include <\1>|') \
  >"$TMP/all_headers.cpp"
step headers "$(cache CMAKE_CXX_COMPILER)" -std=c++20 -fsyntax-only -I "$TMP/prefix/include" \
  "$TMP/all_headers.cpp"

# Same compiler and generator as the build, so that a sanitizer runtime matches its libraries;
# built Release, as most programs that use the package are, whatever the package was built as.
step configure cmake -S "$HERE/consumer" -B "$TMP/consumer" -G "$(cache CMAKE_GENERATOR)" \
  -DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$TMP/prefix"
step build cmake --build "$TMP/consumer"
step run env ZEST_HEADLESS=1 "$TMP/consumer/zest_consumer"
