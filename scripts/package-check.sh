#!/usr/bin/env bash
# Builds the release game, makes its Debian package and checks it as a player gets it, in a fresh
# folder: apt accepts the package and its dependencies (a real `apt install` with
# FLASKO_PACKAGE_INSTALL=1, else a dry run and the package unpacked into a prefix), `flasko
# --version` runs from the installed path, and a headless picture from the installed game is
# the same as one from the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLASKO_BUILD_TESTS=OFF -DFLASKO_BUILD_BENCH=OFF \
  -DFLASKO_BUILD_LEVEL_TOOL=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/flasko_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/flasko_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "package-check: expected one package, found ${#debs[@]}"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "${debs[0]}" "$work/"
built="$PWD/$build/bin/flasko"
cd "$work"
deb=$(ls flasko_*.deb)
unset FLASKO_DATA  # the installed game finds its data from its own place

if [ "${FLASKO_PACKAGE_INSTALL:-0}" = 1 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get install -y -qq "./$deb" >/dev/null
  installed=$(command -v flasko)
else
  apt-get install -s "./$deb" >apt.log 2>&1 || { cat apt.log; echo "package-check: apt refuses the package"; exit 1; }
  dpkg-deb -x "$deb" root
  installed="$PWD/root/usr/bin/flasko"
fi
for f in share/applications/flasko.desktop share/metainfo/app.flasko.Flasko.metainfo.xml \
         share/man/man6/flasko.6 share/icons/hicolor/256x256/apps/flasko.png share/flasko/fonts/Comfortaa-Bold.ttf; do
  [ -f "$(dirname "$installed")/../$f" ] || { echo "package-check: the package lacks $f"; exit 1; }
done

"$installed" --version
server="$(dirname "$installed")/flasko-server"
if [ -e "$OLDPWD/server" ]; then
  "$server" --help >/dev/null || { echo "package-check: the installed server does not start"; exit 1; }
fi
repo=$OLDPWD
picture() {  # binary, name: the complete screen of level 5 in game time, taken in a folder of its own
  mkdir -p "$work/run-$2"
  (cd "$work/run-$2" && "$1" --headless --fast --log off --data-dir "$work/profile-$2" --level 5 \
    --script "$repo/tests/scripts/complete_screen.txt" >/dev/null)
  mv "$work/run-$2/complete_landed.png" "$2.png"
}
# Side by side: each picture is half a minute of single-threaded rendering.
picture "$built" build &
build_picture=$!
picture "$installed" installed
wait "$build_picture"
# Within a few levels rather than byte for byte (the two builds are the same, but a library's
# rounding need not be); a missing font or sprite differs by far more.
"$repo/$build/bin/flasko-picdiff" build.png installed.png --tolerance 16 ||
  { echo "package-check: the installed game draws differently from the build tree"; exit 1; }
echo "package-check: $deb installs, runs as $installed and draws as the build tree does"
