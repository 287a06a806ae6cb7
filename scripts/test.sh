#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private PostgreSQL server on a free
# port (stopped again however the run ends) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

source "$root/scripts/pg.sh"
# The server's folder must be reachable by the postgres user; a build folder under a closed home
# folder is not, so fall back to /tmp then.
pgdir="$build/test-pg"
if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$build"; then
  pgdir=$(mktemp -d /tmp/koval-test-pg.XXXXXX)
  chmod 755 "$pgdir"
  pgdir="$pgdir/data"
fi
pg_stop "$pgdir"
rm -rf "$pgdir"
port=$(pg_free_port)
password=$(pg_random_password)
pg_init "$pgdir" koval "$password" "$port"
trap 'pg_stop "$pgdir"' EXIT
# Test databases are thrown away: durability only costs time here.
pg_start "$pgdir" "-c fsync=off -c synchronous_commit=off -c full_page_writes=off"

export KOVAL_TEST_PGHOST=127.0.0.1
export KOVAL_TEST_PGPORT=$port
export KOVAL_TEST_PGSOCKET=$pgdir
export KOVAL_TEST_PGUSER=koval
export KOVAL_TEST_PGPASSWORD=$password
export KOVAL_BUILD_BIN=$build/bin
export QT_QPA_PLATFORM=offscreen

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
