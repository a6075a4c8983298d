#!/usr/bin/env bash
# Runs tests of a Windows test program under Wine in a prefix of their own,
# made once per build folder and name, for settings the shared prefix must
# not get: "hoge_dpi" is set to 200 % (192 dots per inch, named to the test
# in QUORVEL_PROEF_DPI). The prefix's server is stopped at the end.
# Usage: eigen_prefix.sh BUILD_FOLDER NAME TEST_PROGRAM GTEST_FILTER
set -euo pipefail
map=$(realpath "$1")/prefix_$2
naam=$2
programma=$3
filter=$4
mkdir -p "$map"
"$(dirname "$0")/../../scripts/wine-prefix.sh" "$map"
export WINEPREFIX="$map/wineprefix"
export WINEDEBUG=-all
if [ "$naam" = hoge_dpi ] && [ ! -f "$WINEPREFIX/.quorvel-192" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d 192 /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.quorvel-192"
fi
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ "$naam" = hoge_dpi ]; then
  export QUORVEL_PROEF_DPI=192
fi
wine "$programma" --gtest_filter="$filter"
