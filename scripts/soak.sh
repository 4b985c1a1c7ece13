#!/usr/bin/env bash
# scripts/soak.sh [RUNS] [--sanitize] [--from SEED] [--frames N] [--jobs J]
#
# Plays RUNS autoplay runs (default 10) headless on consecutive seeds from
# SEED (default 1), replays each one from its recording, and fails on a
# sanitizer report, a "Frame error:" line, a stuck run, or a replay whose
# digest differs from its run's or from its own end line. Prints one line a run and a summary: win
# rate, kills, floors reached, and how much faster than real time the game
# ran. --frames caps each run (a capped run counts as "running", not stuck);
# --sanitize plays the AddressSanitizer/UBSan build in build-sanitize/.
# Keeps the recordings and logs of failed runs in build*/soak/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=10 from=1 frames="" jobs=2 sanitize=0
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --from) from=$2; shift ;;
    --frames) frames=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *[!0-9]*|'') echo "soak: unknown argument '$1'" >&2; exit 2 ;;
    *) runs=$1 ;;
  esac
  shift
done

if [ "$sanitize" = 1 ]; then
  build=$root/build-sanitize
  bash "$root/scripts/build.sh" "$build" -DMORVALEN_SANITIZE=ON -DMORVALEN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null || exit 1
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  build=$root/build
  bash "$root/scripts/build.sh" "$build" >/dev/null || exit 1
fi
game=$build/app/morvalen
out=$build/soak
rm -rf "$out" && mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

field() { # field NAME JSON: a value of the summary line
  printf '%s\n' "$2" | sed -n "s/.*\"$1\": \"\{0,1\}\([^\",}]*\).*/\1/p"
}

# One seed: the run, then its replay; writes $out/S.result ("ok ..." or "FAIL ...").
play() {
  local seed=$1 dir=$out/$1
  mkdir -p "$dir"
  local cap=()
  [ -n "$frames" ] && cap=(--frames "$frames")
  "$game" --headless --autoplay --seed "$seed" --json --digest --data-dir "$dir/data" "${cap[@]}" \
    --record "$dir/run.replay" >"$dir/run.log" 2>&1
  local status=$?
  "$game" --headless --replay "$dir/run.replay" --json --digest >"$dir/replay.log" 2>&1
  local rstatus=$?
  local run replay why=""
  run=$(grep '^{' "$dir/run.log" | tail -1)
  replay=$(grep '^{' "$dir/replay.log" | tail -1)
  [ $status -ne 0 ] && why="$why run exited $status;"
  [ $rstatus -ne 0 ] && why="$why replay exited $rstatus;"
  grep -q -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/run.log" "$dir/replay.log" && why="$why sanitizer report;"
  grep -q 'Frame error:' "$dir/run.log" "$dir/replay.log" && why="$why Frame error;"
  [ -z "$run" ] && why="$why no summary;"
  [ "$(field outcome "$run")" = stuck ] && why="$why stuck;"
  [ "$(field digest "$run")" != "$(field digest "$replay")" ] && why="$why replay digest differs;"
  [ "$(field replay_digest_ok "$replay")" != true ] && why="$why replay does not verify its end line;"
  if [ -z "$why" ]; then
    echo "ok $seed $run" >"$out/$seed.result"
    rm -rf "$dir"
  else
    echo "FAIL $seed$why $run" >"$out/$seed.result"
  fi
}

started=$(date +%s)
seeds=$(seq "$from" $((from + runs - 1)))
running=0
for seed in $seeds; do
  play "$seed" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
elapsed=$(( $(date +%s) - started ))

failed=0 wins=0 deaths=0 capped=0 kills=0 floors=0 items=0 spent=0 game=0 real=0
for seed in $seeds; do
  line=$(cat "$out/$seed.result")
  json=${line#*\{}
  json="{$json"
  outcome=$(field outcome "$json")
  printf 'seed %-6s %-8s floor %s/%s kills %-4s gold %-5s frames %s\n' "$seed" "${outcome:-?}" \
    "$(field floor "$json")" "$(field floors "$json")" "$(field kills "$json")" "$(field gold "$json")" \
    "$(field frames "$json")"
  case "$line" in FAIL*) failed=$((failed + 1)); echo "  ${line%%\{*}" ;; esac
  case "$outcome" in target) wins=$((wins + 1)) ;; died) deaths=$((deaths + 1)) ;; running) capped=$((capped + 1)) ;; esac
  kills=$((kills + $(field kills "$json" || echo 0)))
  floors=$((floors + $(field floor "$json" || echo 0)))
  items=$((items + $(field items_used "$json" || echo 0)))
  spent=$((spent + $(field gold_spent "$json" || echo 0)))
  game=$(awk -v a="$game" -v b="$(field game_seconds "$json")" 'BEGIN { print a + b }')
  real=$(awk -v a="$real" -v b="$(field real_seconds "$json")" 'BEGIN { print a + b }')
done
awk -v runs="$runs" -v wins="$wins" -v deaths="$deaths" -v capped="$capped" -v kills="$kills" \
  -v floors="$floors" -v items="$items" -v spent="$spent" -v game="$game" -v real="$real" -v failed="$failed" -v elapsed="$elapsed" 'BEGIN {
  printf "soak: %d runs, %d reached the target (%.0f%%), %d died, %d still running at the cap, %d failed\n",
    runs, wins, 100 * wins / runs, deaths, capped, failed
  printf "soak: %.2f items used and %.1f gold spent a run\n", items / runs, spent / runs
  printf "soak: %.1f kills and %.2f floors reached a run; %.0f s of game time in %.0f s of one core (%.1fx real time); %d s wall\n",
    kills / runs, floors / runs, game, real, (real > 0 ? game / real : 0), elapsed
}'
[ "$failed" -eq 0 ]
