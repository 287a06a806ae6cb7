#!/usr/bin/env bash
# What the tests cost the database server: runs a fixed set of shards of the test command's build
# one after another on a private server that logs every login, and prints for each shard and for
# the whole set the sessions opened per case (by the kind of database they logged in to) and the
# server's CPU per case (every process of the server, those ended meanwhile included), with the
# machine's load, which moves the CPU figures but not the sessions, and each shard's wall time.
# The server's CPU is also split into what its ended processes used (the sessions) and what its standing ones did (the
# postmaster, which forks every session, and the checkpointer, which every copy and drop of a
# database makes write).
#
#   scripts/testload.sh                          # the fixed set below
#   scripts/testload.sh 'bill_tests 3/14' ...    # other shards, by their ctest names
#   KOVAL_TESTLOAD_PROFILE=1 scripts/testload.sh # and where the server's CPU went, by phase
#
# The profile samples the server with perf over the whole set and sorts each sample by what its
# stack shows it doing: starting or ending a session, copying or dropping a database, the
# application's statements (and within them, filling a new session's catalogue caches), or a
# page fault met outside those.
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

server_ticks() { pg_server_ticks "$KOVAL_PRIVATE_PGDIR"; }

# Reads `perf script` of the server: each sample's share by phase, innermost first.
profile_by_phase() {
  awk '
    function phase(s) {
      if (s ~ / createdb /) return "copying a database (CREATE DATABASE)"
      if (s ~ / dropdb /) return "dropping a database"
      if (s ~ / (CheckpointerMain|BackgroundWriterMain|WalWriterMain|AutoVacLauncherMain|AutoVacWorkerMain) /)
        return "standing processes (checkpointer, writers, autovacuum)"
      if (s ~ / (InitPostgres|ClientAuthentication|BackendInitialize|InitProcess) /)
        return "a session'"'"'s start (login, catalogue set-up)"
      if (s ~ / (proc_exit|shmem_exit|__run_exit_handlers|_dl_fini|do_exit|do_group_exit|OPENSSL_cleanup) /)
        return "a session'"'"'s end"
      if (s ~ / (copy_process|_Fork|__libc_fork|fork_process) /) return "the postmaster'"'"'s fork"
      if (s ~ / (PortalRun|exec_simple_query|exec_parse_message|exec_bind_message|exec_execute_message|exec_describe_statement_message|exec_describe_portal_message) /) {
        if (s ~ / (SearchCatCacheMiss|SearchCatCacheList|RelationBuildDesc|RelationIdGetRelation|load_relcache_init_file|RelationGetIndexList|RelationBuildTriggers|RelationBuildRuleLock|load_external_function) /)
          return "statements: filling the session'"'"'s catalogue caches"
        return "statements: the rest"
      }
      # The server is built without frame pointers: a stack perf could not follow past a
      # session main loop is only known to belong to that session.
      if (s ~ / PostgresMain /) return "a session, not followed further"
      if (s ~ / exc_page_fault /) return "page faults, not followed further"
      return "not followed at all"
    }
    function flush() { if (n) { c[phase(s " ")]++; total++ } n = 0; s = "" }
    /^[^ \t]/ { flush(); n = 1; next }
    /^$/ { flush(); next }
    { s = s " " $2 }
    END {
      flush()
      for (k in c) printf "%6.1f %%  %s\n", 100 * c[k] / total, k | "sort -rn"
    }'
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
printf '%-24s %5s %9s %9s %10s %8s %9s %7s  %s\n' shard cases sessions per-case "server-s" per-case \
       standing wall-s "sessions by database"
if [ "${KOVAL_TESTLOAD_PROFILE:-0}" = 1 ]; then
  perf record -q -F 499 -g -o "$tests/testload.perf" -p "$(head -1 "$KOVAL_PRIVATE_PGDIR/postmaster.pid")" \
    >/dev/null 2>&1 &
  profiler=$!
  koval_at_exit "kill $profiler 2>/dev/null || true"
fi
all_cases=0 all_sessions=0 all_ticks=0 all_standing=0 status=0
for shard in "${shards[@]}"; do
  cases=$(cases_of "$shard")
  if [ "$cases" = 0 ]; then
    echo "no shard named \"$shard\"" >&2
    status=1
    continue
  fi
  from=$(stat -c %s "$log")
  read -r ended standing <<<"$(server_ticks)"
  started=$(date +%s.%N)
  ctest --test-dir "$tests" -R "^${shard//\//\\/}\$" --resource-spec-file "$tests/displays.json" \
    >/dev/null 2>&1 || { echo "$shard failed (its output: ctest --test-dir $tests)" >&2; status=1; }
  read -r ended_after standing_after <<<"$(server_ticks)"
  wall=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  IFS='|' read -r -a sessions <<<"$(sessions_since "$from")"
  used=$((ended_after - ended + standing_after - standing))
  stood=$((standing_after - standing))
  awk -v s="$shard" -v c="$cases" -v n="${sessions[0]}" -v t="$used" -v st="$stood" -v hz="$ticks" \
      -v w="$wall" -v by="$(IFS=,; echo "${sessions[*]:1}")" 'BEGIN {
    printf "%-24s %5d %9d %9.1f %10.1f %8.3f %9.3f %7.1f  %s\n", s, c, n, n / c, t / hz, t / hz / c,
           st / hz / c, w, by }'
  all_cases=$((all_cases + cases))
  all_sessions=$((all_sessions + sessions[0]))
  all_ticks=$((all_ticks + used))
  all_standing=$((all_standing + stood))
done
awk -v c="$all_cases" -v n="$all_sessions" -v t="$all_ticks" -v st="$all_standing" -v hz="$ticks" \
    'BEGIN { if (c > 0) printf "%-24s %5d %9d %9.1f %10.1f %8.3f %9.3f\n", "all", c, n, n / c,
             t / hz, t / hz / c, st / hz / c }'
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
if [ -n "${profiler:-}" ]; then
  kill -INT "$profiler"
  wait "$profiler" || true
  echo "where the server's CPU went over the set (share of perf's samples):"
  perf script -i "$tests/testload.perf" -F comm,pid,ip,sym 2>/dev/null | profile_by_phase
fi
exit "$status"
