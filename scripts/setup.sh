#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, print and
# take screenshots. Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-svg-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libboost-math-dev libfontconfig-dev
  fonts-ipafont fonts-urw-base35 fonts-dejavu-core fontconfig
  xvfb xauth x11-apps x11-utils openbox metacity fluxbox xdotool libxcb1-dev
  qt6-translations-l10n
  cups cups-bsd cups-client libcups2-dev printer-driver-cups-pdf poppler-utils
  clang-14 libclang-rt-14-dev
  python3 lintian clang-format-14 clang-tidy-14
  python3-iapws  # the water tables' test oracle only: never linked or shipped
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
