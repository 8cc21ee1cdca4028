#!/usr/bin/env bash
# Sets up, builds and runs every test of one preset (default: "default"; also "asan",
# "tsan", "debug", and "clang-asan", which adds the fuzzers). Further arguments go to ctest
# (for example -LE slow).
#
#   scripts/test.sh [preset] [ctest arguments]
set -euo pipefail
preset="${1:-default}"
shift || true
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$preset"
cd "$here"
ctest --preset "$preset" "$@"
