#!/usr/bin/env python3
"""A throw-away HTTPS server for the tests of the HTTP client.

  https_nep.py start MAP   makes a self-signed certificate in MAP, starts the
                           server in the background and waits until it listens
  https_nep.py stop MAP    ends the server that start began (by its pid)

The server listens on port 0 of ::1 and 127.0.0.1 (or 127.0.0.1 alone when the
machine has no IPv6) and writes its port to MAP/poort and "1" or "0" to
MAP/ipv6. It ends by itself after ten minutes.
"""
import http.server
import os
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time


class Afhandeling(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def stuur(self, status, lichaam=b"", kop=None):
        self.send_response(status)
        self.send_header("Content-Length", str(len(lichaam)))
        self.send_header("Connection", "close")
        for naam, waarde in (kop or {}).items():
            self.send_header(naam, waarde)
        self.end_headers()
        self.wfile.write(lichaam)

    def do_GET(self):
        poort = self.server.server_address[1]
        if self.path.startswith("/naar-http/"):
            # /naar-http/{port}: a step down to plain HTTP
            self.stuur(302, b"", {"Location": "http://127.0.0.1:%s/geheim" % self.path.split("/")[2]})
        elif self.path == "/naar-ipv6":
            self.stuur(302, b"", {"Location": "https://[::1]:%d/" % poort})
        else:
            self.stuur(200, b"veilig " + self.path.encode())


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def dien(map_):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(map_, "cert.pem"), os.path.join(map_, "sleutel.pem"))
    ipv6 = True
    try:
        Server.address_family = socket.AF_INET6

        class DubbelServer(Server):
            def server_bind(self):
                self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
                super().server_bind()

        server = DubbelServer(("::", 0), Afhandeling)
    except OSError:
        ipv6 = False
        Server.address_family = socket.AF_INET
        server = Server(("127.0.0.1", 0), Afhandeling)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(os.path.join(map_, "ipv6"), "w") as f:
        f.write("1" if ipv6 else "0")
    with open(os.path.join(map_, "pid"), "w") as f:
        f.write(str(os.getpid()))
    with open(os.path.join(map_, "poort.nieuw"), "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(os.path.join(map_, "poort.nieuw"), os.path.join(map_, "poort"))
    threading.Timer(600, lambda: os._exit(0)).start()
    server.serve_forever()


def start(map_):
    os.makedirs(map_, exist_ok=True)
    for naam in ("poort", "pid", "ipv6"):
        try:
            os.remove(os.path.join(map_, naam))
        except FileNotFoundError:
            pass
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=nep.quorvel.test",
                    "-keyout", os.path.join(map_, "sleutel.pem"), "-out", os.path.join(map_, "cert.pem")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.Popen([sys.executable, __file__, "dien", map_], stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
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
    if opdracht == "dien":
        dien(map_)
    else:
        sys.exit(start(map_) if opdracht == "start" else stop(map_))
