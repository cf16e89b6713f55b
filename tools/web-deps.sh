#!/usr/bin/env bash
# Installs what the web build needs from Debian: emscripten, a headless browser for the
# browser test, fonttools (the page carries only the CJK characters the game shows), and
# the source packages of SDL2 and Box2D (emscripten's own SDL port would be downloaded, and
# there is no Box2D port at all).
set -euo pipefail

asRoot() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || missing+=(chromium)
command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
# Debian's own python3, which has Debian's python modules (a python3 earlier on PATH may not).
# fonttools wants scipy or the far smaller munkres; it is given munkres.
/usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null || missing+=(python3-fonttools python3-munkres)
# The page carries the fonts the desktop game takes from Debian (see cmake/Web.cmake).
[ -e /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || missing+=(fonts-dejavu-core)
[ -e /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc ] || missing+=(fonts-noto-cjk)
if [ "${#missing[@]}" -gt 0 ]; then
    asRoot apt-get update -qq
    asRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages come from the same suites as the binary ones.
srcList=/etc/apt/sources.list.d/deepbreath-web-src.sources
if ! apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
    sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources \
        | sed 's/^Types: deb$/Types: deb-src/' | asRoot tee "$srcList" >/dev/null
    asRoot apt-get update -qq
fi
