#!/usr/bin/env bash
# Installs, by Debian package name, whatever the build, the tests and the system need and this
# machine lacks. Runs apt only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config git
  libpqxx-dev libpq-dev postgresql postgresql-client libsodium-dev libshp-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  util-linux procps iproute2 openssl
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev fonts-noto-cjk
  poppler-utils xvfb qt6-translations-l10n libxcb1-dev dbus-daemon at-spi2-core
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
