#!/usr/bin/env bash
# Runs the tests of both builds; called by scripts/test.sh inside its own
# network namespace (only loopback, multicast routed over it).
set -uo pipefail
cd "$(dirname "$0")/.."

ip link set lo up
# With src the questions leave from 127.0.0.1, which avahi-daemon answers;
# from 0.0.0.0 it drops them.
ip route add 224.0.0.0/4 dev lo src 127.0.0.1 2>/dev/null || true

# A virtual display of our own for the windows of the Windows tests: the
# server picks a free display number and writes it to us once it listens,
# so two runs on one machine never share a display.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
nummer=$(timeout 20 head -n 1 "$fifo" || true)
rm -f "$fifo"
if [ -z "$nummer" ] || ! kill -0 "$xvfb" 2>/dev/null; then
  echo "test-binnen.sh: Xvfb did not start (no display number within 20 s); stopping." >&2
  kill "$xvfb" 2>/dev/null || true
  exit 1
fi
scherm=:$nummer
export DISPLAY=$scherm
if ! xdpyinfo -display "$scherm" >/dev/null 2>&1; then
  echo "test-binnen.sh: Xvfb on $scherm does not answer; stopping." >&2
  kill "$xvfb" 2>/dev/null || true
  exit 1
fi

# QUORVEL_JOBS limits how many tests run at once (default: one per core).
# Counted before OMP_THREAD_LIMIT is set below: nproc honours that variable
# and would count one core.
jobs=${QUORVEL_JOBS:-$(nproc)}

# Text recognition uses one thread per test: the tests already run side by
# side, and more threads per process only make them wait for each other.
export OMP_THREAD_LIMIT=1

# LeakSanitizer does not scan thread-local storage: with the PDF engine and
# the recognition module loaded at run time its scan of their dynamic TLS
# blocks can read a stale address and crash the check after a passing test.
# What system libraries keep per thread is then reported as lost; those
# libraries are named in lsan-onderdrukkingen.txt, our own code is not.
export LSAN_OPTIONS="use_tls=0:suppressions=$PWD/scripts/lsan-onderdrukkingen.txt"

# QUORVEL_BOUW=linux or windows runs the tests of one build only.
bouw=${QUORVEL_BOUW:-beide}

stop() {
  [ "$bouw" != linux ] && { wineserver -k 2>/dev/null || true; }
  kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT

# Wine only for the Windows tests: a run of the Linux tests alone leaves the
# Wine server of the build's prefix alone, so it never ends the window tests
# of another run beside it.
if [ "$bouw" != linux ]; then
  export WINEPREFIX=$PWD/build/windows/wineprefix
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 || true
  # Wine starts its desktop process for the first program that needs the
  # desktop, and that process keeps the program's error output open until the
  # desktop ends. A small program of our own, with its output thrown away, is
  # that first one and holds the desktop to the end of the run, so ctest never
  # waits for a test's output after the test has ended.
  wine build/windows/tests/hulp/bureaublad.exe >/dev/null 2>&1 &
  # Only this prefix's desktop counts: another run's beside this one would
  # let the tests start before ours, and they would start a second one.
  eigen_bureaublad() {
    local p
    for p in $(pgrep -f 'explorer.exe /desktop'); do
      tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
  }
  for _ in $(seq 50); do
    eigen_bureaublad && break
    sleep 0.2
  done
fi

# Further arguments go to ctest (for example -R leesvenster).
uitkomst=0
if [ "$bouw" != windows ]; then
  echo "== $(date '+%H:%M:%S') Linux-bouw =="
  ctest --preset linux -j "$jobs" "$@" || uitkomst=1
fi
[ "$bouw" = linux ] && exit $uitkomst
echo "== $(date '+%H:%M:%S') Windows-bouw onder Wine =="
if ! kill -0 "$xvfb" 2>/dev/null; then
  echo "test-binnen.sh: our Xvfb on $scherm has ended; the window tests cannot run." >&2
  exit 1
fi
ctest --preset windows -j "$jobs" "$@" || uitkomst=1
exit $uitkomst
