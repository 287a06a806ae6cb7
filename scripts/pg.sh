# Helpers for a private PostgreSQL server in a folder of its own. Sourced by test.sh and run.sh.
# PostgreSQL refuses to run as root, so as root the server runs as the postgres user.
source "$(dirname "${BASH_SOURCE[0]}")/atexit.sh"

pg_bindir() {
  local dir
  for dir in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
    [ -x "$dir/pg_ctl" ] && { echo "$dir"; return 0; }
  done
  echo "no PostgreSQL server programs found" >&2
  return 1
}

# Runs a command as the user that owns the server.
pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$(( 20000 + RANDOM % 20000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "no free port found" >&2
  return 1
}

# pg_init <datadir> <superuser> <password> <port>: a new cluster listening on 127.0.0.1:<port>
# and on a socket in <datadir>, password logins over TCP.
pg_init() {
  local datadir=$1 user=$2 password=$3 port=$4 bindir pwfile
  bindir=$(pg_bindir)
  mkdir -p "$datadir"
  chmod 700 "$datadir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$datadir"
  if ! pg_as_owner test -w "$datadir"; then
    echo "the database server cannot write $datadir (every folder above it must be open to it)" >&2
    return 1
  fi
  pwfile=$(mktemp)
  printf '%s\n' "$password" > "$pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres "$pwfile"
  pg_as_owner "$bindir/initdb" -D "$datadir" -U "$user" --pwfile="$pwfile" -E UTF8 --no-locale \
    --auth-local=trust --auth-host=scram-sha-256 >/dev/null
  rm -f "$pwfile"
  pg_as_owner sh -c "cat >> '$datadir/postgresql.conf'" <<CONF
port = $port
listen_addresses = '127.0.0.1'
unix_socket_directories = '$datadir'
max_connections = 300
CONF
}

# pg_start <datadir> [extra server options]
pg_start() {
  local datadir=$1; shift
  pg_as_owner "$(pg_bindir)/pg_ctl" -D "$datadir" -l "$datadir/server.log" -w -t 60 \
    -o "$*" start >/dev/null
}

pg_stop() {
  local datadir=$1
  [ -f "$datadir/postmaster.pid" ] || return 0
  pg_as_owner "$(pg_bindir)/pg_ctl" -D "$datadir" -m fast -w stop >/dev/null 2>&1 || true
}

# pg_first_start <datadir> [extra server options]: the first start of a new server, which prints
# its port. The port was chosen free before initdb ran; another server of the machine may have
# taken it since (the start then fails to bind), so the server moves once to another free port.
pg_first_start() {
  local datadir=$1; shift
  if ! pg_start "$datadir" "$@" 2>/dev/null; then
    local port
    port=$(pg_free_port) || return 1
    printf 'port = %s\n' "$port" | pg_as_owner sh -c "cat >> '$datadir/postgresql.conf'"
    pg_start "$datadir" "$@" || return 1
  fi
  pg_port_of "$datadir"
}

pg_port_of() {
  sed -n "s/^port = \([0-9]*\).*/\1/p" "$1/postgresql.conf" | tail -1
}

pg_random_password() {
  head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n'
}

# pg_mark_for_tests <datadir>: leaves a new mark in the server's folder and prints it. The tests
# check the mark before they touch a server, so they never run on one with real account sets (the
# run command's, or a shop's) by a stray environment.
pg_mark_for_tests() {
  local mark
  mark=$(pg_random_password)
  printf '%s' "$mark" | pg_as_owner sh -c "cat > '$1/koval-test-server'"
  echo "$mark"
}

# pg_hex_bytes <hex>: the bytes the hex digits spell, on standard output.
pg_hex_bytes() {
  printf "$(sed 's/../\\x&/g' <<<"$1")"
}

# pg_hmac <hex key>: HMAC-SHA-256 of standard input under the key, in hex.
pg_hmac() {
  openssl dgst -sha256 -mac HMAC -macopt "hexkey:$1" -r | cut -d' ' -f1
}

# pg_scram_secret <password>: the SCRAM-SHA-256 secret PostgreSQL stores for the password, made
# with one round of the key derivation (PBKDF2) instead of the server's 4,096. The password is
# taken as it is written: pg_random_password's hex digits are already what SASLprep gives.
pg_scram_secret() {
  local key salt salted client stored server
  key=$(printf '%s' "$1" | od -An -tx1 | tr -d ' \n')
  salt=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
  # One round: the first block of PBKDF2 is the HMAC of the salt and the block number 1.
  salted=$(pg_hex_bytes "${salt}00000001" | pg_hmac "$key")
  client=$(printf 'Client Key' | pg_hmac "$salted")
  stored=$(pg_hex_bytes "$client" | openssl dgst -sha256 -binary | base64 -w0)
  server=$(pg_hex_bytes "$(printf 'Server Key' | pg_hmac "$salted")" | base64 -w0)
  printf 'SCRAM-SHA-256$1:%s$%s:%s\n' "$(pg_hex_bytes "$salt" | base64 -w0)" "$stored" "$server"
}

# pg_one_round_password <datadir> <user> <password>: a running test server stores the user's
# password as a secret of one round. Every login still proves the password, but the client's side
# of the proof (4,096 rounds of HMAC, about 14 % of a window test's time under the sanitizers at
# some eight logins a case) costs one. Checked by a login with the password over TCP.
pg_one_round_password() {
  local datadir=$1 user=$2 password=$3 port
  port=$(pg_port_of "$datadir")
  pg_as_owner "$(pg_bindir)/psql" -h "$datadir" -p "$port" -U "$user" -d postgres -qAt \
    -v ON_ERROR_STOP=1 -c "ALTER ROLE \"$user\" PASSWORD '$(pg_scram_secret "$password")'" \
    >/dev/null || return 1
  if ! PGPASSWORD=$password "$(pg_bindir)/psql" -h 127.0.0.1 -p "$port" -U "$user" -d postgres \
    -qAt -c 'select 1' >/dev/null; then
    echo "the test server refused its password after its secret was stored" >&2
    return 1
  fi
}

# The options of a server for tests: its databases are thrown away, so durability only costs time.
# KOVAL_TEST_PG_OPTIONS adds options of one's own to them (e.g. "-c log_connections=on", which
# writes every login of a run into the server's log, test-pg/server.log).
PG_TEST_OPTIONS="-c fsync=off -c synchronous_commit=off -c full_page_writes=off ${KOVAL_TEST_PG_OPTIONS:-}"

# pg_private_start <build folder>: a throw-away server for tests and benchmarks, stopped when the
# command ends (atexit.sh). Exports the KOVAL_TEST_PG* variables the test support reads.
pg_private_start() {
  local build=$1
  # The server's folder must be reachable by the postgres user; a build folder under a closed
  # home folder is not, so fall back to /tmp then.
  KOVAL_PRIVATE_PGDIR="$build/test-pg"
  if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$build"; then
    KOVAL_PRIVATE_PGDIR="$(mktemp -d /tmp/koval-test-pg.XXXXXX)"
    chmod 755 "$KOVAL_PRIVATE_PGDIR"
    KOVAL_PRIVATE_PGDIR="$KOVAL_PRIVATE_PGDIR/data"
  fi
  pg_stop "$KOVAL_PRIVATE_PGDIR"
  rm -rf "$KOVAL_PRIVATE_PGDIR"
  local port password
  port=$(pg_free_port)
  password=$(pg_random_password)
  pg_init "$KOVAL_PRIVATE_PGDIR" koval "$password" "$port"
  koval_at_exit 'pg_stop "$KOVAL_PRIVATE_PGDIR"'
  port=$(pg_first_start "$KOVAL_PRIVATE_PGDIR" "$PG_TEST_OPTIONS") || return 1
  KOVAL_TEST_PGMARK=$(pg_mark_for_tests "$KOVAL_PRIVATE_PGDIR")
  export KOVAL_TEST_PGMARK
  export KOVAL_TEST_PGHOST=127.0.0.1
  export KOVAL_TEST_PGPORT=$port
  export KOVAL_TEST_PGSOCKET=$KOVAL_PRIVATE_PGDIR
  export KOVAL_TEST_PGUSER=koval
  export KOVAL_TEST_PGPASSWORD=$password
  export KOVAL_BUILD_BIN=$build/bin
}

# pg_server_ticks <datadir>: the CPU a running server has used so far, in clock ticks, as
# "<ended> <standing>": what the postmaster has collected of its children that ended (the
# sessions, mostly), and each live process's own, the postmaster's too.
pg_server_ticks() {
  local postmaster ended=0 standing=0 pid fields
  postmaster=$(head -1 "$1/postmaster.pid")
  for pid in $postmaster $(cat "/proc/$postmaster/task/$postmaster/children" 2>/dev/null); do
    # The fields after the command's name: utime and stime are the 12th and 13th, cutime and
    # cstime the 14th and 15th.
    fields=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null) || continue
    read -r -a f <<<"$fields"
    standing=$((standing + f[11] + f[12]))
    [ "$pid" = "$postmaster" ] && ended=$((ended + f[13] + f[14]))
  done
  echo "$ended $standing"
}

# pg_tests_start <build folder>: the private server as the tests use it, its password stored at
# one round (pg_one_round_password). The run command's and the benchmarks' servers keep the
# server's own 4,096 rounds, as a shop's server has them.
pg_tests_start() {
  pg_private_start "$1" || return 1
  pg_one_round_password "$KOVAL_PRIVATE_PGDIR" "$KOVAL_TEST_PGUSER" "$KOVAL_TEST_PGPASSWORD"
}
