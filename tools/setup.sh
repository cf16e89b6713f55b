#!/usr/bin/env bash
# Installs whatever Debian packages of tools/packages.txt are missing, then configures and
# builds the given CMake preset with every core. Sourced by ./play and ./test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < "$root/tools/packages.txt"

if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        apt_get=(apt-get)
    elif command -v sudo >/dev/null; then
        echo "Not root: using sudo apt-get."
        apt_get=(sudo apt-get)
    else
        echo "Cannot install packages: not root and sudo is not available." >&2
        echo "Install these by hand, then run again: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${apt_get[@]}" update -qq || { echo "apt-get update failed." >&2; exit 1; }
    "${apt_get[@]}" install -y -qq "${missing[@]}" || { echo "apt-get install failed." >&2; exit 1; }
fi

build_preset() {
    local preset="$1"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$(nproc)"
}
