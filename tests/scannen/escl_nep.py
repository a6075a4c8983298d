#!/usr/bin/env python3
"""A stand-in eSCL scanner for the tests of the scanner search, on loopback.

  escl_nep.py start MAP   makes a throw-away certificate in MAP, starts the
                          scanner in the background and waits until it listens
  escl_nep.py stop MAP    ends the scanner that start began (by its pid)
  escl_nep.py start-alleen MAP   only the scanner on 127.0.0.1 (for avahi)

Each case has an address of its own, so that ports 80 and 443 never collide:

  127.0.0.1:PORT  capabilities with Platen and Adf (PORT, chosen by the
                  system, is written to MAP/poort; avahi announces it)
  127.0.0.2  :80 capabilities with Platen and Adf
  127.0.0.3  :80 answers 404; :443 capabilities with Platen only
  127.0.0.4  :80 answers 200 with another page; :443 capabilities with Adf only
  127.0.0.5  :80 an endless body that begins with the capabilities
  127.0.0.6  :80 and :443 answer 503
  127.0.0.7  :80 an endless body in which the capabilities come after 300 kB
  127.0.0.8  nothing listens

The scanner ends by itself after ten minutes.
"""
import http.server
import os
import signal
import ssl
import subprocess
import sys
import threading
import time

BEIDE = b"""<?xml version="1.0" encoding="UTF-8"?>
<scan:ScannerCapabilities xmlns:scan="http://schemas.hp.com/imaging/escl/2011/05/03"
    xmlns:pwg="http://www.pwg.org/schemas/2010/12/sm">
  <pwg:Version>2.63</pwg:Version>
  <pwg:MakeAndModel>Quorvel Nepscanner</pwg:MakeAndModel>
  <scan:Platen><scan:PlatenInputCaps>
    <scan:MinWidth>16</scan:MinWidth><scan:MaxWidth>2550</scan:MaxWidth>
    <scan:MinHeight>16</scan:MinHeight><scan:MaxHeight>3508</scan:MaxHeight>
    <scan:SettingProfiles><scan:SettingProfile>
      <scan:ColorModes><scan:ColorMode>Grayscale8</scan:ColorMode><scan:ColorMode>RGB24</scan:ColorMode></scan:ColorModes>
      <scan:DocumentFormats><pwg:DocumentFormat>image/jpeg</pwg:DocumentFormat></scan:DocumentFormats>
      <scan:SupportedResolutions><scan:DiscreteResolutions><scan:DiscreteResolution>
        <scan:XResolution>300</scan:XResolution><scan:YResolution>300</scan:YResolution>
      </scan:DiscreteResolution></scan:DiscreteResolutions></scan:SupportedResolutions>
    </scan:SettingProfile></scan:SettingProfiles>
  </scan:PlatenInputCaps></scan:Platen>
  <scan:Adf><scan:AdfSimplexInputCaps>
    <scan:MinWidth>16</scan:MinWidth><scan:MaxWidth>2550</scan:MaxWidth>
    <scan:MinHeight>16</scan:MinHeight><scan:MaxHeight>3508</scan:MaxHeight>
    <scan:SettingProfiles><scan:SettingProfile>
      <scan:ColorModes><scan:ColorMode>Grayscale8</scan:ColorMode></scan:ColorModes>
      <scan:DocumentFormats><pwg:DocumentFormat>image/jpeg</pwg:DocumentFormat></scan:DocumentFormats>
      <scan:SupportedResolutions><scan:DiscreteResolutions><scan:DiscreteResolution>
        <scan:XResolution>300</scan:XResolution><scan:YResolution>300</scan:YResolution>
      </scan:DiscreteResolution></scan:DiscreteResolutions></scan:SupportedResolutions>
    </scan:SettingProfile></scan:SettingProfiles>
  </scan:AdfSimplexInputCaps></scan:Adf>
</scan:ScannerCapabilities>
"""
ALLEEN_GLAS = BEIDE[:BEIDE.index(b"  <scan:Adf>")] + b"</scan:ScannerCapabilities>\n"
ALLEEN_ADF = BEIDE[:BEIDE.index(b"  <scan:Platen>")] + BEIDE[BEIDE.index(b"  <scan:Adf>"):]

