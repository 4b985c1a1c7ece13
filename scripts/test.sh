#!/usr/bin/env bash
# Builds everything and runs every test. With --sanitize, does the same with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  build=$root/build-sanitize
  bash "$root/scripts/build.sh" "$build" -DMORVALEN_SANITIZE=ON -DMORVALEN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  build=$root/build
  bash "$root/scripts/build.sh" "$build"
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Whatever a test stores without a folder of its own stays in the build tree.
export MORVALEN_DATA_DIR="$build/test-data"
cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600
