#!/usr/bin/env bash
# Builds the game and starts it: in a window when a display is present,
# otherwise headless for a few seconds of frames. Extra arguments go to morvalen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/app/morvalen" "$@"