# What each address and port answers: a status and a body, or an endless body
# (a first part, then filler that never ends).
GEDRAG = {
    ("127.0.0.2", 80): (200, BEIDE),
    ("127.0.0.3", 80): (404, b"niet hier"),
    ("127.0.0.3", 443): (200, ALLEEN_GLAS),
    ("127.0.0.4", 80): (200, b"<html><body>Printer status</body></html>"),
    ("127.0.0.4", 443): (200, ALLEEN_ADF),
    ("127.0.0.5", 80): ("eindeloos", BEIDE),
    ("127.0.0.6", 80): (503, b"bezig"),
    ("127.0.0.6", 443): (503, b"bezig"),
    ("127.0.0.7", 80): ("eindeloos-laat", BEIDE),
}


class Afhandeling(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        adres, poort = self.server.server_address[:2]
        status, lichaam = self.server.gedrag
        if not self.path.endswith("/ScannerCapabilities"):
            status, lichaam = 404, b"onbekend"
        if isinstance(status, str):
            self.eindeloos(lichaam if status == "eindeloos" else None)
            return
        self.send_response(status)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(lichaam)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(lichaam)

    def eindeloos(self, begin):
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.end_headers()
        vulling = b"<!-- " + b"x" * 16000 + b" -->\n"
        geschreven = 0
        try:
            if begin:
                self.chunk(begin)
            while True:
                self.chunk(vulling)
                geschreven += len(vulling)
                if begin is None and geschreven > 300000:
                    self.chunk(BEIDE)
                    begin = b""
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass

    def chunk(self, deel):
        self.wfile.write(b"%x\r\n" % len(deel) + deel + b"\r\n")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, adres, gedrag, context=None):
        super().__init__(adres, Afhandeling)
        self.gedrag = gedrag
        if context:
            self.socket = context.wrap_socket(self.socket, server_side=True)


def dien(map_, alleen):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(map_, "cert.pem"), os.path.join(map_, "sleutel.pem"))
    servers = [Server(("127.0.0.1", 0), (200, BEIDE))]
    for (adres, poort), gedrag in ({} if alleen else GEDRAG).items():
        servers.append(Server((adres, poort), gedrag, context if poort == 443 else None))
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    with open(os.path.join(map_, "pid"), "w") as f:
        f.write(str(os.getpid()))
    with open(os.path.join(map_, "poort.nieuw"), "w") as f:
        f.write(str(servers[0].server_address[1]))
    os.replace(os.path.join(map_, "poort.nieuw"), os.path.join(map_, "poort"))
    time.sleep(600)
    os._exit(0)


def start(map_, alleen=False):
    os.makedirs(map_, exist_ok=True)
    stop(map_)
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=nepscanner.quorvel.test",
                    "-keyout", os.path.join(map_, "sleutel.pem"), "-out", os.path.join(map_, "cert.pem")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log = open(os.path.join(map_, "log.txt"), "w")
    subprocess.Popen([sys.executable, __file__, "dien-alleen" if alleen else "dien", map_], stdin=subprocess.DEVNULL,
                     stdout=log, stderr=log, start_new_session=True)
    for _ in range(200):
        if os.path.exists(os.path.join(map_, "poort")):
            return 0
        time.sleep(0.05)
    return 1


def stop(map_):
    try:
        with open(os.path.join(map_, "pid")) as f:
            os.kill(int(f.read()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    for naam in ("poort", "pid"):
        try:
            os.remove(os.path.join(map_, naam))
        except FileNotFoundError:
            pass
    return 0


if __name__ == "__main__":
    opdracht, map_ = sys.argv[1], sys.argv[2]
    if opdracht in ("dien", "dien-alleen"):
        dien(map_, opdracht == "dien-alleen")
    elif opdracht in ("start", "start-alleen"):
        sys.exit(start(map_, opdracht == "start-alleen"))
    else:
        sys.exit(stop(map_))
