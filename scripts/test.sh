#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private PostgreSQL server on a free
# port and virtual X servers for the widget tests (stopped again however the run ends) and runs
# every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}

source "$root/scripts/build.sh"
koval_build "$root" "$build"

source "$root/scripts/pg.sh"
pg_private_start "$build"
source "$root/scripts/xvfb.sh"
xvfb_start "$(nproc)" "$build/displays.json"
# Programs the tests start outside a widget test's own display render offscreen.
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --resource-spec-file "$build/displays.json" "$@"
