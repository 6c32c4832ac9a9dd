#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with.
# Idempotent and quiet when everything is present; run as root (or with sudo available).
set -euo pipefail

packages=(
  build-essential cmake make pkg-config
  googletest libgtest-dev libgmock-dev
  libbenchmark-dev
  # GUI programs and their tests under a virtual X server (Xlib for the tests' real input),
  # with a window manager for the tests that start a program as a desktop user does
  libwxgtk3.2-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev xvfb xauth openbox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "install-deps: need root to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
