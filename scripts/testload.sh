#!/usr/bin/env bash
# What the tests cost the database server: runs a fixed set of shards of the test command's build
# one after another on a private server that logs every login, and prints for each shard and for
# the whole set the sessions opened per case (by the kind of database they logged in to) and the
# server's CPU per case (every process of the server, those ended meanwhile included), with the
# machine's load, which moves the CPU figures but not the sessions.
#
#   scripts/testload.sh                          # the fixed set below
#   scripts/testload.sh 'bill_tests 3/14' ...    # other shards, by their ctest names
#
# It builds, as the test command does (build-sanitize), the programs of those shards and what
# they load and start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}
tests=$build-sanitize

# Window tests of two programs, the query windows' model tests and the login service's tests, a
# shard of some 16 cases each (a program given more cases may number its shards anew).
shards=("$@")
if [ ${#shards[@]} -eq 0 ]; then
  shards=("master_window_tests 1/7" "console_tests 3/7" "query_tests 3/5"
          "session_tests 1/4")
fi
source "$root/scripts/build.sh"
koval_sanitizer_options
koval_configure "$root" "$tests" "${koval_sanitize_args[@]}"
programs=()
for shard in "${shards[@]}"; do programs+=("${shard%% *}"); done
cmake --build "$tests" --target "${programs[@]}"

KOVAL_TEST_PG_OPTIONS="${KOVAL_TEST_PG_OPTIONS:-} -c log_connections=on -c log_line_prefix=%p:"
source "$root/scripts/pg.sh"
pg_tests_start "$tests"
source "$root/scripts/xvfb.sh"
xvfb_start 1 "$tests/displays.json"
export QT_QPA_PLATFORM=offscreen
log=$KOVAL_PRIVATE_PGDIR/server.log
ticks=$(getconf CLK_TCK)

# The server's CPU so far, in clock ticks: each live process's own, and what the postmaster has
# collected of its children that ended.
server_ticks() {
  local postmaster total=0 pid fields
  postmaster=$(head -1 "$KOVAL_PRIVATE_PGDIR/postmaster.pid")
  for pid in $postmaster $(cat "/proc/$postmaster/task/$postmaster/children" 2>/dev/null); do
    # The fields after the command's name: utime and stime are the 12th and 13th, cutime and
    # cstime the 14th and 15th.
    fields=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null) || continue
    read -r -a f <<<"$fields"
    total=$((total + f[11] + f[12]))
    [ "$pid" = "$postmaster" ] && total=$((total + f[13] + f[14]))
  done
  echo "$total"
}

# The cases of a shard: those its filter names.
cases_of() {
  local filter
  filter=$(grep -h -F "add_test([==[$1]==]" -r "$tests" --include='*_shards.cmake' |
           sed 's/.*--gtest_filter=\([^]]*\)\]==\]).*/\1/' | head -1)
  [ -n "$filter" ] || { echo 0; return; }
  tr ':' '\n' <<<"$filter" | wc -l
}

# The sessions logged in since byte `from` of the log, by kind of database.
sessions_since() {
  tail -c +"$(($1 + 1))" "$log" | sed -n 's/.*connection authorized: .*database=\([^ ]*\).*/\1/p' |
    awk '{
      if ($1 ~ /^nadrel/) kind = "account set"
      else if ($1 ~ /^gatehouse_/) kind = "system database"
      else if ($1 ~ /_tpl_/) kind = "template (once a server)"
      else if ($1 == "postgres") kind = "maintenance"
      else kind = "other"
      n[kind]++; total++
    } END {
      printf "%d", total
      for (k in n) printf "|%s %d", k, n[k]
    }'
}

# The templates are built before the measure, as one shard of a whole run finds them built.
ctest --test-dir "$tests/cases" -R '^(DeliveredAccountSet.SeedRowsAreThere|SystemDatabaseTest.NumbersContinueAfterTheDeliveredSet)$' \
  >/dev/null 2>&1 || true

echo "machine: $(nproc) cores ($(taskset -cp $$ | sed 's/.*: //')), load average" \
     "$(cut -d' ' -f1-3 /proc/loadavg) at the start"
printf '%-24s %5s %9s %9s %10s %8s  %s\n' shard cases sessions per-case "server-s" per-case \
       "sessions by database"
all_cases=0 all_sessions=0 all_ticks=0 status=0
for shard in "${shards[@]}"; do
  cases=$(cases_of "$shard")
  if [ "$cases" = 0 ]; then
    echo "no shard named \"$shard\"" >&2
    status=1
    continue
  fi
  from=$(stat -c %s "$log")
  before=$(server_ticks)
  ctest --test-dir "$tests" -R "^${shard//\//\\/}\$" --resource-spec-file "$tests/displays.json" \
    >/dev/null 2>&1 || { echo "$shard failed (its output: ctest --test-dir $tests)" >&2; status=1; }
  after=$(server_ticks)
  IFS='|' read -r -a sessions <<<"$(sessions_since "$from")"
  used=$((after - before))
  awk -v s="$shard" -v c="$cases" -v n="${sessions[0]}" -v t="$used" -v hz="$ticks" \
      -v by="$(IFS=,; echo "${sessions[*]:1}")" 'BEGIN {
    printf "%-24s %5d %9d %9.1f %10.1f %8.3f  %s\n", s, c, n, n / c, t / hz, t / hz / c, by }'
  all_cases=$((all_cases + cases))
  all_sessions=$((all_sessions + sessions[0]))
  all_ticks=$((all_ticks + used))
done
awk -v c="$all_cases" -v n="$all_sessions" -v t="$all_ticks" -v hz="$ticks" 'BEGIN {
  if (c > 0) printf "%-24s %5d %9d %9.1f %10.1f %8.3f\n", "all", c, n, n / c, t / hz, t / hz / c }'
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
exit "$status"
