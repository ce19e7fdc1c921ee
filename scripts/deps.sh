#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# fonts-urw-base35 gives the pages their Arial and Courier New stand-ins.
# desktop-file-utils and appstream validate the installed desktop entry and
# AppStream file; dpkg-dev lets cpack find the package's library dependencies.
# Sourced by run.sh and test.sh.
set -euo pipefail

QUILLON_PACKAGES=(
  cmake g++ make pkg-config python3
  qt6-base-dev libgl-dev fonts-dejavu-core fonts-urw-base35
  libfluidsynth-dev timgm6mb-soundfont librtmidi-dev
  libbz2-dev bzip2 libjpeg-dev libsqlite3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  desktop-file-utils appstream dpkg-dev
)

quillon_install_deps() {
  local missing=()
  local pkg
  for pkg in "${QUILLON_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
