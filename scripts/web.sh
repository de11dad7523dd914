#!/usr/bin/env bash
# The web build: installs emscripten (scripts/install-web-deps.sh), builds the libraries from
# Debian's sources once (scripts/web-deps.sh, cached in build/web-deps or FLASKO_WEB_DEPS_DIR), then
# the page into build/web: index.html, flasko.js, flasko.wasm and flasko.data, and the CJK font
# fetched on demand.
#   bash scripts/web.sh            build
#   bash scripts/web.sh --serve    build, then serve build/web on http://127.0.0.1:8080/ (PORT=...)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    *) echo "web.sh: unknown option $a (use --serve)" >&2; exit 2 ;;
  esac
done

bash scripts/install-web-deps.sh
bash scripts/web-deps.sh
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EMCC_SKIP_SANITY_CHECK=1

# The sound effects are synthesised at build time, so their tool is built for this machine.
host=build/web-host
mkdir -p "$host"
soundgen=$host/flasko-soundgen
if [ ! -x "$soundgen" ] || [ -n "$(find tools/flasko-soundgen -newer "$soundgen" -print -quit)" ]; then
  c++ -std=c++20 -O2 -o "$soundgen" tools/flasko-soundgen/*.cpp
fi

# -O2 rather than the -O3 of a CMake release: a smaller download.
mkdir -p build/web-build
if ! emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
  -DFLASKO_HOST_SOUNDGEN="$PWD/$soundgen" -DFLASKO_WEB_OUT="$PWD/build/web" \
  -DFLASKO_WEB_DEPS="${FLASKO_WEB_DEPS_DIR:-$PWD/build/web-deps}/prefix" >build/web-build/configure.log 2>&1; then
  cat build/web-build/configure.log >&2
  exit 1
fi
cmake --build build/web-build -j "$(nproc)"
python3 scripts/web-compress.py build/web

if [ $serve -eq 1 ]; then
  exec python3 scripts/web-serve.py build/web --port "${PORT:-8080}"
fi
