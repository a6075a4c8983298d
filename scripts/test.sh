#!/usr/bin/env bash
# Sets up this machine, builds both presets and runs every test: the Linux
# build natively, the Windows build under Wine in a virtual display, all of it
# inside a private network namespace so that nothing leaves the machine.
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
stap "Linux: configure"
cmake --preset linux
stap "Linux: build"
cmake --build --preset linux -j "$jobs"
stap "Windows: configure"
cmake --preset windows
# The Wine prefix is made while the Windows build compiles: wineboot mostly waits.
scripts/wine-prefix.sh build/windows &
prefix=$!
# The installer's tests have a prefix of their own (tests/installatie).
mkdir -p build/windows/prefix_installatie
scripts/wine-prefix.sh build/windows/prefix_installatie &
prefix_installatie=$!
stap "Windows: build"
cmake --build --preset windows -j "$jobs"
stap "Windows: installer"
cmake --build --preset windows --target installatieprogramma
stap "Windows: Wine prefix (waiting for it)"
wait "$prefix"
wait "$prefix_installatie"
stap "tests"

exec unshare --net -- scripts/test-binnen.sh
