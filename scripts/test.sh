#!/usr/bin/env bash
# Sets up this machine, builds both presets and runs every test: the Linux
# build natively, the Windows build under Wine in a virtual display, each
# build's tests inside a private network namespace of their own so that
# nothing leaves the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step's start time goes to the log, so a slow step shows.
stap() { echo "== $(date '+%H:%M:%S') $* =="; }

stap "set-up"
bash scripts/setup.sh
# Objects are shared between checkouts: paths below the checkout are hashed
# relative to it.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
ccache -M 30G >/dev/null 2>&1 || true
jobs=$(nproc)

# The two builds run side by side, each followed by its own tests: what one
# leaves idle (configuring, the last links, the installer, window tests that
# wait for Wine one at a time) the other fills. Every line of the log names
# its build.
linux() {
  stap "Linux: configure"
  cmake --preset linux
  stap "Linux: build"
  cmake --build --preset linux -j "$jobs"
  stap "Linux: tests"
  QUORVEL_BOUW=linux unshare --net -- scripts/test-binnen.sh
}

windows() {
  stap "Windows: configure"
  cmake --preset windows
  # The Wine prefix is made while the Windows build compiles: wineboot mostly waits.
  scripts/wine-prefix.sh build/windows &
  local prefix=$!
  # The installer's tests have a prefix of their own (tests/installatie).
  mkdir -p build/windows/prefix_installatie
  scripts/wine-prefix.sh build/windows/prefix_installatie &
  local prefix_installatie=$!
  stap "Windows: build"
  cmake --build --preset windows -j "$jobs"
  stap "Windows: installer"
  cmake --build --preset windows --target installatieprogramma
  stap "Windows: Wine prefix (waiting for it)"
  wait "$prefix"
  wait "$prefix_installatie"
  stap "Windows: tests"
  QUORVEL_BOUW=windows unshare --net -- scripts/test-binnen.sh
}

( linux 2>&1 | sed -u 's/^/linux   | /' ) &
linux_klaar=$!
( windows 2>&1 | sed -u 's/^/windows | /' ) &
windows_klaar=$!
uitkomst=0
wait "$linux_klaar" || uitkomst=1
wait "$windows_klaar" || uitkomst=1
stap "done (exit status $uitkomst)"
exit $uitkomst
