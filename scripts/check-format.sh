#!/usr/bin/env bash
# Checks that the C++ files a change touches follow .clang-format (the tree as a whole predates
# the check). The change is everything since the merge base with main on a branch, or since the
# previous main commit on main itself (a merge's first parent); uncommitted edits count too.
#   scripts/check-format.sh            the changed files
#   scripts/check-format.sh --all      every tracked source file
#   scripts/check-format.sh --base REV the files changed since REV
set -euo pipefail
cd "$(dirname "$0")/.."

mode=changed
base=""
case "${1:-}" in
  --all) mode=all ;;
  --base) base="${2:?--base needs a revision}" ;;
  "") ;;
  *) echo "usage: $0 [--all | --base REV]" >&2; exit 2 ;;
esac

sources=(':(glob)**/*.cpp' ':(glob)**/*.h')
if [ "$mode" = all ]; then
  mapfile -t files < <(git ls-files -- "${sources[@]}")
else
  if [ -z "$base" ]; then
    head=$(git rev-parse HEAD)
    if main=$(git rev-parse -q --verify main 2>/dev/null) && [ "$main" != "$head" ]; then
      base=$(git merge-base HEAD main)
    else
      base=$(git rev-parse -q --verify 'HEAD^1' 2>/dev/null || true)
    fi
  fi
  if [ -z "$base" ]; then
    echo "check-format: no previous commit to compare with (a shallow clone?); nothing checked"
    exit 0
  fi
  mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- "${sources[@]}")
fi

if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files changed"
  exit 0
fi

bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done

if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: not formatted (clang-format -i FILE fixes it):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
