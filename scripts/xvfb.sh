# Sourced by the test command: virtual X servers for the widget tests. ctest hands each widget
# test one of them for as long as it runs (resource "display" in tests/CMakeLists.txt), so a test
# has a desktop of its own: a window another test activates never takes its focus away. Each
# server has a second screen of 1024×768, the smallest screen the client is laid out for, where a
# test shows a window to see it as a person with such a screen does.
source "$(dirname "${BASH_SOURCE[0]}")/atexit.sh"

# xvfb_start <count> <resource spec file>: starts the servers (stopped again when the command
# ends) and writes the file ctest reads them from.
xvfb_start() {
  local count=$1 spec=$2 i pid numberfile number ids=""
  for ((i = 0; i < count; i++)); do
    numberfile=$(mktemp)
    # -displayfd: the server takes the first free display and writes its number.
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -screen 1 1024x768x24 -nolisten tcp -noreset 3>"$numberfile" \
      >/dev/null 2>&1 &
    pid=$!
    koval_at_exit "kill $pid 2>/dev/null"
    for _ in $(seq 1 200); do
      [ -s "$numberfile" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    number=$(tr -dc '0-9' <"$numberfile")
    rm -f "$numberfile"
    if [ -z "$number" ]; then
      echo "the virtual X server (Xvfb) did not start" >&2
      return 1
    fi
    ids+="${ids:+,}{\"id\": \"d$number\", \"slots\": 1}"
  done
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": [%s]}]}\n' "$ids" >"$spec"
}
