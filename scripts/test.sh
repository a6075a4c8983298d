#!/usr/bin/env bash
# Sets up this machine, builds both presets and runs every test: the Linux
# build natively, the Windows build under Wine in a virtual display, all of it
# inside a private network namespace so that nothing leaves the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
cmake --preset linux
cmake --build --preset linux -j "$jobs"
cmake --preset windows
cmake --build --preset windows -j "$jobs"
scripts/wine-prefix.sh build/windows

exec unshare --net -- scripts/test-binnen.sh
