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
