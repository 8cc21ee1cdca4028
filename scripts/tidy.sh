#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy, each an error) on the C++ files a change touches:
# what differs from the merge base with main (the last commit when on main itself, or when
# there is no main), committed or not. A changed source is checked with its own flags from the
# build's compile_commands.json; a changed header through one source that includes it. Only
# the changed files' warnings count, so an unchanged tree passes.
#
#   scripts/tidy.sh [build folder]     (default build/default, configured first)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
build="${1:-build/default}"
[[ -f "$build/compile_commands.json" ]] || { echo "tidy: no $build/compile_commands.json (configure the build first)" >&2; exit 2; }
command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed (apt-get install clang-tidy)" >&2; exit 2; }

base=""
for main in origin/main main; do
  if git rev-parse -q --verify "$main^{commit}" >/dev/null; then
    base="$(git merge-base HEAD "$main")"
    break
  fi
done
if [[ -z "$base" || "$base" == "$(git rev-parse HEAD)" ]]; then
  base="$(git rev-parse -q --verify 'HEAD~1^{commit}' || true)"
fi
if [[ -z "$base" ]]; then
  echo "tidy: no earlier commit to compare with; nothing to check"
  exit 0
fi

mapfile -t changed < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.hpp' | grep -Ev '^(build|tests/fuzz/corpus)/' || true)
if [[ ${#changed[@]} -eq 0 ]]; then
  echo "tidy: no C++ file changed since $(git rev-parse --short "$base")"
  exit 0
fi

# The sources the build compiles, by path from the top of the tree.
mapfile -t compiled < <(sed -n 's|^ *"file": "\(.*\)",*$|\1|p' "$build/compile_commands.json" | sed "s|^$here/||" | sort -u)
is_compiled() { printf '%s\n' "${compiled[@]}" | grep -qxF "$1"; }

units=()
for file in "${changed[@]}"; do
  if [[ "$file" == *.cpp ]]; then
    if is_compiled "$file"; then units+=("$file"); else echo "tidy: $file is not in this build; left out"; fi
    continue
  fi
  # A header is checked through one source that includes it, directly or through other
  # headers (a few steps out at most). It is included by its path under include/, or by its
  # name from beside it.
  unit=""
  wanted=("$file")
  for _ in 1 2 3 4; do
    next=()
    for header in "${wanted[@]}"; do
      included_as="${header#*include/}"
      [[ "$included_as" == "$header" ]] && included_as="$(basename "$header")"
      while IFS= read -r candidate; do
        if [[ "$candidate" == *.cpp ]]; then
          if is_compiled "$candidate"; then unit="$candidate"; break 3; fi
        else
          next+=("$candidate")
        fi
      done < <(git grep -l -F "#include \"$included_as\"" -- '*.cpp' '*.hpp' || true)
    done
    [[ ${#next[@]} -gt 0 ]] || break
    wanted=("${next[@]}")
  done
  if [[ -n "$unit" ]]; then units+=("$unit"); else echo "tidy: no source of this build includes $file; left out"; fi
done
[[ ${#units[@]} -gt 0 ]] || exit 0
mapfile -t units < <(printf '%s\n' "${units[@]}" | sort -u)

# Warnings count only in the changed files.
filter="^$here/($(printf '%s\n' "${changed[@]}" | sed 's/[.[\*^$()+?{|]/\\&/g' | paste -sd '|'))\$"
echo "tidy: ${#changed[@]} changed files since $(git rev-parse --short "$base"), through ${#units[@]} sources"
set +e
printf '%s\0' "${units[@]}" |
  xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet --header-filter="$filter" 2>&1 |
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$'
statuses=("${PIPESTATUS[@]}")
set -e
if [[ ${statuses[1]} -eq 0 ]]; then
  echo "tidy: clean"
  exit 0
fi
echo "tidy: clang-tidy found the faults above" >&2
exit 1
