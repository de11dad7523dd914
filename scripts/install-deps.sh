#!/usr/bin/env bash
# Installs the Debian packages Flasko builds and runs with. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  git ca-certificates build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libssl-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev
  libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev time xvfb clang-format
  clang-14 libclang-rt-14-dev lld-14
  fonts-dejavu-core fonts-droid-fallback fonts-comfortaa
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
