#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private PostgreSQL server on a free
# port and virtual X servers for the widget tests (stopped again however the run ends) and runs
# every test. The widget and model tests (the test programs that use Qt, label "widget") are built
# a second time with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of their own
# (<build folder>-sanitize) and run there, and only there: a use of freed memory or undefined
# behaviour fails the test that meets it. KOVAL_SANITIZE=0 runs them in the build folder instead,
# without the sanitizers. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}
sanitized=$build-sanitize
sanitize=${KOVAL_SANITIZE:-1}

source "$root/scripts/build.sh"
koval_build "$root" "$build"
[ "$sanitize" != 0 ] && koval_build_sanitized "$root" "$sanitized"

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
run_tests "$build" -LE widget "$@" || status=$?
echo "The widget and model tests, under AddressSanitizer and UndefinedBehaviorSanitizer:"
# The server libraries and programs the tests load and start are the sanitized ones too.
KOVAL_BUILD_BIN=$sanitized/bin run_tests "$sanitized" "$@" || status=$?
exit "$status"
