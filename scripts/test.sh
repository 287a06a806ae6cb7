#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private PostgreSQL server on a free
# port (stopped again however the run ends) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}

source "$root/scripts/build.sh"
koval_build "$root" "$build"

source "$root/scripts/pg.sh"
pg_private_start "$build"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
