#!/usr/bin/env bash
# Sets up this machine, builds both presets and runs every test: the Linux
# build natively, the Windows build under Wine in a virtual display, all of it
# inside a private network namespace so that nothing leaves the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# Objects are shared between checkouts: paths below the checkout are hashed
# relative to it.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
ccache -M 30G >/dev/null 2>&1 || true
jobs=$(nproc)
cmake --preset linux
cmake --build --preset linux -j "$jobs"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
scripts/wine-prefix.sh build/windows

exec unshare --net -- scripts/test-binnen.sh
