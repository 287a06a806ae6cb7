#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private PostgreSQL server on a free
# port and virtual X servers for the widget tests (stopped again however the run ends) and runs
# every test. Every test program is built with AddressSanitizer and UndefinedBehaviorSanitizer in a
# folder of its own (<build folder>-sanitize) and run there, against the sanitized servers and
# programs: a use of freed memory or undefined behaviour fails the test that meets it. The build
# folder holds the programs as the run command ships them; the journeys (label "journey") run
# against those too. A whole run (no extra arguments) ends with the fuzz targets of the readers,
# KOVAL_FUZZ_SECONDS each (default 30, side by side; 0 leaves them out). KOVAL_SANITIZE=0 builds
# and runs every test in the build folder instead, without the sanitizers. Extra arguments go to
# ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}
sanitized=$build-sanitize
sanitize=${KOVAL_SANITIZE:-1}

source "$root/scripts/build.sh"
if [ "$sanitize" = 0 ]; then
  koval_build "$root" "$build" -DKOVAL_JOURNEYS_ONLY=OFF
else
  koval_build "$root" "$build" -DKOVAL_JOURNEYS_ONLY=ON
  koval_build_sanitized "$root" "$sanitized"
fi

source "$root/scripts/pg.sh"
pg_private_start "$build"
source "$root/scripts/xvfb.sh"
xvfb_start "$(nproc)" "$build/displays.json"
# Programs the tests start outside a widget test's own display render offscreen.
export QT_QPA_PLATFORM=offscreen

run_tests() {
  ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --resource-spec-file "$build/displays.json" \
    "${@:2}"
}
if [ "$sanitize" = 0 ]; then
  run_tests "$build" "$@"
  exit
fi
status=0
echo "The journeys, against the programs as the run command builds them:"
run_tests "$build" -L journey "$@" || status=$?
echo "Every test, under AddressSanitizer and UndefinedBehaviorSanitizer:"
# The server libraries and programs the tests load and start are the sanitized ones too.
KOVAL_BUILD_BIN=$sanitized/bin run_tests "$sanitized" "$@" || status=$?
fuzz_seconds=${KOVAL_FUZZ_SECONDS:-30}
if [ $# -eq 0 ] && [ "$fuzz_seconds" != 0 ]; then
  echo "The fuzz targets, ${fuzz_seconds}s each:"
  FUZZ_BUILD=$build-fuzz "$root/scripts/fuzz.sh" "$fuzz_seconds" || status=$?
fi
exit "$status"
