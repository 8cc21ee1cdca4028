#!/usr/bin/env bash
# Installs the Debian packages the build needs (when some are missing), then configures and
# builds one preset (default: "default"; also "debug", "asan", "tsan", "clang-asan"). Run as
# root to install; otherwise it prints the exact apt-get line to run and exits non-zero.
#
#   scripts/setup.sh [preset]
set -euo pipefail

preset="${1:-default}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Every library of the design, including those used by later parts of the game, so that the
# set-up keeps one shape.
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev librecast-dev libimgui-dev libstb-dev
  fonts-dejavu-core libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 libegl-dev
  desktop-file-utils appstream
)
# The clang presets (clang-asan: sanitizers and libFuzzer) need Debian's clang and its
# sanitizer runtimes.
if [[ "$preset" == clang-* ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0)); then
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "setup: install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cd "$here"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
