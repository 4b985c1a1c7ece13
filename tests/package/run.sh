#!/usr/bin/env bash
# tests/package/run.sh: builds the Debian package (scripts/package.sh deb,
# lintian included), then installs it with apt-get into a clean Debian of
# the machine's own release (debootstrap --variant=minbase into
# build-package/root, from the mirror apt already uses), checks that it is in
# the desktop menu and starts headless, and that `apt-get remove` takes every
# file of it away. Needs root (chroot, mount).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${MORVALEN_PACKAGE_DIR:-$root/build-package}
if [ "$(id -u)" -ne 0 ]; then
  echo "tests/package/run.sh: needs root (debootstrap, chroot)" >&2
  exit 2
fi
export DEBIAN_FRONTEND=noninteractive
dpkg-query -W -f='${Status}' debootstrap 2>/dev/null | grep -q "install ok installed" || {
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends debootstrap >/dev/null
}

bash "$root/scripts/package.sh" deb --lintian
deb=$(ls "$out"/morvalen_*_"$(dpkg --print-architecture)".deb)

# The clean root: the release and mirror of the machine's own apt sources.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
  grep -v security | head -1)
mirror=${mirror:-http://deb.debian.org/debian/}
chroot_dir=$out/root
cleanup() {
  mountpoint -q "$chroot_dir/proc" && umount "$chroot_dir/proc"
  mountpoint -q "$chroot_dir/var/cache/apt/archives" && umount "$chroot_dir/var/cache/apt/archives"
  rm -rf "$chroot_dir"
}
trap cleanup EXIT
cleanup
start=$(date +%s)
debootstrap --variant=minbase "$suite" "$chroot_dir" "$mirror" >"$out/debootstrap.log" 2>&1 || {
  tail -20 "$out/debootstrap.log" >&2
  exit 1
}
echo "package test: a clean $suite in $(($(date +%s) - start)) s"
mount -t proc proc "$chroot_dir/proc"
# Downloaded packages are kept beside the build for the next run.
mkdir -p "$out/archives/partial"
mount --bind "$out/archives" "$chroot_dir/var/cache/apt/archives"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$chroot_dir/tmp/"
in_root() { chroot "$chroot_dir" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:/usr/games HOME=/root \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

passed=0
failures=0
check() {
  local what=$1
  shift
  if "$@" >"$out/check.log" 2>&1; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $what" >&2
    sed 's/^/  /' "$out/check.log" | tail -20 >&2
  fi
}
in_root apt-get -o Dir::Cache::Archives=/var/cache/apt/archives update -qq
check "apt-get install ./$(basename "$deb")" in_root apt-get install -y -q --no-install-recommends \
  "/tmp/$(basename "$deb")"
check "in the desktop menu" in_root test -s /usr/share/applications/org.morvalen.Morvalen.desktop
check "its entry starts a program on the PATH" in_root sh -c \
  'command -v "$(sed -n "s/^Exec=//p" /usr/share/applications/org.morvalen.Morvalen.desktop)"'
check "its icon is in the theme" in_root test -s /usr/share/icons/hicolor/48x48/apps/morvalen.png
check "the font is fonts-lato's" in_root test -s /usr/share/morvalen/assets/fonts/Lato-Black.ttf
check "morvalen --headless --frames 60" in_root env SDL_VIDEODRIVER=dummy morvalen --headless --frames 60 \
  --screenshot /tmp/shot.png
check "it drew a frame" in_root test -s /tmp/shot.png
check "it kept its data in the XDG folder" in_root test -d /root/.local/share/morvalen
files=$(in_root dpkg-query -L morvalen | grep -v '^/usr/share/doc/morvalen$' || true)
check "apt-get remove morvalen" in_root apt-get remove -y -q morvalen
check "no file of it is left" in_root sh -c "for f in $(echo "$files" | grep -E '^/usr/(games|share/(morvalen|applications|metainfo|man|icons))/.*\.' | tr '\n' ' '); do [ ! -e \"\$f\" ] || { echo \"left: \$f\"; exit 1; }; done; [ ! -e /usr/games/morvalen ] && [ ! -d /usr/share/morvalen ]"
check "and dpkg knows it as removed" in_root sh -c '! dpkg-query -W -f="\${Status}" morvalen 2>/dev/null | grep -q "install ok installed"'

echo "package test: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
