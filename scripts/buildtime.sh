#!/usr/bin/env bash
# The build-time benchmark: the run command's build and the test command, step by step, from a
# fresh copy of the checkout without a compiler cache (cold), and the test command again after a
# one-line change (warm), everything (the database and X servers too) held to two cores; printing
# the wall and CPU time of each step and of each command as a whole. It takes long, so
# scripts/bench.sh does not run it. KOVAL_BUILDTIME_CORES chooses other cores ("0-7");
# KOVAL_FUZZ_SECONDS the fuzz targets' time, as in the test command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=${KOVAL_BUILDTIME_CORES:-0,1}
"$root/scripts/install-deps.sh"
taskset -cp "$cores" $$ >/dev/null  # every process started from here on inherits the cores
work=$(mktemp -d /tmp/koval-buildtime.XXXXXX)
# Each step's output outlives the copy, so a failed step can still be read.
logs=$(mktemp -d /tmp/koval-buildtime-logs.XXXXXX)
source "$root/scripts/atexit.sh"
koval_at_exit 'rm -rf "$work"'
# The checkout as committed, in a folder of its own: the change below touches only the copy.
git -C "$root" worktree add --detach "$work/src" HEAD >/dev/null 2>&1 ||
  cp -a "$root" "$work/src"
koval_at_exit 'git -C "$root" worktree remove --force "$work/src" 2>/dev/null || true'
src=$work/src
export CCACHE_DISABLE=1

echo "each step's output: $logs"
echo "machine: $(nproc) of $(getconf _NPROCESSORS_ONLN) cores ($cores), load average" \
     "$(cut -d' ' -f1-3 /proc/loadavg) at the start"
TIMEFORMAT='%R %U %S'
# step <name> <command...>: runs it, prints its times and adds them to the command's sum.
sum_wall=0 sum_cpu=0
step() {
  local name=$1 figures wall user sys
  shift
  # A failed step keeps its times: `time` still writes the last line, and the failure is told
  # after them.
  local log=$logs/$phase-$name.log failed=$logs/$phase-$name.failed
  figures=$( { time { "$@" >"$log" 2>&1 || touch "$failed"; }; } 2>&1 | tail -1)
  read -r wall user sys <<<"$figures"
  awk -v what="$name" -v wall="$wall" -v user="$user" -v sys="$sys" 'BEGIN {
    printf "  %-22s %6.1f min wall, %6.1f CPU-min (user and system)\n", what, wall / 60,
           (user + sys) / 60 }'
  [ ! -e "$failed" ] || echo "!! $name failed (see $log)"
  sum_wall=$(awk -v a="$sum_wall" -v b="$wall" 'BEGIN { print a + b }')
  sum_cpu=$(awk -v a="$sum_cpu" -v b="$user" -v c="$sys" 'BEGIN { print a + b + c }')
}
total() {
  awk -v what="$1" -v wall="$sum_wall" -v cpu="$sum_cpu" 'BEGIN {
    printf "%-24s %6.1f min wall, %6.1f CPU-min\n", what, wall / 60, cpu / 60 }'
  sum_wall=0 sum_cpu=0
}

source "$src/scripts/build.sh"
build=$src/build
tests=$build-sanitize

phase=run
echo "The run command's build, cold:"
step "configure" koval_configure "$src" "$build" "${koval_run_args[@]}"
step "build" cmake --build "$build"
total "the run command's build"

source "$src/scripts/pg.sh"
source "$src/scripts/xvfb.sh"
run_tests() {
  ctest --test-dir "$tests" -j "$(koval_test_jobs)" --resource-spec-file "$tests/displays.json"
}
fuzz_seconds=${KOVAL_FUZZ_SECONDS:-30}
test_command() {
  step "configure" koval_configure "$src" "$tests" "${koval_sanitize_args[@]}"
  step "sanitized build" cmake --build "$tests"
  step "tests" run_tests
  grep -E "tests passed|tests failed" "$logs/$phase-tests.log" | sed 's/^/    /'
  step "fuzz build and run" env FUZZ_BUILD="$build-fuzz" "$src/scripts/fuzz.sh" "$fuzz_seconds"
}
koval_sanitizer_options
mkdir -p "$tests"
pg_tests_start "$tests"
xvfb_start "$(koval_test_jobs)" "$tests/displays.json"
export QT_QPA_PLATFORM=offscreen

phase=cold
echo "The test command, cold:"
test_command
total "the test command, cold"

# A one-line change in a source every program loads.
echo "// $(date +%s)" >>"$src/server/bills/BillTableSave.cpp"
phase=warm
echo "The test command after a one-line change (server/bills/BillTableSave.cpp):"
test_command
total "the test command, warm"
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
