#!/usr/bin/env bash
# tests/install/run.sh [BUILD_DIR]: `cmake --install` into a scratch prefix,
# then checks the layout a desktop reads (the menu entry, the metadata, the
# icons, the man page, the licences) and that the installed game finds its
# pack beside itself wherever the prefix is moved, and that --assets still
# overrides it. Installs desktop-file-utils and appstream when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
missing=()
for p in desktop-file-utils appstream man-db python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
work=$(mktemp -d /tmp/morvalen-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
check() {
  # check WHAT COMMAND...: runs it, counts a pass or a failure.
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $what" >&2
    sed 's/^/  /' "$work/out" >&2
  fi
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/morvalen share/applications/org.morvalen.Morvalen.desktop \
  share/metainfo/org.morvalen.Morvalen.metainfo.xml share/man/man6/morvalen.6 \
  share/doc/morvalen/COPYING share/doc/morvalen/Lato-LICENSE.txt \
  share/morvalen/assets/fonts/Lato-Black.ttf share/morvalen/assets/fonts/Lato-LICENSE.txt; do
  check "installed $f" test -s "$prefix/$f"
done
check "no build stamp in the pack" test ! -e "$prefix/share/morvalen/assets/.generated"
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/org.morvalen.Morvalen.desktop"
check "appstreamcli validate" appstreamcli validate --no-net --explain \
  "$prefix/share/metainfo/org.morvalen.Morvalen.metainfo.xml"
check "the metadata names its screenshots" grep -q '<screenshot type="default">' \
  "$prefix/share/metainfo/org.morvalen.Morvalen.metainfo.xml"
check "the man page renders" sh -c "man -l '$prefix/share/man/man6/morvalen.6' 2>&1 | grep -q -- '--assets'"

# Each hicolor size holds a PNG of exactly that size.
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }
for n in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${n}x${n}/apps/morvalen.png"
  check "icon ${n}x${n}" test "$(png_size "$icon" 2>/dev/null)" = "${n}x${n}"
done
# The small sizes are drawn for their grid, not the big one shrunk: the 16
# is no scaled copy of the 32, nor the 32 of the 64.
check "the 16 and 32 icons are drawn apart" python3 - "$prefix/share/icons/hicolor" <<'PY'
import sys, zlib, struct
def pixels(path):
    d = open(path, "rb").read()
    w, h = struct.unpack(">II", d[16:24]); pos, idat = 8, b""
    while pos < len(d):
        n, kind = struct.unpack(">I4s", d[pos:pos + 8]); body = d[pos + 8:pos + 8 + n]
        if kind == b"IDAT": idat += body
        pos += 12 + n
    raw, rows, stride, prev = zlib.decompress(idat), [], w * 4, bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0; b = prev[i]; c = prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); prev = line
    return w, rows
def shrunk(big, n):
    w, rows = big; k = w // n
    return [bytes(b for x in range(n) for b in rows[y * k][x * k * 4:x * k * 4 + 4]) for y in range(n)]
root = sys.argv[1]
for small, large in ((16, 32), (32, 64)):
    s = pixels(f"{root}/{small}x{small}/apps/morvalen.png")[1]
    l = pixels(f"{root}/{large}x{large}/apps/morvalen.png")
    assert s != shrunk(l, small), f"{small} is the {large} shrunk"
PY

# The game finds its pack beside its binary, from any folder and prefix.
run_game() { (cd "$work" && env -u MORVALEN_ASSETS SDL_VIDEODRIVER=dummy "$@"); }
check "installed game runs headless" run_game "$prefix/bin/morvalen" --headless --frames 60 \
  --data-dir "$work/data" --screenshot "$work/shot.png"
check "and draws a frame" test -s "$work/shot.png"
mv "$prefix" "$work/moved prefix"
check "a moved prefix still finds its pack" run_game "$work/moved prefix/bin/morvalen" --headless \
  --frames 30 --data-dir "$work/data"
# --assets overrides the installed pack: the game reads the empty one given.
mkdir -p "$work/empty-pack"
(cd "$work" && SDL_VIDEODRIVER=dummy "$work/moved prefix/bin/morvalen" --headless --frames 30 \
  --data-dir "$work/data" --assets "$work/empty-pack" >"$work/override.log" 2>&1) || true
check "--assets overrides the installed pack" grep -q "$work/empty-pack/" "$work/override.log"
check "--assets with a copy of the pack runs" run_game "$work/moved prefix/bin/morvalen" --headless --frames 30 \
  --data-dir "$work/data" --assets "$work/moved prefix/share/morvalen/assets"

echo "install check: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
