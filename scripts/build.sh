#!/usr/bin/env bash
# scripts/build.sh [BUILD_DIR] [extra cmake args...]: installs what is missing,
# configures once, builds everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
bash "$root/scripts/install-deps.sh"
# MORVALEN_WERROR=ON in the environment (CI sets it) makes warnings errors,
# also in a tree configured before.
if [ -n "${MORVALEN_WERROR:-}" ]; then
  set -- "$@" "-DMORVALEN_WERROR=$MORVALEN_WERROR"
fi
if [ ! -f "$build/CMakeCache.txt" ] || [ -n "${MORVALEN_WERROR:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
