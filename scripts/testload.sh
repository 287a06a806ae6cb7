#!/usr/bin/env bash
# What the tests cost the machine: runs a fixed set of shards of the test command's build one
# after another on a private server that logs every login, and prints for each shard and for the
# whole set the sessions opened per case (by the kind of database they logged in to), the
# server's CPU per case (every process of the server, those ended meanwhile included), the CPU of
# the test programs with every program they start (the client side) and of the shard's virtual X
# server per case, with the machine's load, which moves the CPU figures but not the sessions, and
# each shard's wall time. Then, for each program of the set, what one start of it costs the client
# side and the server with no case to run (the program, its sanitizers and Qt loaded, the case
# supervisor's child started), which every shard pays once.
# The server's CPU is also split into what its ended processes used (the sessions) and what its standing ones did (the
# postmaster, which forks every session, and the checkpointer, which every copy and drop of a
# database makes write).
#
#   scripts/testload.sh                          # the fixed set below
#   scripts/testload.sh 'bill_tests 3/14' ...    # other shards, by their ctest names
#   KOVAL_TESTLOAD_PROFILE=1 scripts/testload.sh # and where the server's CPU went, by phase
#   KOVAL_TESTLOAD_ASAN=malloc_context_size=5 scripts/testload.sh  # the sanitizers' options
#                                                # the test command sets, and these after them
#
# The profile samples the server with perf over the whole set and sorts each sample by what its
# stack shows it doing: starting or ending a session, copying or dropping a database, the
# application's statements (and within them, filling a new session's catalogue caches), or a
# page fault met outside those; and it samples the client side (every process ctest starts for a
# shard, and theirs) and sorts those samples by program and, for the test programs, by library.
#
# It builds, as the test command does (build-sanitize), the programs of those shards and what
# they load and start; KOVAL_TESTLOAD_BUILD=0 runs the programs as the build folder holds them
# (to compare two builds' programs, put each in place in turn).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVAL_BUILD_DIR:-$root/build}
tests=$build-sanitize

