#!/usr/bin/env python3
"""A throw-away HTTPS server for the tests of the HTTP client.

  https_nep.py start MAP   makes a self-signed certificate in MAP, starts the
                           server in the background and waits until it listens
  https_nep.py stop MAP    ends the server that start began (by its pid)

The server listens on port 0 of ::1 and 127.0.0.1 (or 127.0.0.1 alone when the
machine has no IPv6) and writes its port to MAP/poort and "1" or "0" to
MAP/ipv6. It lives until stop, or until the ctest that started it ends
(start and stop as every stand-in's: tests/hulp/nepdienst.py).
"""
import http.server
import os
import socket
import ssl
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hulp"))
import nepdienst  # noqa: E402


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
    nepdienst.luistert(map_, server.server_address[1], ipv6="1" if ipv6 else "0")
    server.serve_forever()


def start(map_):
    nepdienst.certificaat(map_, "nep.quorvel.test")
    return nepdienst.start(map_, os.path.abspath(__file__), "dien", ("ipv6",))


if __name__ == "__main__":
    opdracht, map_ = sys.argv[1], sys.argv[2]
    if opdracht == "dien":
        dien(map_)
    else:
        sys.exit(start(map_) if opdracht == "start" else nepdienst.stop(map_, "ipv6"))
