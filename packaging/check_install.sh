#!/bin/sh
# Installs the build into a temporary prefix with `cmake --install` and checks that tree.
#
#   packaging/check_install.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/waveshooter-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$1" --prefix "$work/prefix" > "$work/install.log" || {
  cat "$work/install.log" >&2
  exit 1
}
"$here/check_installed.sh" "$work/prefix" "$work"
