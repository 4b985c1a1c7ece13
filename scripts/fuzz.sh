#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a fixed time.
#   scripts/fuzz.sh            # 96 s in all, shared by the targets
#   MORVALEN_FUZZ_SECONDS=600 scripts/fuzz.sh
# A crash leaves its input as build-fuzz/crash-* and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${MORVALEN_FUZZ_SECONDS:-96}"
build=build-fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DMORVALEN_FUZZ=ON -DMORVALEN_TESTS=OFF -DMORVALEN_BENCH=OFF >/dev/null

targets=(stored_entries store_file leaderboard sheet_container frame_description picture ogg_vorbis input_script)
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

per_target=$((seconds / ${#targets[@]}))
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  echo "fuzz_$t: ${per_target} s"
  (cd "$build" && "./fuzz/fuzz_$t" -max_total_time="$per_target" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 "corpus/$t" 2>&1 | tail -n 20)
done
