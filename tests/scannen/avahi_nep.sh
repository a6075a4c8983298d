#!/usr/bin/env bash
# avahi-daemon as the mDNS responder of the scanner tests, announcing the
# stand-in eSCL scanner (escl_nep.py) as "_uscan._tcp" on loopback.
#   avahi_nep.sh start MAP PYTHON ESCL_NEP   starts a stand-in scanner on
#       127.0.0.1, writes a configuration and a static service file with its
#       port into MAP and starts the daemon in a mount namespace of its own
#   avahi_nep.sh stop MAP PYTHON ESCL_NEP    ends both
# Only inside the tests' network namespace: the daemon answers on loopback.
set -euo pipefail
opdracht=$1
map=$(realpath -m "$2")

stop() {
  if [ -f "$map/pid" ]; then
    kill "$(cat "$map/pid")" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$(cat "$map/pid")" 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$map/pid"
  fi
}

if [ "$opdracht" = stop ]; then
  stop
  "$3" "$4" stop "$map/scanner"
  exit 0
fi

stop
"$3" "$4" start-alleen "$map/scanner"
poort=$(cat "$map/scanner/poort")
mkdir -p "$map/diensten"
cat >"$map/avahi.conf" <<CONF
[server]
host-name=nepscanner
domain-name=local
use-ipv4=yes
use-ipv6=no
enable-dbus=no
ratelimit-interval-usec=0
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
cat >"$map/diensten/scanner.service" <<DIENST
<?xml version="1.0" standalone='no'?>
<!DOCTYPE service-group SYSTEM "avahi-service.dtd">
<service-group>
  <name>Nepscanner</name>
  <service>
    <type>_uscan._tcp</type>
    <port>$poort</port>
    <txt-record>rs=/eSCL/</txt-record>
    <txt-record>ty=Quorvel Nepscanner</txt-record>
  </service>
</service-group>
DIENST
setsid unshare --mount -- sh -c "mkdir -p /run/avahi-daemon && mount -t tmpfs tmpfs /run/avahi-daemon && \
  mount --bind '$map/diensten' /etc/avahi/services && \
  exec avahi-daemon --no-drop-root --no-chroot --no-rlimits -f '$map/avahi.conf'" \
  </dev/null >"$map/log.txt" 2>&1 &
echo $! >"$map/pid"
for _ in $(seq 100); do
  grep -q "successfully established" "$map/log.txt" 2>/dev/null && exit 0
  sleep 0.1
done
cat "$map/log.txt" >&2
exit 1