# Window tests of three programs, the query windows' model tests and the login service's tests, a
# shard of some 16 cases each, and a journey's case (a program given more cases may number its
# shards anew).
shards=("$@")
if [ ${#shards[@]} -eq 0 ]; then
  shards=("master_window_tests 1/7" "console_tests 3/8" "query_tests 3/6" "session_tests 1/4"
          "bill_tests 5/15" "journey_tests 1/13")
fi
source "$root/scripts/build.sh"
koval_sanitizer_options
[ -z "${KOVAL_TESTLOAD_ASAN:-}" ] || ASAN_OPTIONS=$ASAN_OPTIONS:$KOVAL_TESTLOAD_ASAN
koval_configure "$root" "$tests" "${koval_sanitize_args[@]}"
programs=()
for shard in "${shards[@]}"; do programs+=("${shard%% *}"); done
[ "${KOVAL_TESTLOAD_BUILD:-1}" = 0 ] || cmake --build "$tests" --target "${programs[@]}"

KOVAL_TEST_PG_OPTIONS="${KOVAL_TEST_PG_OPTIONS:-} -c log_connections=on -c log_line_prefix=%p:"
source "$root/scripts/pg.sh"
pg_tests_start "$tests"
source "$root/scripts/xvfb.sh"
xvfb_start 1 "$tests/displays.json"
export QT_QPA_PLATFORM=offscreen
log=$KOVAL_PRIVATE_PGDIR/server.log
ticks=$(getconf CLK_TCK)

server_ticks() { pg_server_ticks "$KOVAL_PRIVATE_PGDIR"; }

# The client side's CPU so far, in clock ticks, into client_ticks: what this shell's ended
# children used with everything they waited for (ctest, the test programs, the programs those
# start), read without starting a process of its own that would count.
read_client_ticks() {
  local stat
  read -r stat <"/proc/$$/stat"
  read -r -a f <<<"${stat##*) }"
  client_ticks=$((f[13] + f[14]))
}
# The virtual X servers' CPU so far, in clock ticks, into x_ticks.
xvfb_pids=()
for pid in $(cat "/proc/$$/task/$$/children"); do
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] && xvfb_pids+=("$pid")
done
read_x_ticks() {
  local pid stat
  x_ticks=0
  for pid in "${xvfb_pids[@]}"; do
    read -r stat <"/proc/$pid/stat" || continue
    read -r -a f <<<"${stat##*) }"
    x_ticks=$((x_ticks + f[11] + f[12]))
  done
}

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

# A shard's test: its program, working folder and whether it holds a display, from ctest's files.
shard_line() {
  grep -h -F "[==[$1]==]" -r "$tests" --include='*_shards.cmake'
}
program_of() { shard_line "$1" | sed -n 's/^add_test(\[==\[[^]]*\]==\] \[==\[\([^]]*\)\]==\].*/\1/p' | head -1; }
folder_of() {
  shard_line "$1" | sed -n 's/.*\[==\[WORKING_DIRECTORY\]==\] \[==\[\([^]]*\)\]==\].*/\1/p' | head -1
}
display_of() {
  shard_line "$1" | grep -q 'RESOURCE_GROUPS' &&
    sed -n 's/.*"id": "\([^"]*\)".*/\1/p' "$tests/displays.json" | head -1
}

# Sorts `perf script -F comm,pid,tid,ip,dso` lines of the client side: the share of each program (by
# the name of its process's main thread, cut to 15 characters as the kernel keeps it; a test
# program's children run as "exe", started through /proc/self/exe), then of each kind of library
# within the test programs' processes.
client_by_program() {
  awk -v programs="$1" '
    BEGIN { n = split(programs, p, " "); for (i = 1; i <= n; i++) test[substr(p[i], 1, 15)] = 1
            test["exe"] = 1 }
    {
      dso = $NF; gsub(/[()]/, "", dso)
      split($(NF - 2), ids, "/"); pid = ids[1]; tid = ids[2]
      comm = $1; for (i = 2; i < NF - 2; i++) comm = comm " " $i
      if (pid == tid) name[pid] = comm
      else if (!(pid in name)) name[pid] = comm
      if (dso ~ /kernel/) kind = "the kernel (page faults, mappings, reads and writes)"
      else if (dso ~ /libclang_rt|libasan|libubsan/) kind = "the sanitizers'"'"' run-time library"
      else if (dso ~ /libQt6/) kind = "Qt"
      else if (dso ~ /ld-linux/) kind = "the dynamic loader"
      else if (dso ~ /libpq/) kind = "the database client libraries"
      else if (dso ~ /libstdc|libc\.so|libm\.so|libgcc/) kind = "the C and C++ libraries"
      else if (dso ~ /\/bin\//) kind = "our own code (programs and libraries of the build)"
      else kind = "other libraries (fonts, X, D-Bus, ...)"
      samples[pid]++; bykind[pid, kind]++; total++
    }
    END {
      for (pid in samples) {
        program = name[pid] in test ? "the test programs" : name[pid]
        by[program] += samples[pid]
        if (program != "the test programs") continue
        tests += samples[pid]
        for (key in bykind) {
          split(key, part, SUBSEP)
          if (part[1] == pid) lib[part[2]] += bykind[key]
        }
      }
      for (k in by) printf "%6.1f %%  %s\n", 100 * by[k] / total, k | "sort -rn"
      close("sort -rn")
      print "  within the test programs:"
      for (k in lib) printf "  %6.1f %%  %s\n", 100 * lib[k] / tests, k | "sort -rn"
    }'
}

echo "ASAN_OPTIONS=$ASAN_OPTIONS"
echo "machine: $(nproc) cores ($(taskset -cp $$ | sed 's/.*: //')), load average" \
     "$(cut -d' ' -f1-3 /proc/loadavg) at the start; CPU in seconds"
printf '%-24s %5s %8s %8s %9s %8s %8s %8s %7s %7s  %s\n' shard cases sessions per-case server \
       per-case standing client per-case "X/case" wall "sessions by database"
if [ "${KOVAL_TESTLOAD_PROFILE:-0}" = 1 ]; then
  perf record -q -F 499 -g -o "$tests/testload.perf" -p "$(head -1 "$KOVAL_PRIVATE_PGDIR/postmaster.pid")" \
    >/dev/null 2>&1 &
  profiler=$!
  koval_at_exit "kill $profiler 2>/dev/null || true"
  # The client side is sampled per shard (perf's own CPU then counts in the client's figures).
  client_profiler=(perf record -q -F 499 ${KOVAL_TESTLOAD_CALLS:+-g} -o)
  rm -f "$tests"/testload-client-*.perf
fi
all_cases=0 all_sessions=0 all_ticks=0 all_standing=0 all_client=0 all_x=0 status=0 number=0
for shard in "${shards[@]}"; do
  cases=$(cases_of "$shard")
  if [ "$cases" = 0 ]; then
    echo "no shard named \"$shard\"" >&2
    status=1
    continue
  fi
  number=$((number + 1))
  profiling=()
  [ -n "${client_profiler:-}" ] && profiling=("${client_profiler[@]}" "$tests/testload-client-$number.perf" --)
  from=$(stat -c %s "$log")
  read -r ended standing <<<"$(server_ticks)"
  started=$(date +%s.%N)
  read_x_ticks; x_before=$x_ticks
  read_client_ticks; client_before=$client_ticks
  "${profiling[@]}" ctest --test-dir "$tests" -R "^${shard//\//\\/}\$" \
    --resource-spec-file "$tests/displays.json" >/dev/null 2>&1 ||
    { echo "$shard failed (its output: ctest --test-dir $tests)" >&2; status=1; }
  read_client_ticks; client=$((client_ticks - client_before))
  read_x_ticks; x=$((x_ticks - x_before))
  read -r ended_after standing_after <<<"$(server_ticks)"
  wall=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  IFS='|' read -r -a sessions <<<"$(sessions_since "$from")"
  used=$((ended_after - ended + standing_after - standing))
  stood=$((standing_after - standing))
  awk -v s="$shard" -v c="$cases" -v n="${sessions[0]}" -v t="$used" -v st="$stood" -v hz="$ticks" \
      -v cl="$client" -v x="$x" -v w="$wall" -v by="$(IFS=,; echo "${sessions[*]:1}")" 'BEGIN {
    printf "%-24s %5d %8d %8.1f %9.1f %8.3f %8.3f %8.1f %7.3f %7.3f %7.1f  %s\n", s, c, n, n / c,
           t / hz, t / hz / c, st / hz / c, cl / hz, cl / hz / c, x / hz / c, w, by }'
  all_cases=$((all_cases + cases))
  all_sessions=$((all_sessions + sessions[0]))
  all_ticks=$((all_ticks + used))
  all_standing=$((all_standing + stood))
  all_client=$((all_client + client))
  all_x=$((all_x + x))
done
awk -v c="$all_cases" -v n="$all_sessions" -v t="$all_ticks" -v st="$all_standing" -v hz="$ticks" \
    -v cl="$all_client" -v x="$all_x" 'BEGIN { if (c > 0)
      printf "%-24s %5d %8d %8.1f %9.1f %8.3f %8.3f %8.1f %7.3f %7.3f\n", "all", c, n, n / c,
             t / hz, t / hz / c, st / hz / c, cl / hz, cl / hz / c, x / hz / c }'

