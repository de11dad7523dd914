#!/usr/bin/env bash
# Builds the web build's libraries with emscripten from Debian's source packages: SDL2, SDL2_image
# (SVG through its own rasteriser, PNG through stb_image), FreeType, SDL2_ttf, SDL2_mixer (WAV
# only), SQLite and OpenSSL's libcrypto. Sources land in build/web-deps/src, the libraries and
# headers in build/web-deps/prefix. A library is rebuilt only when its recipe below (or the
# version of its unpacked source) changes, so a second run takes a second. A source is fetched
# once; remove its folder under build/web-deps/src to fetch Debian's current one.
#   scripts/web-deps.sh [--jobs N]
#   scripts/web-deps.sh --sdl2-checks    keep the results of SDL2's configure checks (see below)
set -euo pipefail
SELF=$(realpath "$0")
cd "$(dirname "$SELF")/.."

jobs=${WEB_DEPS_JOBS:-$(nproc)}
if [ "${1:-}" = "--jobs" ]; then jobs=$2; fi
export WEB_DEPS_JOBS=$jobs

# FLASKO_WEB_DEPS_DIR: another folder for all of it (a cold build beside the kept one).
ROOT=${FLASKO_WEB_DEPS_DIR:-$PWD/build/web-deps}
SRC=$ROOT/src
WORK=$ROOT/work
PREFIX=$ROOT/prefix
LOGS=$ROOT/logs
mkdir -p "$SRC" "$WORK" "$PREFIX/lib" "$PREFIX/include" "$PREFIX/.built" "$LOGS"

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EMCC_SKIP_SANITY_CHECK=1
CFLAGS_WEB="-Os"  # the download is what a page pays for first

# Compiling goes straight to the clang emcc runs, with emcc's own flags (scripts/web-cc.sh says
# why); without it found, everything goes through emcc.
probe=$(mktemp -d)
echo 'int x;' >"$probe/x.c"
WEB_CC_CLANG=$(emcc -v -c "$probe/x.c" -o "$probe/x.o" 2>&1 | grep -o -m1 '^ *"[^"]*clang[^"]*"' | tr -d ' "' || true)
rm -rf "$probe"
WEB_CC_FLAGS=$(emcc $CFLAGS_WEB --cflags | sed 's/-target \([^ ]*\)/--target=\1/')
export WEB_CC_CLANG WEB_CC_FLAGS
LAUNCHER=$PWD/scripts/web-cc.sh

