#!/usr/bin/env bash
# A throw-away nginx on 127.0.0.1 that serves MAP/www with its own ranges,
# 206 and 416 answers, for the model download tests.
#   nginx_nep.sh start MAP   writes MAP/nginx.conf, starts nginx and writes its port to MAP/poort
#   nginx_nep.sh stop MAP    ends that nginx by the pid in its pid file
set -euo pipefail
actie=$1
map=$2
case "$actie" in
  start)
    # One left over from an interrupted run is ended first.
    if [ -f "$map/nginx.pid" ]; then kill "$(cat "$map/nginx.pid")" 2>/dev/null || true; fi
    rm -rf "$map"
    mkdir -p "$map/www" "$map/tijdelijk"
    poort=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    cat > "$map/nginx.conf" <<CONF
daemon on;
worker_processes 1;
user root;
pid $map/nginx.pid;
error_log $map/fouten.log;
events { worker_connections 64; }
http {
  access_log $map/verzoeken.log;
  client_body_temp_path $map/tijdelijk;
  proxy_temp_path $map/tijdelijk;
  fastcgi_temp_path $map/tijdelijk;
  uwsgi_temp_path $map/tijdelijk;
  scgi_temp_path $map/tijdelijk;
  server {
    listen 127.0.0.1:$poort;
    root $map/www;
  }
}
CONF
    # Its own output goes to its log, so that the caller does not wait for the daemon.
    /usr/sbin/nginx -c "$map/nginx.conf" -p "$map" -e "$map/fouten.log" </dev/null >/dev/null 2>&1
    echo "$poort" > "$map/poort"
    ;;
  stop)
    if [ -f "$map/nginx.pid" ]; then kill "$(cat "$map/nginx.pid")" || true; fi
    ;;
esac
