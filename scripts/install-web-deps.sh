#!/usr/bin/env bash
# Installs what the web build needs, apart from the desktop build's packages: Debian's emscripten,
# the tools that unpack and prepare Debian's source packages, and a deb-src entry for the Debian
# archive the machine already uses (the libraries are built from Debian's sources).
# With --browser also what the browser test needs: Debian's chromium and puppeteer-core from npm
# (in tests/web/node_modules). Safe to run again: it only installs what is missing.
#   bash scripts/install-web-deps.sh [--browser]
set -euo pipefail
cd "$(dirname "$0")/.."

browser=0
if [ "${1:-}" = "--browser" ]; then browser=1; fi

PACKAGES=(emscripten build-essential cmake ninja-build ccache dpkg-dev xz-utils tcl python3 nlohmann-json3-dev
  fonts-dejavu-core fonts-droid-fallback fonts-comfortaa)
if [ $browser -eq 1 ]; then
  PACKAGES+=(chromium)
  # emscripten brings node; npm only where the machine has none of its own.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The source entry mirrors the binary entries of the Debian archive (deb822 or one-line lists).
SRC_LIST=/etc/apt/sources.list.d/flasko-web-src.sources
updated=0
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  entries=$(python3 - <<'PY'
import glob, re
out = []
def add(uri, suites, comps, signed):
    if 'debian' not in uri:
        return
    block = ["Types: deb-src", "URIs: " + uri, "Suites: " + suites, "Components: " + comps]
    if signed:
        block.append("Signed-By: " + signed)
    out.append("\n".join(block))
for path in glob.glob('/etc/apt/sources.list.d/*.sources') + ['/etc/apt/sources.list']:
    try:
        text = open(path).read()
    except OSError:
        continue
    if path.endswith('.sources'):
        for para in re.split(r'\n\s*\n', text):
            fields = {}
            for line in para.splitlines():
                if ':' in line and not line.startswith('#'):
                    k, v = line.split(':', 1)
                    fields[k.strip()] = v.strip()
            if 'deb' in fields.get('Types', '').split():
                add(fields.get('URIs', ''), fields.get('Suites', ''), fields.get('Components', 'main'),
                    fields.get('Signed-By', ''))
    else:
        for line in text.splitlines():
            m = re.match(r'^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$', line.strip())
            if m:
                opts = m.group(1) or ''
                signed = re.search(r'signed-by=(\S+?)[\] ]', opts)
                add(m.group(2), m.group(3), m.group(4), signed.group(1) if signed else '')
print("\n\n".join(out))
PY
)
  if [ -z "$entries" ]; then
    echo "install-web-deps: no Debian archive among the apt sources; cannot add deb-src" >&2
    exit 1
  fi
  echo "install-web-deps: adding the Debian source entries ($SRC_LIST)"
  echo "$entries" | $SUDO tee "$SRC_LIST" >/dev/null
  updated=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ $updated -eq 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $browser -eq 1 ] && [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "install-web-deps: installing puppeteer-core (tests/web)"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
echo "install-web-deps: ready"
