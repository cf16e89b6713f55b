#!/usr/bin/env bash
# Builds the C/C++ libraries the web build links (SDL2, Box2D, FreeType, SDL2_ttf) with
# emscripten from Debian's source packages, once, into a cache inside the web build tree:
#   tools/web-libs.sh CACHE_DIR
# SDL's configure step alone takes minutes, so a library whose install stamp exists is kept.
# Header-only libraries (glm, nlohmann-json, fmt, stb) are linked in from Debian's include
# folders one by one, never the whole /usr/include, which holds the host's libc.
set -euo pipefail
cache="$(realpath -m "$1")"
src="$cache/src" prefix="$cache/prefix" stamps="$cache/stamps"
mkdir -p "$src" "$prefix/include" "$stamps" "$cache/build"
jobs="${DEEPBREATH_WEB_JOBS:-$(nproc)}"

fetch() { # package -> prints the unpacked source folder
    local package="$1"
    if ! ls -d "$src/$package"/*/ >/dev/null 2>&1; then
        mkdir -p "$src/$package"
        (cd "$src/$package" && apt-get source -qq "$package" >/dev/null 2>&1) \
            || { echo "web-libs: apt-get source $package failed" >&2; exit 1; }
    fi
    ls -d "$src/$package"/*/ | head -n1
}

build() { # name package cmake-args...
    local name="$1" package="$2"
    shift 2
    [ -e "$stamps/$name" ] && return 0
    local dir
    dir="$(fetch "$package")"
    local log="$cache/build/$name.log"
    echo "web-libs: building $name (log: $log)"
    {
        emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
            -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
            cmake --build "$cache/build/$name" -j"$jobs" &&
            cmake --install "$cache/build/$name"
    } >"$log" 2>&1 || { echo "web-libs: $name failed; see $log" >&2; tail -20 "$log" >&2; exit 1; }
    touch "$stamps/$name"
}

for header in glm nlohmann fmt stb; do
    ln -sfn "/usr/include/$header" "$prefix/include/$header"
done

# Debian's libstb carries the image reader and writer compiled; here they are compiled from
# the same headers.
if [ ! -e "$stamps/stb" ]; then
    printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
        >"$cache/build/stb.c"
    emcc -O2 -I/usr/include/stb -c "$cache/build/stb.c" -o "$cache/build/stb.o"
    mkdir -p "$prefix/lib"
    emar rcs "$prefix/lib/libstb.a" "$cache/build/stb.o"
    touch "$stamps/stb"
fi

# SDL's configure is the long one; Box2D and FreeType build meanwhile.
build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
sdl=$!
build box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF &
box2d=$!
build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
wait "$box2d"
wait "$sdl"
build sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_INSTALL=ON
