#!/usr/bin/env bash
# Builds the fuzz targets of the readers with clang in their own build folder and runs each for a
# bounded time; fails when one finds a crash (its input is kept in the folder printed).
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
ninja -C "$build" -j "${FUZZ_JOBS:-$(nproc)}" "${targets[@]}"

failed=()
for target in "${targets[@]}"; do
  corpus="$build/fuzz/corpus/$target"
  crashes="$build/fuzz/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  [ -d "$root/fuzz/seeds/$target" ] && seeds=("$root/fuzz/seeds/$target")
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -max_len=8192 -artifact_prefix="$crashes/" -print_final_stats=1 \
      "$corpus" "${seeds[@]}" 2>"$build/fuzz/$target.log"; then
    tail -40 "$build/fuzz/$target.log"
    failed+=("$target")
  else
    grep -E "stat::number_of_executed_units|cov:" "$build/fuzz/$target.log" | tail -2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "crashes found by: ${failed[*]} (inputs in $build/fuzz/crashes/)"
  exit 1
fi
echo "no crash found"
