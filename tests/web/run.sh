#!/usr/bin/env bash
# tests/web/run.sh PAGE_DIR NATIVE_BUILD: the browser test. Makes the native
# reference screenshots with the headless game, then drives the page in
# headless Chromium (playwright-core from npm, Debian's chromium).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$(cd "${1:?page dir}" && pwd)
native=$(cd "${2:?native build dir}" && pwd)
refs=$(mktemp -d)
trap 'rm -rf "$refs"' EXIT
game="$native/app/morvalen"
# The same taps as the browser test, in design coordinates (y up).
printf '60 down 0 120 88\n62 up 0 120 88\n' >"$refs/play.txt"
printf '60 down 0 120 88\n62 up 0 120 88\n150 down 0 175 88\n152 up 0 175 88\n' >"$refs/start.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$game" --headless --frames 180 --data-dir "$refs/d1" --screenshot "$refs/menu.png" >/dev/null 2>&1
"$game" --headless --frames 150 --data-dir "$refs/d2" --input "$refs/play.txt" --screenshot "$refs/mission.png" >/dev/null 2>&1
"$game" --headless --frames 330 --data-dir "$refs/d3" --input "$refs/start.txt" --screenshot "$refs/run.png" >/dev/null 2>&1
cd "$here"
if [ ! -d node_modules/playwright-core ]; then
  npm ci --no-audit --no-fund --silent
fi
keep=${MORVALEN_WEB_SHOTS:-}
status=0
node test.mjs "$page" "$refs" "$native" || status=$?
if [ -n "$keep" ]; then mkdir -p "$keep" && cp -r "$refs"/*.png "$refs/browser" "$keep/"; fi
exit $status
