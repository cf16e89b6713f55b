#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the result as a desktop and a
# packager would: the installed game runs headless from an unrelated folder on its installed
# data (also after the prefix is moved), the launcher and metainfo pass Debian's validators,
# the icons have their sizes, and the manual page documents every flag of --help.
# Usage: InstallTest.sh CMAKE BUILD_DIR VERSION APP_ID
set -euo pipefail
cmake_exe=$1 build=$2 version=$3 app_id=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake_exe" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }
share="$tmp/prefix/share"
for f in bin/deepbreath share/deepbreath/scenes/Main.json share/deepbreath/atlas/atlas.json \
         "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" share/man/man6/deepbreath.6; do
    [[ -f "$tmp/prefix/$f" ]] || fail "not installed: $f"
done

desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"

# PNG width and height are the big-endian words at bytes 16 and 20.
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [[ -f "$icon" ]] || fail "no ${size}px icon"
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ "$w" == "$size" && "$h" == "$size" ]] || fail "icon $icon is ${w}x${h}"
done

# Every flag of the help text has its entry in the manual page (roff writes - as \-).
for flag in $("$tmp/prefix/bin/deepbreath" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "${flag//-/\\-}" "$share/man/man6/deepbreath.6" || fail "manual page lacks $flag"
done

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset DEEPBREATH_ASSETS DEEPBREATH_ATLAS
mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere"

out=$("$tmp/prefix/bin/deepbreath" --version)
grep -qx "Deep Breath $version" <<<"$out" || fail "--version: no \"Deep Breath $version\" in: $out"
grep -q '^SDL [0-9]' <<<"$out" && grep -q '^Box2D [0-9]' <<<"$out" && grep -q '^OpenGL' <<<"$out" ||
    fail "--version lacks a library: $out"
# Where no OpenGL context can be made, --version still succeeds and says so.
out=$(SDL_VIDEODRIVER=dummy "$tmp/prefix/bin/deepbreath" --version) || fail "--version without OpenGL failed"
grep -qx 'OpenGL: not available' <<<"$out" || fail "--version without OpenGL: $out"

run() { # prefix, then extra flags; leaves the status in $status and stderr in $tmp/err
    status=0
    "$1/bin/deepbreath" --headless --frames 300 --store "$tmp/store" --report "$tmp/report.json" "${@:2}" \
        2>"$tmp/err" || status=$?
}
run "$tmp/prefix"
[[ $status == 0 ]] || { cat "$tmp/err"; fail "installed game exited with $status"; }
grep -q '"frames": 300' "$tmp/report.json" || fail "report: $(cat "$tmp/report.json")"
grep -q '"errors": 0' "$tmp/report.json" || { cat "$tmp/err"; fail "errors in the run"; }
! grep -q "no sprite atlas" "$tmp/err" || fail "installed game found no atlas"

# The prefix is relocatable, and what runs is the installed data: a broken installed atlas
# table is reported by its installed path.
mv "$tmp/prefix" "$tmp/moved"
run "$tmp/moved"
[[ $status == 0 ]] || { cat "$tmp/err"; fail "moved install exited with $status"; }
echo '{"pages": ' >"$tmp/moved/share/deepbreath/atlas/atlas.json"
run "$tmp/moved"
[[ $status == 2 ]] && grep -qF "$tmp/moved/share/deepbreath/atlas/atlas.json" "$tmp/err" ||
    { cat "$tmp/err"; fail "broken installed atlas not reported (status $status)"; }

run "$tmp/moved" --assets "$tmp/nowhere"
[[ $status == 2 ]] && grep -qF -- "--assets: \"$tmp/nowhere\" is not a folder" "$tmp/err" ||
    { cat "$tmp/err"; fail "missing --assets folder not reported (status $status)"; }
echo "install test passed"