# Fetches and unpacks Debian's source of a package (Debian's patches applied) and prints the folder.
# The archive keeps only the newest security upload of a package, so when the version apt
# chooses is gone the older ones it knows are tried in turn.
fetch_source() {
    local pkg=$1 dir=$SRC/$1
    mkdir -p "$dir"
    local existing
    existing=$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name "*-[0-9]*" | head -1)
    if [ -n "$existing" ] && [ -f "$existing/.unpacked" ]; then
        echo "$existing"
        return
    fi
    local versions ok=""
    # A source downloaded before (and not yet unpacked) is unpacked as it is.
    if ! ls "$dir"/*.dsc >/dev/null 2>&1; then
        versions=$(apt-cache showsrc "$pkg" | awk '/^Version:/ {print $2}' | sort -rV | uniq)
        for v in "" $versions; do
            if (cd "$dir" && apt-get source -qq --download-only "$pkg${v:+=$v}" >"$LOGS/fetch-$pkg.log" 2>&1); then
                ok=1
                break
            fi
            rm -f "$dir"/*
        done
        [ -n "$ok" ] || { echo "web-deps: cannot fetch the source of $pkg (see $LOGS/fetch-$pkg.log)" >&2; exit 1; }
    fi
    local dsc
    dsc=$(ls "$dir"/*.dsc | head -1)
    (cd "$dir" && dpkg-source -x "$(basename "$dsc")" >>"$LOGS/fetch-$pkg.log" 2>&1)
    existing=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
    touch "$existing/.unpacked"
    echo "$existing"
}

# The version of an unpacked source (from its .dsc) and the recipe's hash: what a rebuild keys on.
stamp_of() {
    local pkg=$1
    local version
    if [ "$pkg" = nlohmann-json3-dev ]; then
        version=$(dpkg-query -W -f='${Version}' "$pkg")
    else
        version=$(awk '/^Version:/ {print $2; exit}' "$SRC/$pkg"/*.dsc)
    fi
    local recipe
    recipe=$(declare -f "build_$2")
    if [ "$2" = openssl ]; then recipe+=$OPENSSL_LEFT_OUT; fi
    if [ "$2" = sdl2 ] && [ -f "$SDL2_CHECKS" ]; then recipe+=$(cat "$SDL2_CHECKS"); fi
    echo "$version $(echo "$recipe" | sha1sum | cut -c1-12) $CFLAGS_WEB"
}

emcmake_build() {
    local name=$1 srcdir=$2
    shift 2
    local bdir=$WORK/$name
    rm -rf "$bdir"
    emcmake cmake -S "$srcdir" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$CFLAGS_WEB" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_C_COMPILER_LAUNCHER="$LAUNCHER" -DBUILD_SHARED_LIBS=OFF "$@" >"$LOGS/$name-configure.log" 2>&1
    cmake --build "$bdir" -j "$jobs" >"$LOGS/$name-build.log" 2>&1
    cmake --install "$bdir" >"$LOGS/$name-install.log" 2>&1
}

# SDL's configure runs some 150 checks, each a compile and an emcc link: most of the libraries'
# CPU time. Their results for this emscripten and SDL are kept in SDL2_CHECKS (written by
# `web-deps.sh --sdl2-checks` after a configure without them) and used while its first line names
# the emcc and SDL versions at hand; otherwise SDL configures from scratch.
SDL2_CHECKS=$PWD/scripts/web-sdl2-checks.cmake
sdl2_checks_key() {
    echo "# emcc $(emcc --version | head -1 | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | tail -1), SDL $(awk '/^Version:/ {print $2; exit}' "$SRC/libsdl2"/*.dsc)"
}
write_sdl2_checks() {
    local cache=$WORK/sdl2/CMakeCache.txt
    [ -f "$cache" ] || { echo "web-deps: no configured SDL2 in $WORK/sdl2" >&2; exit 1; }
    {
        sdl2_checks_key
        echo "# The results of SDL2's configure checks (scripts/web-deps.sh writes and reads this file)."
        grep -E '^(HAVE_[A-Z0-9_]+|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$cache" |
            sed -E 's/^([A-Z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
    } >"$SDL2_CHECKS"
    echo "web-deps: wrote $SDL2_CHECKS"
}

# Of SDL's subsystems the game uses video, render, audio, events, timers, files and the locale.
build_sdl2() {
    local checks=()
    if [ -f "$SDL2_CHECKS" ] && [ "$(head -1 "$SDL2_CHECKS")" = "$(sdl2_checks_key)" ]; then
        checks=(-C "$SDL2_CHECKS")
    else
        echo "web-deps: no SDL2 check results for this emcc and SDL ($(sdl2_checks_key | cut -c3-)): SDL2 runs every check"
    fi
    emcmake_build sdl2 "$1" "${checks[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
        -DSDL_POWER=OFF -DSDL_CCACHE=OFF
}

build_freetype() {
    emcmake_build freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_image() {
    emcmake_build sdl2_image "$1" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
        -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
        -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_sdl2_ttf() {
    emcmake_build sdl2_ttf "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

build_sdl2_mixer() {
    emcmake_build sdl2_mixer "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}

# The amalgamation is generated on the host (it needs tclsh), then compiled for the web.
build_sqlite3() {
    local bdir=$WORK/sqlite3
    rm -rf "$bdir"
    mkdir -p "$bdir"
    (cd "$bdir" && "$1/configure" --disable-tcl >"$LOGS/sqlite3-configure.log" 2>&1 &&
        make sqlite3.c >"$LOGS/sqlite3-build.log" 2>&1)
    # No threads in the page; the profile folder is the only writer. Left out: what the stores
    # and the level database never use.
    emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_JSON \
        -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE \
        -c "$bdir/sqlite3.c" -o "$bdir/sqlite3.o" >>"$LOGS/sqlite3-build.log" 2>&1
    emar rcs "$PREFIX/lib/libsqlite3.a" "$bdir/sqlite3.o"
    cp "$bdir/sqlite3.h" "$bdir/sqlite3ext.h" "$PREFIX/include/"
}

# libcrypto alone: no assembler, threads, sockets, engines or shared objects in a page, and of the
# algorithms only what the game uses (AES in ECB and GCM, MD5, the random generator) and what they
# need; the rest would be a third of the page's code.
OPENSSL_LEFT_OUT="no-aria no-bf no-blake2 no-camellia no-cast no-chacha no-cmac no-cmp no-cms no-comp no-ct
    no-des no-dh no-dsa no-ec no-ec2m no-ecdh no-ecdsa no-gost no-idea no-md4 no-mdc2 no-ocb no-ocsp no-poly1305
    no-rc2 no-rc4 no-rmd160 no-scrypt no-seed no-siphash no-siv no-sm2 no-sm3 no-sm4 no-srp no-srtp no-ts
    no-whirlpool no-ssl no-tls no-dtls no-psk no-legacy no-dgram no-nextprotoneg no-rfc3779"
build_openssl() {
    local bdir=$WORK/openssl
    rm -rf "$bdir"
    cp -a "$1" "$bdir"
    (cd "$bdir" &&
        emconfigure ./Configure linux-generic32 --prefix="$PREFIX" --openssldir=/ssl \
            no-asm no-threads no-shared no-dso no-engine no-afalgeng no-sock no-ui-console no-tests \
            no-autoload-config $OPENSSL_LEFT_OUT -DOPENSSL_NO_SECURE_MEMORY "$CFLAGS_WEB" \
            ${WEB_CC_CLANG:+$WEB_CC_FLAGS} CC="${WEB_CC_CLANG:-emcc}" AR=emar RANLIB=emranlib CROSS_COMPILE= \
            >"$LOGS/openssl-configure.log" 2>&1 &&
        # The generated headers first: built beside the compiles, a compile can read one half written.
        emmake make -j "$jobs" build_generated >"$LOGS/openssl-build.log" 2>&1 &&
        emmake make -j "$jobs" libcrypto.a >>"$LOGS/openssl-build.log" 2>&1)
    cp "$bdir/libcrypto.a" "$PREFIX/lib/"
    mkdir -p "$PREFIX/include/openssl"
    cp "$bdir"/include/openssl/*.h "$PREFIX/include/openssl/"
}

# nlohmann-json is headers only: Debian's copy serves the web build as it is.
build_nlohmann() {
    rm -rf "$PREFIX/include/nlohmann"
    cp -a /usr/include/nlohmann "$PREFIX/include/"
}

# The CPU seconds (user + system) of the finished children of shell $1: what a recipe used,
# whatever else the machine runs.
children_cpu() {
    local stat
    read -r -a stat <"/proc/$1/stat"
    echo $(((stat[15] + stat[16]) / $(getconf CLK_TCK)))
}

# Builds one library unless its stamp says it is current.
build() {
    local pkg=$1 recipe=$2 srcdir stamp
    if [ "$pkg" = nlohmann-json3-dev ]; then srcdir=/usr/include/nlohmann; else srcdir=$(fetch_source "$pkg"); fi
    stamp=$(stamp_of "$pkg" "$recipe")
    if [ "$(cat "$PREFIX/.built/$recipe" 2>/dev/null)" = "$stamp" ]; then return; fi
    local start=$SECONDS cpu me=$BASHPID
    cpu=$(children_cpu "$me")
    echo "web-deps: building $recipe ($stamp)"
    # A recipe runs as a command of its own, so that its first failing step stops it.
    if ! bash "$SELF" --recipe "$recipe" "$srcdir"; then
        echo "web-deps: $recipe failed; its logs are in $LOGS" >&2
        return 1
    fi
    echo "$stamp" >"$PREFIX/.built/$recipe"
    echo "web-deps: $recipe built in $((SECONDS - start)) s, CPU $(($(children_cpu "$me") - cpu)) s"
}

if [ "${1:-}" = "--recipe" ]; then
    "build_$2" "$3"
    exit
fi
if [ "${1:-}" = "--sdl2-checks" ]; then
    write_sdl2_checks
    exit
fi

# Independent chains run side by side (configuring is serial and dominates).
start=$SECONDS
(build libsdl2 sdl2 && build libsdl2-image sdl2_image && build libsdl2-mixer sdl2_mixer) &
chain_sdl=$!
(build freetype freetype) &
chain_ft=$!
(build sqlite3 sqlite3) &
chain_sqlite=$!
(build openssl openssl) &
chain_ssl=$!
failed=0
wait $chain_sdl || failed=1
wait $chain_ft || failed=1
# In subshells of their own, so that each counts only its own CPU seconds.
if [ $failed -eq 0 ]; then (build libsdl2-ttf sdl2_ttf) || failed=1; fi
(build nlohmann-json3-dev nlohmann) || failed=1
wait $chain_sqlite || failed=1
wait $chain_ssl || failed=1
[ $failed -eq 0 ] || exit 1
echo "web-deps: libraries ready in $PREFIX ($((SECONDS - start)) s)"
