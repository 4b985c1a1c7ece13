#!/usr/bin/env bash
# tests/windows/run.sh [ZIP] [NATIVE_BUILD]: the Windows build under Debian's
# wine, against the Linux build, run for run.
#   - unpacks the zip into a folder whose name is not ASCII, and plays from there;
#   - morvalen.exe is a windowed program (no console for a player);
#   - `--headless --autoplay --seed N --json --digest` gives the same outcome,
#     floor, kills, gold, frames and digest as Linux for a few seeds;
#   - a Linux recording replays under wine to its digest, and back;
#   - the store lives in the user's AppData folder, or in a --data-dir of any name;
#   - the first frames, headless, are the same pixels; in a window (Xvfb on
#     $MORVALEN_TEST_DISPLAY, default :27) they look alike.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=${1:-$(ls "$root"/build-windows/morvalen-*-windows-x64.zip | head -1)}
native=${2:-$root/build}
display=${MORVALEN_TEST_DISPLAY:-:27}
export DEBIAN_FRONTEND=noninteractive
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
missing=()
for p in wine wine64 xvfb imagemagick unzip python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d /tmp/morvalen-wine.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A wine prefix of the test's own, kept beside the build (its first start takes a while).
export WINEPREFIX=${MORVALEN_WINEPREFIX:-$root/build-windows/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
place="$work/Spiele – Ünïcødé 日本"
mkdir -p "$place"
unzip -q "$zip" -d "$place"
exe=$(ls -d "$place"/morvalen-*/morvalen.exe)
linux=$native/app/morvalen
winpath() { winepath -w "$1" 2>/dev/null; }
wine_run() { env -u DISPLAY SDL_VIDEODRIVER=dummy wine "$exe" "$@"; }
linux_run() { env -u DISPLAY SDL_VIDEODRIVER=dummy "$linux" "$@"; }
wineboot -i >/dev/null 2>&1 || true

passed=0
failures=0
check() {
  local what=$1
  shift
  if "$@" >"$work/check.log" 2>&1; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: $what" >&2
    sed 's/^/  /' "$work/check.log" | tail -20 >&2
  fi
}
# same_run A B: the two summaries (last JSON line of each) agree on the run.
same_run() {
  python3 - "$1" "$2" <<'PY'
import json, sys
def summary(path):
    lines = [l for l in open(path, encoding="utf-8", errors="replace") if l.startswith("{")]
    return json.loads(lines[-1])
a, b = summary(sys.argv[1]), summary(sys.argv[2])
keys = ["seed", "outcome", "floor", "floors", "kills", "gold", "gold_earned", "gold_spent", "items_used", "frames", "digest"]
diff = [(k, a.get(k), b.get(k)) for k in keys if a.get(k) != b.get(k)]
print(" ".join(f"{k}={a.get(k)}" for k in keys))
if diff:
    print("differ:", diff)
    sys.exit(1)
PY
}

check "morvalen.exe opens no console (GUI subsystem)" sh -c \
  "x86_64-w64-mingw32-objdump -p '$exe' | grep -Eq '^Subsystem[[:space:]]+00000002'"

# The bot's runs, the same seed on both (in parallel: each takes half a minute).
seeds=(42 7 1001)
for s in "${seeds[@]}"; do
  linux_run --headless --autoplay --seed "$s" --json --digest >"$work/linux-$s.json" 2>/dev/null &
  wine_run --headless --autoplay --seed "$s" --json --digest >"$work/wine-$s.json" 2>"$work/wine-$s.err" &
done
wait
for s in "${seeds[@]}"; do
  check "seed $s: the same run on Windows" same_run "$work/linux-$s.json" "$work/wine-$s.json"
  echo "  seed $s: $(same_run "$work/linux-$s.json" "$work/wine-$s.json" 2>&1 | head -1)"
done

# Recordings cross over, through paths that are not ASCII.
rec="$place/replays"
mkdir -p "$rec"
linux_run --headless --autoplay --seed 11 --frames 3000 --record "$rec/linux-run.replay" --json --digest \
  >"$work/linux-rec.json" 2>/dev/null
check "a Linux recording replays on Windows to its digest" sh -c \
  "wine '$exe' --headless --replay '$(winpath "$rec/linux-run.replay")' --json --digest >'$work/wine-replay.json' 2>/dev/null;
   python3 -c 'import json,sys; a=[l for l in open(sys.argv[1]) if l.startswith(\"{\")][-1]; b=[l for l in open(sys.argv[2]) if l.startswith(\"{\")][-1]; x,y=json.loads(a)[\"digest\"],json.loads(b)[\"digest\"]; print(x,y); sys.exit(x!=y)' '$work/linux-rec.json' '$work/wine-replay.json'"
wine_run --headless --autoplay --seed 12 --frames 3000 --record "$(winpath "$rec/windows-run.replay")" --json --digest \
  >"$work/wine-rec.json" 2>/dev/null
check "a Windows recording replays on Linux to its digest" sh -c \
  "env -u DISPLAY SDL_VIDEODRIVER=dummy '$linux' --headless --replay '$rec/windows-run.replay' --json --digest >'$work/linux-replay.json' 2>/dev/null;
   python3 -c 'import json,sys; a=[l for l in open(sys.argv[1]) if l.startswith(\"{\")][-1]; b=[l for l in open(sys.argv[2]) if l.startswith(\"{\")][-1]; x,y=json.loads(a)[\"digest\"],json.loads(b)[\"digest\"]; print(x,y); sys.exit(x!=y)' '$work/wine-rec.json' '$work/linux-replay.json'"

# The stored data: a --data-dir of any name, else the user's AppData folder.
data="$place/Spielstand ñ"
wine_run --headless --autoplay --seed 3 --frames 600 --data-dir "$(winpath "$data")" >/dev/null 2>&1 || true
check "the store is kept in a --data-dir whose name is not ASCII" test -s "$data/store.dat"
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
rm -rf "$appdata/Morvalen"
wine_run --headless --autoplay --seed 3 --frames 600 >/dev/null 2>&1 || true
wine_run --headless --frames 30 >/dev/null 2>&1 || true
check "without one, in %APPDATA%\\Morvalen" test -e "$appdata/Morvalen/morvalen.lock"

# Pictures: headless, the same pixels; in a window, alike.
linux_run --headless --seed 5 --frames 120 --data-dir "$work/d1" --screenshot "$work/linux.png" >/dev/null 2>&1
wine_run --headless --seed 5 --frames 120 --data-dir "$(winpath "$work/d2")" --screenshot "$(winpath "$work/wine.png")" \
  >/dev/null 2>&1
check "the headless frame is the same picture" sh -c \
  "n=\$(compare -metric AE '$work/linux.png' '$work/wine.png' null: 2>&1); echo \"\$n pixels differ\"; [ \"\$n\" = 0 ]"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 2
# The wine session started headless knows no display: a new one, on Xvfb's.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
export DISPLAY=$display
"$linux" --seed 5 --frames 120 --data-dir "$work/d3" --screenshot "$work/linux-window.png" >/dev/null 2>&1
data_dir=$(winpath "$work/d4")
shot=$(winpath "$work/wine-window.png")
wine "$exe" --seed 5 --frames 120 --data-dir "$data_dir" --screenshot "$shot" >/dev/null 2>&1
# A window steps by the clock (the skyline scrolls a pixel apart) and its
# renderer is the system's own (filtering, the letterbox edge): alike
# is the same size and, at a quarter of it, a root-mean-square difference of
# at most 5% (another screen, or the menu still fading in, is 15% to 30% off).
check "the windowed frame under wine looks like the Linux one" python3 - "$work/linux-window.png" "$work/wine-window.png" <<'PY'
import subprocess, sys
a, b = sys.argv[1], sys.argv[2]
size = lambda f: subprocess.run(["identify", "-format", "%w %h", f], capture_output=True, text=True).stdout
assert size(a) == size(b) and size(a), (size(a), size(b))
r = subprocess.run(["compare", "-metric", "RMSE", "(", a, "-resize", "25%", ")", "(", b, "-resize", "25%", ")", "null:"],
                   capture_output=True, text=True)
off = float(r.stderr.split("(")[1].split(")")[0])
print(f"{size(a)}: {off:.3f} apart")
assert off <= 0.05
PY
[ -n "${MORVALEN_TEST_KEEP:-}" ] && cp "$work"/*.png "$MORVALEN_TEST_KEEP"/ 2>/dev/null

echo "windows test: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
