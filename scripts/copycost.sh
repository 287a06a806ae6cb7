#!/usr/bin/env bash
# What one database of a test costs the server, in its CPU: a bare login, and for each template
# (the account set's and the system database's) and each way PostgreSQL copies one, the copy, a
# first session reading the copy's tables, a second session doing the same, and the drop. Each
# step runs in a login of its own, so each figure holds a login's cost too. A private server like
# the test command's; the machine's load moves the figures, so compare runs made side by side.
#
#   scripts/copycost.sh        # 20 rounds of each
#   ROUNDS=50 scripts/copycost.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}
tests=$build-sanitize
rounds=${ROUNDS:-20}
source "$root/scripts/pg.sh"
pg_tests_start "$tests"
export QT_QPA_PLATFORM=offscreen
# The templates, as the first cases of a run build them.
ctest --test-dir "$tests/cases" \
  -R '^(DeliveredAccountSet.SeedRowsAreThere|SystemDatabaseTest.NumbersContinueAfterTheDeliveredSet)$' \
  >/dev/null 2>&1 || true
ticks=$(getconf CLK_TCK)

# Every process of the server, the ended ones included, in clock ticks.
server_ticks() {
  local ended standing
  read -r ended standing <<<"$(pg_server_ticks "$KOVAL_PRIVATE_PGDIR")"
  echo $((ended + standing))
}
run() {
  PGPASSWORD=$KOVAL_TEST_PGPASSWORD psql -h 127.0.0.1 -p "$KOVAL_TEST_PGPORT" -U koval -qAt \
    -v ON_ERROR_STOP=1 "$@" >/dev/null
}
template() {
  PGPASSWORD=$KOVAL_TEST_PGPASSWORD psql -h 127.0.0.1 -p "$KOVAL_TEST_PGPORT" -U koval -qAt \
    -d postgres -c "select datname from pg_database where datname like '$1%'"
}
ms() { awk -v t="$1" -v hz="$ticks" -v n="$rounds" 'BEGIN { printf "%6.0f", t * 1000 / hz / n }'; }

echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; ms of server CPU each"
total=0
for _ in $(seq 1 "$rounds"); do
  before=$(server_ticks); run -d postgres -c 'select 1'; total=$((total + $(server_ticks) - before))
done
echo "a login and select 1: $(ms "$total")"
printf '%-22s %-10s %6s %6s %6s %6s\n' template strategy copy first second drop
for kind in koval_account_tpl_ koval_gatehouse_tpl_; do
  name=$(template "$kind")
  [ -n "$name" ] || { echo "no template $kind on the server" >&2; exit 1; }
  # Every table of the template counted, as a session that reads the set meets its catalogue.
  read_all=$(PGPASSWORD=$KOVAL_TEST_PGPASSWORD psql -h 127.0.0.1 -p "$KOVAL_TEST_PGPORT" -U koval \
    -qAt -d "$name" -c "select string_agg(format('select count(*) from %I', relname), ' union all ')
      from pg_class where relkind = 'r' and relnamespace = 'public'::regnamespace")
  for strategy in FILE_COPY WAL_LOG; do
    copy=0 first=0 second=0 drop=0
    for i in $(seq 1 "$rounds"); do
      t0=$(server_ticks); run -d postgres -c "create database copycost_$i template \"$name\" strategy $strategy"
      t1=$(server_ticks); run -d "copycost_$i" -c "$read_all"
      t2=$(server_ticks); run -d "copycost_$i" -c "$read_all"
      t3=$(server_ticks); run -d postgres -c "drop database copycost_$i with (force)"
      t4=$(server_ticks)
      copy=$((copy + t1 - t0)) first=$((first + t2 - t1)) second=$((second + t3 - t2))
      drop=$((drop + t4 - t3))
    done
    printf '%-22s %-10s %s %s %s %s\n' "${kind%_tpl_}" "$strategy" "$(ms $copy)" "$(ms $first)" \
      "$(ms $second)" "$(ms $drop)"
  done
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
