#!/usr/bin/env bash
# The benchmark command: builds, starts a private PostgreSQL server and runs every program under
# bench/, each printing its figures with their targets. Every program takes its size as its
# first argument; the hot paths run at sizes a factor of 10 apart, and the growth of each figure
# from one size to the next is printed after them, so that a path that grows faster than its raw
# reference shows. Extra arguments name the programs to run (all when none is given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}

source "$root/scripts/build.sh"
# The run command's programs, which the benchmarks load and start, then the benchmarks; no test
# program.
koval_build "$root" "$build" "${koval_run_args[@]}"
koval_configure "$root" "$build" -DKOVAL_BUILD_TESTS=ON -DKOVAL_BUILD_BENCH=ON
cmake --build "$build" --target koval_benchmarks
source "$root/scripts/pg.sh"
pg_private_start "$build"

# Each program with the sizes it runs at, smallest first.
sizes() {
  case "$1" in
    bench_bill_query) echo 10000 100000 1000000 ;;
    bench_stock_check) echo 100000 300000 1000000 ;;
    bench_month_settle) echo 100000 1000000 ;;
    bench_product_picker) echo 10000 100000 ;;
    bench_bill_save) echo 10000 100000 ;;
    bench_bill_window) echo 50 500 ;;
    bench_create_bill) echo 3 30 ;;
    bench_packed_grid) echo 10000 100000 ;;
    bench_log_viewer) echo 100000 1000000 ;;
    bench_soak) echo "" ;;  # one run of its own length, three minutes
    *) echo "" ;;  # one run at the program's own size
  esac
}

figures=$(mktemp -d)
trap 'pg_stop "$KOVAL_PRIVATE_PGDIR"; rm -rf "$figures"' EXIT
start=$(date +%s)
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  read -r -a runs <<<"$(sizes "$name")"
  [ ${#runs[@]} -gt 0 ] || runs=("")
  for size in "${runs[@]}"; do
    echo "== $name ${size:-(its own size)}"
    if ! "$program" ${size:+"$size"} | tee "$figures/$name.${size:-0}" |
        { grep -v '^figure ' || true; }; then
      echo "!! $name ${size} failed"
    fi
  done
  # Growth: each figure at each size against the one before it.
  if [ ${#runs[@]} -gt 1 ]; then
    echo "-- $name: growth from size to size"
    for ((i = 1; i < ${#runs[@]}; i++)); do
      small=${runs[i - 1]} large=${runs[i]}
      join <(grep '^figure ' "$figures/$name.$small" | awk '{print $2, $3, $4}' | sort) \
           <(grep '^figure ' "$figures/$name.$large" | awk '{print $2, $3}' | sort) |
        awk -v s="$small" -v l="$large" '{
          printf "   %-24s %10.4g %s at %s, %10.4g %s at %s: grew %.2fx for %gx the size\n",
                 $1, $2, $3, s, $4, $3, l, ($2 > 0 ? $4 / $2 : 0), l / s }'
    done
  fi
done
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end;" \
     "$(( ($(date +%s) - start) / 60 )) min in all"
