#!/usr/bin/env bash
# Builds the fuzz targets of the readers with clang in their own build folder and runs each for a
# bounded time, side by side, from the seeds fuzz_seeds writes; fails when one finds a crash (its
# input is kept in the folder printed).
#   scripts/fuzz.sh [seconds per target, default 60] [targets...]
# FUZZ_BUILD names the build folder (default build-fuzz beside build), FUZZ_JOBS the cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_records fuzz_texts fuzz_scale_files fuzz_profiles
                                     fuzz_page_setup)

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKOVAL_FUZZ=ON \
    -DKOVAL_BUILD_CLIENT=OFF -DKOVAL_BUILD_TESTS=OFF -DKOVAL_BUILD_BENCH=OFF >/dev/null
fi
if ! ninja -C "$build" -j "${FUZZ_JOBS:-$(nproc)}" fuzz_seeds "${targets[@]}" >"$build/ninja.log"; then
  tail -40 "$build/ninja.log"
  exit 1
fi
rm -rf "$build/fuzz/seeds"
"$build/fuzz/fuzz_seeds" "$build/fuzz/seeds"

# The targets run side by side, each in one process for the time given.
run_target() {
  local target=$1 corpus="$build/fuzz/corpus/$1" crashes="$build/fuzz/crashes/$1"
  mkdir -p "$corpus" "$crashes"
  "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -max_len=8192 -artifact_prefix="$crashes/" -print_final_stats=1 \
    "$corpus" "$build/fuzz/seeds/$target" >"$build/fuzz/$target.log" 2>&1
}
declare -A runs
for target in "${targets[@]}"; do
  run_target "$target" &
  runs[$target]=$!
done
failed=()
for target in "${targets[@]}"; do
  if wait "${runs[$target]}"; then
    echo "== $target: $(grep -E "stat::number_of_executed_units" "$build/fuzz/$target.log" |
                          awk '{print $2}') inputs in ${seconds}s, no crash"
  else
    echo "== $target:"
    tail -40 "$build/fuzz/$target.log"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "crashes found by: ${failed[*]} (inputs in $build/fuzz/crashes/)"
  exit 1
fi
echo "no crash found"
