#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private PostgreSQL server on a free
# port and virtual X servers for the widget tests (stopped again however the run ends) and runs
# every test. One build serves every test, the journeys included: every test program with the
# servers and programs it loads and starts, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of its own (<build folder>-sanitize), so a use of freed
# memory or undefined behaviour fails the case that meets it. A test program starts once per shard
# of its cases (cmake/TestCases.cmake); a case that crashes or hangs fails alone and the shard goes
# on (tests/support/main/CaseSupervisor.h). A whole run (no extra arguments) ends with the fuzz
# targets of the readers, KOVAL_FUZZ_SECONDS each (default 30, side by side; 0 leaves them out).
# KOVAL_SANITIZE=0 builds and runs every test in the build folder instead, without the
# sanitizers. Extra arguments go to ctest; with -R or -E, which pick cases by name, every case
# picked runs on its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}
source "$root/scripts/build.sh"
# Each widget shard that runs at once has a display of its own; a wrong count is told before the
# build.
jobs=$(koval_test_jobs)
if [ "${KOVAL_SANITIZE:-1}" = 0 ]; then
  tests=$build
  koval_build "$root" "$tests" -DKOVAL_BUILD_TESTS=ON
else
  tests=$build-sanitize
  koval_build_sanitized "$root" "$tests"
fi

source "$root/scripts/pg.sh"
pg_tests_start "$tests"
source "$root/scripts/xvfb.sh"
xvfb_start "$jobs" "$tests/displays.json"
# Programs the tests start outside a widget test's own display render offscreen.
export QT_QPA_PLATFORM=offscreen

# The shards run a program's cases together; cases picked by name run from the list of every case.
listing=$tests
for arg in "$@"; do
  case "$arg" in
    -R* | -E* | --tests-regex* | --exclude-regex*) listing=$tests/cases ;;
  esac
done
status=0
koval_run_owned ctest --test-dir "$listing" --output-on-failure -j "$jobs" \
  --resource-spec-file "$tests/displays.json" "$@" || status=$?
fuzz_seconds=${KOVAL_FUZZ_SECONDS:-30}
if [ $# -eq 0 ] && [ "$fuzz_seconds" != 0 ]; then
  echo "The fuzz targets, ${fuzz_seconds}s each:"
  FUZZ_BUILD=$build-fuzz koval_run_owned "$root/scripts/fuzz.sh" "$fuzz_seconds" || status=$?
fi
exit "$status"
