#!/usr/bin/env bash
# The game's pictures against those of another commit's code (main by default): the tutorial
# board, a pour on 14 tubes, the level complete screen, every registered dialog and a board in a
# window of another shape (tests/pictures/ComparedPictures.cpp). The other commit is exported into
# a temporary folder, this test file is put into its tests, and it is built the way BUILD is
# (build type and sanitizers), so both sides draw with the same compiler settings. Prints one
# line per picture and leaves the pictures and the differences in OUT.
#   scripts/compare-pictures.sh [COMMIT] [BUILD] [OUT]      (defaults: main build/debug build/compared)
#   COMPARE_WORK=DIR keeps the other commit's build in DIR between runs
#   TOLERANCE=N (default 8) levels of 255 a pixel may differ by before its picture counts as differing:
#   enough for another rounding of a blend; a sprite moved by a pixel or a missing one differs by more
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:-main}
build=${2:-build/debug}
out=${3:-build/compared}
jobs=${JOBS:-8}
tolerance=${TOLERANCE:-8}
[ -x "$build/bin/pictures_tests" ] && [ -x "$build/bin/flasko-picdiff" ] ||
    { echo "compare-pictures: build pictures_tests and flasko-picdiff in $build first" >&2; exit 2; }
build=$(cd "$build" && pwd)
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

# COMPARE_WORK keeps the other commit's build between runs (it is rebuilt incrementally).
if [ -n "${COMPARE_WORK:-}" ]; then
    work=$COMPARE_WORK
    mkdir -p "$work"
    find "$work" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
git archive "$ref" | tar -x -C "$work"
cp tests/pictures/ComparedPictures.cpp "$work/tests/pictures/"
cp tests/support/RegisteredDialogs.h "$work/tests/support/"  # older commits may lack it
cmake -S "$work" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" \
    -DCMAKE_CXX_FLAGS_DEBUG="$(cache CMAKE_CXX_FLAGS_DEBUG)" -DFLASKO_SANITIZE="$(cache FLASKO_SANITIZE)" \
    -DFLASKO_BUILD_TESTS=ON -DFLASKO_BUILD_BENCH=OFF >/dev/null
cmake --build "$work/build" -j "$jobs" --target pictures_tests >/dev/null

filter='ComparedPictures.*:Registered/ComparedDialog.*'
rm -rf "$out"
mkdir -p "$out/ref" "$out/this" "$out/diff"
(cd "$out/ref" && "$work/build/bin/pictures_tests" --gtest_filter="$filter" >log.txt 2>&1) ||
    { echo "compare-pictures: $ref's pictures failed (see $out/ref/log.txt)" >&2; exit 1; }
(cd "$out/this" && "$build/bin/pictures_tests" --gtest_filter="$filter" >log.txt 2>&1) ||
    { echo "compare-pictures: this build's pictures failed (see $out/this/log.txt)" >&2; exit 1; }

differing=0
for picture in "$out"/ref/compared_pictures/*.png; do
    name=$(basename "$picture" .png)
    mine="$out/this/compared_pictures/$name.png"
    if [ ! -f "$mine" ]; then
        echo "$name: missing in this build"
        differing=$((differing + 1))
        continue
    fi
    result=$("$build/bin/flasko-picdiff" "$picture" "$mine" "$out/diff/$name.png" --tolerance "$tolerance") || differing=$((differing + 1))
    echo "$name: $result"
done
echo "$differing of $(ls "$out"/ref/compared_pictures/*.png | wc -l) pictures differ from $ref's by more than $tolerance of 255"
[ "$differing" -eq 0 ]
