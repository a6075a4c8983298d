#!/usr/bin/env bash
# Makes (once) the throw-away Wine prefix of a Windows build folder, set up
# for tests: Windows 10, no crash dialog, no window manager wait, a theme key.
# Usage: scripts/wine-prefix.sh BUILD_FOLDER
set -euo pipefail
bouw=$(realpath "$1")
export WINEPREFIX="$bouw/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.quorvel-klaar" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' /v AppsUseLightTheme /t REG_DWORD /d 1 /f >/dev/null 2>&1
  wine winecfg -v win10 >/dev/null 2>&1 || true
  wineserver -w
  touch "$WINEPREFIX/.quorvel-klaar"
fi
