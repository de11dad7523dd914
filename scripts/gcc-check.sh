#!/usr/bin/env bash
# CI's GCC pass: every file of the ci preset (GCC, the stricter warnings, each an error) compiled
# for its diagnostics alone (-fsyntax-only), in parallel: no objects, no links, no precompiled
# headers, a third of a full build's CPU time. Two warnings GCC gives only while it generates code
# (-Wreturn-type, -Wuninitialized) come from the clang build, whose warnings are errors too.
# A full GCC build stays `cmake --preset ci && cmake --build --preset ci`.
#   bash scripts/gcc-check.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
build=build/gcc-check
cmake --preset ci -B "$build" >/dev/null
mkdir -p "$build/check"
cmake -DBUILD="$build" -DOUT="$build/check" -DMODE=-fsyntax-only -P cmake/SyntaxCheck.cmake
ninja -C "$build/check" -j "$jobs" -k 0
