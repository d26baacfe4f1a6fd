# Shared by scripts/run and scripts/test: installs what is missing, configures and builds.
# Quiet when everything is already there; while building, the build's progress shows.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

# Debian packages the project builds, runs and tests with.
PACKAGES=(
  cmake ninja-build pkg-config g++ clang libclang-rt-14-dev clang-format
  dpkg-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libfribidi-dev
  libjpeg62-turbo-dev libpng-dev libsdl2-dev libx11-dev libunibreak-dev libthai-dev libsystemd-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-open-sans
  fonts-noto-core fonts-lohit-deva fonts-thai-tlwg fonts-droid-fallback fonts-noto-color-emoji
  pango1.0-tools
  xvfb x11-xserver-utils xdotool imagemagick python3 python3-pil python3-xlib
  xclip dbus at-spi2-core python3-pyatspi sway grim
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The value build directory $1 has cached for variable $2, empty if none.
cached_value() {
  sed -n "s/^$2:[A-Za-z]*=//p" "$1/CMakeCache.txt" 2>/dev/null | head -n 1
}

# Why build directory $1 must be configured (again) for the -DNAME=VALUE options $2...; nothing
# when it is configured as asked.
configure_reason() {
  local dir=$1 opt name value have
  shift
  [ -f "$dir/build.ninja" ] || { echo "not configured yet"; return; }
  have=$(cached_value "$dir" CMAKE_GENERATOR)
  [ "$have" = Ninja ] || { echo "made for the generator '$have', not Ninja"; return; }
  for opt in "$@"; do
    [[ $opt == -D*=* ]] || continue
    name=${opt#-D}
    name=${name%%=*}
    value=${opt#*=}
    name=${name%%:*}
    have=$(cached_value "$dir" "$name")
    # CMake spells booleans in many ways: ON, on, TRUE, 1 ...
    if [ "${have^^}" != "${value^^}" ]; then
      echo "made with $name=${have:-(unset)}, not $value"
      return
    fi
  done
}

# Filters a Ninja build's output: on a terminal its progress as one line that each step
# overwrites, otherwise one line when work starts and one when it is done; compiler messages as
# they come. Nothing at all when there is nothing to build (the glob check Ninja always runs and
# CMake's own status lines do not count).
show_progress() {
  local label=$1 tty=0 cols=80
  if [ -t 1 ]; then
    tty=1
    cols=$(tput cols 2>/dev/null || echo 80)
  fi
  awk -v label="$label" -v tty="$tty" -v cols="$cols" '
    function clear() { if (tty && shown) { printf "\r\033[K"; shown = 0 } }
    /^\[[0-9]+\/[0-9]+\] / {
      if ($0 ~ /Re-checking globbed directories/) next
      if (!started) {
        started = 1
        split(substr($1, 2), step, "/")
        if (!tty) printf "%s: building, %d steps\n", label, step[2]
      }
      if (tty) { printf "\r\033[K%s", substr($0, 1, cols - 1); shown = 1 }
      fflush()
      next
    }
    /^ninja: no work to do/ || /^-- / { next }
    { clear(); print; fflush() }
    END { clear(); if (started) printf "%s: built\n", label }'
}

# The options of the normal build, shared by scripts/run and scripts/test so that neither throws
# away what the other compiled. Warnings are errors in it (and so in CI), though not for whoever
# builds the project with plain cmake.
NORMAL_BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEST_SANITIZE=OFF -DZEST_WERROR=ON)

# configure_and_build DIR [cmake options...] [-- targets...]: configures DIR when it is not
# configured with these options (or was made for another generator), then builds the targets
# named after "--", or everything.
configure_and_build() {
  local dir=$1 label reason
  shift
  local options=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then
      shift
      targets=("$@")
      break
    fi
    options+=("$1")
    shift
  done
  label=$(basename "$dir")
  reason=$(configure_reason "$dir" "${options[@]}")
  if [ -n "$reason" ]; then
    echo "$label: configuring ($reason)"
    # Another generator's cache cannot be switched over: start the directory afresh.
    if [ -f "$dir/CMakeCache.txt" ] && [ "$(cached_value "$dir" CMAKE_GENERATOR)" != Ninja ]; then
      rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    cmake -S "$ROOT" -B "$dir" -G Ninja -Wno-dev "${options[@]}" >/dev/null
  fi
  cmake --build "$dir" -j "$JOBS" ${targets[@]+--target "${targets[@]}"} | show_progress "$label"
  return "${PIPESTATUS[0]}"
}
