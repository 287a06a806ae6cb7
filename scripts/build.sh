# Sourced by the commands: koval_build installs what is missing and builds into $build.
koval_build() {
  local root=$1 build=$2
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Check >/dev/null
  cmake --build "$build"
}
