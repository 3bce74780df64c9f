#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when missing.
# apt-get update runs at most once; every install is tried up to three times.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang
  libgtest-dev libgmock-dev googletest libbenchmark-dev libtcod-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libncurses-dev libx11-dev libxft-dev libfontconfig-dev zlib1g-dev
  fonts-dejavu-core
  tmux xvfb xdotool x11-utils imagemagick
)
if [ "${1:-}" = "--game-only" ]; then
  packages=(
    build-essential cmake ninja-build pkg-config ccache libgtest-dev libbenchmark-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libncurses-dev libx11-dev libxft-dev libfontconfig-dev zlib1g-dev
    fonts-dejavu-core
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
for attempt in 1 2 3; do
  if "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    exit 0
  fi
  echo "apt-get install failed (attempt $attempt of 3)" >&2
  sleep $((attempt * 5))
done
exit 1
