#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Packages already present are skipped, so a second run costs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libxcb-randr0-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libjpeg62-turbo-dev libcups2-dev cups cups-client cups-daemon libzip-dev
  libpulse-dev pulseaudio
  libespeak-ng-dev libespeak-ng1 espeak-ng-data
  libqt6sql6-sqlite libqt6sql6-psql postgresql
  fonts-liberation fonts-dejavu-core
  xvfb x11-utils xdotool chromium
  dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
