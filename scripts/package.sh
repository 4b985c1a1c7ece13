#!/usr/bin/env bash
# scripts/package.sh deb [--lintian]: the game as a Debian package.
#
#   Builds the native game (build/, or $MORVALEN_BUILD), installs it with
#   `cmake --install --strip` into a staging root under /usr and packs
#   build-package/morvalen_<version>_<arch>.deb, its version CMake's project
#   version, its dependencies read off the libraries the binary links
#   (dpkg-shlibdeps). --lintian then checks it with lintian.
#
# Install it with:  sudo apt-get install ./build-package/morvalen_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVALEN_BUILD:-$root/build}
out=${MORVALEN_PACKAGE_DIR:-$root/build-package}
kind=${1:-}
shift || true
run_lintian=0
for arg in "$@"; do
  case $arg in
    --lintian) run_lintian=1 ;;
    *)
      echo "package.sh: unknown option $arg" >&2
      exit 2
      ;;
  esac
done
if [ "$kind" != deb ]; then
  sed -n '2,10p' "$0"
  [ "$kind" = -h ] || [ "$kind" = --help ] && exit 0
  exit 2
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
need=(dpkg-dev fakeroot)
[ $run_lintian -eq 1 ] && need+=(lintian)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

bash "$root/scripts/build.sh" "$build" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || {
  echo "package.sh: no project version in $build/CMakeCache.txt" >&2
  exit 1
}
arch=$(dpkg --print-architecture)
maintainer=${MORVALEN_MAINTAINER:-The Morvalen developers <developers@morvalen.org>}
deb=$out/morvalen_${version}_${arch}.deb
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/DEBIAN"
# One date for every file and the metadata's release line: the last commit's.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
# The metadata's release date is written when CMake configures.
cmake "$build" >/dev/null
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null

# Debian keeps games in /usr/games; the pack is still found beside it, in
# /usr/share/morvalen.
mv "$stage/usr/bin" "$stage/usr/games"
# The font is Debian's own: a link to fonts-lato's copy, not a second one.
font=usr/share/morvalen/assets/fonts/Lato-Black.ttf
cmp -s "$stage/$font" /usr/share/fonts/truetype/lato/Lato-Black.ttf || {
  echo "package.sh: the pack's font is not fonts-lato's Lato-Black.ttf" >&2
  exit 1
}
ln -sf ../../../fonts/truetype/lato/Lato-Black.ttf "$stage/$font"
doc=$stage/usr/share/doc/morvalen
# Debian's layout: man pages and the changelog compressed, the licences in
# one machine-readable copyright file.
gzip -9n "$stage/usr/share/man/man6/morvalen.6"
{
  echo "morvalen ($version) unstable; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$doc/changelog.gz"
{
  cat <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Morvalen

Files: *
Copyright: The Morvalen developers
License: Expat

Files: usr/share/morvalen/assets/fonts/*
Copyright: 2010-2014 Łukasz Dziedzic
License: OFL-1.1
 The full text is in /usr/share/doc/morvalen/Lato-LICENSE.txt, as shipped
 with the font by Debian's fonts-lato.

License: Expat
EOF
  sed -n '3,21p' "$root/COPYING" | sed 's/^$/./; s/^/ /'
} >"$doc/copyright"
rm -f "$doc/COPYING"

# The dependencies of the binary, as Debian's own packages build them.
shlib=$out/shlibdeps
rm -rf "$shlib"
mkdir -p "$shlib/debian"
printf 'Source: morvalen\n\nPackage: morvalen\nArchitecture: any\n' >"$shlib/debian/control"
depends=$(cd "$shlib" && dpkg-shlibdeps -O "$stage/usr/games/morvalen" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || {
  echo "package.sh: dpkg-shlibdeps found no dependencies" >&2
  exit 1
}
size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
cat >"$stage/DEBIAN/control" <<EOF
Package: morvalen
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $size
Depends: $depends, fonts-lato
Section: games
Priority: optional
Homepage: $(sed -n 's/^MORVALEN_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
Description: 2D action roguelike: a girl with a katana in a zombie-infested school
 A girl with a katana fights her way up a school building overrun by
 zombies, floor by floor. Tap away from her and she runs to the spot; start
 a stroke on her and she dashes along the path you draw, cutting zombies and
 furniture in two. Every run builds a new building with one route to the
 computer on the top floor; vending machines sell items for the gold slain
 zombies pay, and a locker keeps items between runs.
EOF
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
find "$stage" -type d -exec chmod 755 {} +
find "$stage/usr" -type f -exec chmod 644 {} +
chmod 755 "$stage/usr/games/morvalen"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$out"/morvalen_*_"$arch".deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "package.sh: $deb ($(($(stat -c %s "$deb") / 1024)) KiB)"
echo "package.sh: Depends: $depends"
if [ $run_lintian -eq 1 ]; then
  lintian --tag-display-limit 0 --display-info "$deb" || {
    echo "package.sh: lintian reports errors" >&2
    exit 1
  }
fi
