#!/usr/bin/env bash
# The build-time benchmark: what the test command does, timed step by step from clean builds
# without ccache, everything (the database server too) held to two cores: the build with the
# journeys, their run, the sanitizer build of every test and their run; printing the wall and
# CPU time of each (the fuzz targets' fixed time left out). It takes long, so scripts/bench.sh does
# not run it. KOVAL_BUILDTIME_CORES chooses other cores ("0-3").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=${KOVAL_BUILDTIME_CORES:-0,1}
"$root/scripts/install-deps.sh"
taskset -cp "$cores" $$ >/dev/null  # every process started from here on inherits the cores
jobs=$(nproc)
build=$(mktemp -d /tmp/koval-buildtime.XXXXXX)
source "$root/scripts/atexit.sh"
koval_at_exit 'rm -rf "$build"'

report() {
  awk -v what="$1" -v wall="$2" -v user="$3" -v sys="$4" -v cores="$cores" 'BEGIN {
    printf "%-16s %6.1f min wall, %6.1f CPU-min (user and system) on cores %s\n", what,
           wall / 60, (user + sys) / 60, cores }'
}
TIMEFORMAT='%R %U %S'

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Check -DCCACHE_PROGRAM= \
  -DKOVAL_JOURNEYS_ONLY=ON >/dev/null
figures=$( { time cmake --build "$build" -j "$jobs" >"$build/build.log"; } 2>&1 | tail -1)
# shellcheck disable=SC2086
report "clean build" $figures

source "$root/scripts/pg.sh"
pg_private_start "$build"
source "$root/scripts/xvfb.sh"
xvfb_start "$jobs" "$build/displays.json"
export QT_QPA_PLATFORM=offscreen
figures=$( { time ctest --test-dir "$build" -j "$jobs" --resource-spec-file "$build/displays.json" \
  -L journey >"$build/test.log" || true; } 2>&1 | tail -1)
# shellcheck disable=SC2086
report "journeys" $figures
grep -E "tests passed|tests failed" "$build/test.log"

source "$root/scripts/build.sh"
koval_sanitizer_options
sanitized=$build/sanitize
cmake -S "$root" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Check -DCCACHE_PROGRAM= \
  "${koval_sanitize_args[@]}" >/dev/null
figures=$( { time cmake --build "$sanitized" -j "$jobs" >"$sanitized/build.log"; } 2>&1 | tail -1)
# shellcheck disable=SC2086
report "sanitizer build" $figures
figures=$( { time KOVAL_BUILD_BIN=$sanitized/bin ctest --test-dir "$sanitized" -j "$jobs" \
  --resource-spec-file "$build/displays.json" >"$sanitized/test.log" || true; } 2>&1 | tail -1)
# shellcheck disable=SC2086
report "sanitized tests" $figures
grep -E "tests passed|tests failed" "$sanitized/test.log"
