#!/usr/bin/env bash
# Sets up this machine, builds the Windows build and starts Quorvel under Wine:
# on the current X display, or without one in a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows
cmake --build --preset windows -j "$(nproc)"
scripts/wine-prefix.sh build/windows

export WINEPREFIX=$PWD/build/windows/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${DISPLAY:-}" ]; then
  scherm=:$((90 + RANDOM % 100))
  Xvfb "$scherm" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=$scherm
  sleep 1
  echo "Geen beeldscherm gevonden: Quorvel draait in het virtuele scherm $scherm (Xvfb)."
  echo "Instellingen en logboek: $WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Quorvel/"
fi
wine build/windows/Quorvel.exe "$@"
