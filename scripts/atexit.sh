# Sourced by the commands: clean-ups that run however the command ends, the last registered
# first (a later step may stand on an earlier one).
[ -n "${koval_exit_loaded:-}" ] && return 0
koval_exit_loaded=1
koval_exit_steps=()

koval_at_exit() {
  koval_exit_steps=("$1" "${koval_exit_steps[@]}")
  trap koval_run_exit_steps EXIT
}

koval_run_exit_steps() {
  local step
  for step in "${koval_exit_steps[@]}"; do
    eval "$step" || true
  done
}

# koval_run_owned <command> [args]: runs the command in a process group of its own and answers its
# status. However this command ends, the group is ended first: a SIGTERM or SIGHUP to this command
# alone (a job runner's, timeout's) or a SIGINT would otherwise leave it running on after the steps
# above stopped the servers it stands on. Job control starts the group and keeps SIGINT and
# SIGQUIT as they are for it (a background command of a script otherwise ignores them).
koval_owned_group=""
koval_run_owned() {
  local status=0
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  # Only a group still running is ended: once it has ended, its number may be another program's.
  [ -n "${koval_owned_registered:-}" ] ||
    koval_at_exit '[ -z "$koval_owned_group" ] || kill -TERM -- "-$koval_owned_group" 2>/dev/null'
  koval_owned_registered=1
  set -m
  "$@" </dev/null &
  koval_owned_group=$!
  set +m
  wait "$koval_owned_group" || status=$?
  koval_owned_group=""
  return "$status"
}
