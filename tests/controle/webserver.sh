#!/usr/bin/env bash
# Python's own web server on loopback for the web-page tests: "start PORT
# FOLDER" copies the fixture pages into FOLDER, adds a page of 9,000,000
# bytes and serves FOLDER; "stop FOLDER" ends that server.
set -euo pipefail
bron=$(cd "$(dirname "$0")/web" && pwd)
case "$1" in
  start)
    poort=$2 map=$3
    mkdir -p "$map"
    cp "$bron"/*.html "$map"/
    python3 - "$map/groot.html" <<'PY'
import sys
kop = b"<html lang=nl><title>Groot</title><main>"
laat = b"<h1>Na 8.900.000 bytes</h1>"
inhoud = kop + b"x" * (8_900_000 - len(kop)) + laat
inhoud += b"y" * (9_000_000 - len(inhoud))
open(sys.argv[1], "wb").write(inhoud)
PY
    setsid python3 -m http.server "$poort" --bind 127.0.0.1 --directory "$map" >"$map/server.log" 2>&1 &
    echo $! >"$map/server.pid"
    for _ in $(seq 100); do
      python3 -c "import socket; socket.create_connection(('127.0.0.1', $poort), 1)" 2>/dev/null && exit 0
      sleep 0.1
    done
    echo "webserver start niet" >&2
    exit 1
    ;;
  stop)
    map=$2
    [ -f "$map/server.pid" ] && kill "$(cat "$map/server.pid")" 2>/dev/null || true
    rm -f "$map/server.pid"
    ;;
esac