# One start of each program with no case to run, three times: what every shard pays once.
starts=${KOVAL_TESTLOAD_STARTS:-3}
declare -A measured=()
if [ "$starts" -gt 0 ]; then
  echo "one start of a program, no case run (average of $starts):"
  printf '%-28s %8s %8s\n' program client server
fi
for shard in "${shards[@]}"; do
  [ "$starts" -gt 0 ] || break
  program=$(program_of "$shard")
  [ -n "$program" ] && [ -z "${measured[$program]:-}" ] || continue
  measured[$program]=1
  folder=$(folder_of "$shard")
  display=$(display_of "$shard" || true)
  read -r ended standing <<<"$(server_ticks)"
  read_client_ticks; client_before=$client_ticks
  for _ in $(seq 1 "$starts"); do
    (cd "$folder" && if [ -n "$display" ]; then
       export CTEST_RESOURCE_GROUP_COUNT=1 CTEST_RESOURCE_GROUP_0=display \
              CTEST_RESOURCE_GROUP_0_DISPLAY="id:$display,slots:1"
     fi
     "$program" --gtest_filter=-'*' >/dev/null 2>&1) ||
      { echo "$program did not start" >&2; status=1; }
  done
  read_client_ticks
  read -r ended_after standing_after <<<"$(server_ticks)"
  awk -v p="$(basename "$program")" -v cl="$((client_ticks - client_before))" -v n="$starts" \
      -v t="$((ended_after - ended + standing_after - standing))" -v hz="$ticks" \
      'BEGIN { printf "%-28s %8.3f %8.3f\n", p, cl / hz / n, t / hz / n }'
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
if [ -n "${profiler:-}" ]; then
  kill -INT "$profiler"
  wait "$profiler" || true
  echo "where the server's CPU went over the set (share of perf's samples):"
  perf script -i "$tests/testload.perf" -F comm,pid,ip,sym 2>/dev/null | profile_by_phase
  echo "where the client side's CPU went over the set (share of perf's samples):"
  names=()
  for shard in "${shards[@]}"; do names+=("$(basename "$(program_of "$shard")")"); done
  for file in "$tests"/testload-client-*.perf; do
    perf script -i "$file" -F comm,pid,tid,ip,dso 2>/dev/null
  done | client_by_program "${names[*]}"
fi
exit "$status"
