#!/usr/bin/env bash
# Installs the Debian packages VELGRA needs to build and test, and any named as arguments.
# As root it installs what is missing; otherwise it names the missing packages and stops.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libncurses-dev libfreetype-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xfonts-terminus tmux groff-base
  libsdl2-dev xvfb xdotool x11-apps
  libcairo2-dev ghostscript netpbm hp2xx
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "VELGRA needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
