#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Idempotent and quiet when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git python3
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libopenal-dev libvorbis-dev libogg-dev
  libtinyxml2-dev libboost-dev libboost-graph-dev zlib1g-dev
  libstb-dev libpng-dev nlohmann-json3-dev
  libfontconfig-dev fontconfig fonts-dejavu-core fonts-lato
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless
  libpq-dev postgresql libssl-dev libcurl4-openssl-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qE "install ok (installed|triggers-pending|triggers-awaited)"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
