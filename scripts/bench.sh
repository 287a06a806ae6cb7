#!/usr/bin/env bash
# The benchmark command: builds, starts a private PostgreSQL server and runs every program under
# bench/, each printing its figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}

source "$root/scripts/build.sh"
koval_build "$root" "$build"
source "$root/scripts/pg.sh"
pg_private_start "$build"

for program in "$build"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" "$@"
done
