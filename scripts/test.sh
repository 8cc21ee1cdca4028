#!/usr/bin/env bash
# Sets up, builds and runs every test of one preset (default: "default"; also "asan",
# "tsan", "debug").
#
#   scripts/test.sh [preset]
set -euo pipefail
preset="${1:-default}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$preset"
cd "$here"
ctest --preset "$preset"
