# Sourced by the commands. koval_configure installs what is missing and configures $build (extra
# arguments go to CMake); koval_build configures and builds everything the configuration holds.
koval_configure() {
  local root=$1 build=$2
  shift 2
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Check "$@" >/dev/null
}
koval_build() {
  koval_configure "$@"
  cmake --build "$2"
}

# The run command's build: the programs it starts, no test or benchmark program.
koval_run_args=(-DKOVAL_BUILD_TESTS=OFF -DKOVAL_BUILD_BENCH=OFF)

# How many shards the tests run at once: KOVAL_TEST_JOBS, else twice the cores this command may
# use. A shard spends part of its time waiting on the database server, its display and the
# programs it starts; a second shard per core fills that time.
koval_test_jobs() {
  local jobs=${KOVAL_TEST_JOBS:-$(($(nproc) * 2))}
  if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "KOVAL_TEST_JOBS must be a whole number of shards, at least 1 (it is \"$jobs\")" >&2
    return 1
  fi
  echo "$jobs"
}

# The test command's one build: every test program and everything it loads and starts, with
# AddressSanitizer and UndefinedBehaviorSanitizer (CMakeLists.txt, KOVAL_SANITIZE), in a folder of
# its own. Compiled by clang, which compiles the sanitized sources in half the time gcc takes (the
# test programs' own sources in a third).
koval_sanitize_args=(-DKOVAL_SANITIZE=ON -DKOVAL_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++)
koval_build_sanitized() {
  koval_sanitizer_options
  koval_build "$1" "$2" "${koval_sanitize_args[@]}"
}

# How the sanitized programs (the tests, the programs they start, and each test program's listing
# of its cases at build time) meet a fault: the first one ends the program with its report. Leaks
# are not looked for: a leak neither ends a program nor spoils what it works on, and those found
# are the libraries' own allocations kept to the program's end (the session bus connection Qt
# opens, a result libpqxx keeps as a notification receiver goes at exit), which the quick stack
# walk of every allocation cannot tell apart from ours; the thorough walk and the check at each
# program's end would more than double the run. No stack is kept of each allocation and free
# (malloc_context_size=0): what is found is the same, a report still gives the faulting access's
# stack and the block's size and place, and the walk and store on every allocation and free took
# a fifth of a test program's CPU. To see where the block was made and freed, run the failing case
# again with ASAN_OPTIONS=malloc_context_size=30 after these.
koval_sanitizer_options() {
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:malloc_context_size=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
}
