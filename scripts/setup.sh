#!/usr/bin/env bash
# Installs the Debian packages the build needs (when some are missing), then configures and
# builds one preset (default: "default"; also "debug", "asan", "tsan", "clang-asan", and "web",
# the WebAssembly build for phones' browsers, whose libraries come from Debian's source
# packages through scripts/web-deps.sh; "window" is the default build with what the real
# window check, tests/window/window_check.sh, needs: an X server, a window manager and
# xdotool). Run as
# root to install; otherwise it prints the exact line to run as root (through sudo where the
# machine has it) and exits non-zero.
# With WAVESHOOTER_SETUP=packages it stops once the packages (and, for "web", the archive's
# source lines) are in place, before the web libraries and the build.
#
#   scripts/setup.sh [preset]
set -euo pipefail

preset="${1:-default}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The libraries the build links, the tests and benchmarks, the GL drivers the offscreen tests
# draw with, and what the packaging tests run: the desktop-file and metainfo validators, and
# `file`, which cpack needs to make the .deb.
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev librecast-dev libstb-dev
  fonts-dejavu-core libsqlite3-dev
  libgtest-dev libbenchmark-dev
  libgl1-mesa-dri libegl1 libegl-mesa0
  desktop-file-utils appstream file
)
# The clang presets (clang-asan: sanitizers and libFuzzer) need Debian's clang and its
# sanitizer runtimes.
if [[ "$preset" == clang-* ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
# The web build: Debian's emscripten and node; tclsh generates SQLite's single source file;
# Debian's chromium runs the browser checks, whose one node module npm installs; fonttools keeps
# the page's font to the characters the game draws. Debian's nodejs comes without npm, which is
# a package of its own there; a node from elsewhere that brings its own npm conflicts with that
# package, so it is added only where npm is missing.
if [[ "$preset" == web ]]; then
  packages+=(emscripten nodejs node-acorn tcl curl python3-fonttools chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

# The window check: Xvfb for the screen, openbox for the window manager, xdotool for the
# player's hands, xprop to see the manager is up, python3 to read the screenshots.
build_preset="$preset"
if [[ "$preset" == window ]]; then
  packages+=(xvfb openbox xdotool x11-utils python3)
  build_preset=default
fi

# What a user who is not root runs as root: through sudo where the machine has it, otherwise
# through su (a minimal Debian has no sudo).
as_root() {
  if command -v sudo >/dev/null 2>&1; then
    echo "  sudo sh -c '$*'"
  else
    echo "  su -c '$*'"
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0)); then
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "setup: install them as root with:" >&2
    as_root "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cd "$here"
if [[ "$preset" == web ]]; then
  # The web libraries are built from the archive's source packages, which apt finds only with
  # deb-src lines for the configured mirror.
  if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    if [[ "$(id -u)" -ne 0 ]]; then
      echo "setup: the web build needs deb-src lines for the Debian mirror: run this once as root with:" >&2
      as_root "WAVESHOOTER_SETUP=packages $here/scripts/setup.sh web" >&2
      exit 1
    fi
    mirror=$(grep -h -m1 -E '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' || true)
    [[ -n "$mirror" ]] || mirror=$(grep -h -m1 -E '^deb (http|https)://' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' || true)
    [[ -n "$mirror" ]] || mirror="http://deb.debian.org/debian"
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" "$codename" >/etc/apt/sources.list.d/waveshooter-src.sources
    apt-get update -q
  fi
fi
[[ "${WAVESHOOTER_SETUP:-}" == packages ]] && exit 0
if [[ "$preset" == web ]]; then
  WAVESHOOTER_WEB_PREFIX="$("$here/scripts/web-deps.sh")"
  export WAVESHOOTER_WEB_PREFIX
fi
cmake --preset "$build_preset" >/dev/null
cmake --build --preset "$build_preset"
