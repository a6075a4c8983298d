#!/usr/bin/env python3
"""A stand-in eSCL scanner for the tests of scanning and the scanner search, on loopback.

  escl_nep.py start MAP   makes a throw-away certificate in MAP, starts the
                          scanner in the background and waits until it listens
  escl_nep.py stop MAP    ends the scanner that start began (by its pid)
  escl_nep.py start-alleen MAP   only the scanner on 127.0.0.1 (for avahi)

(start and stop as every stand-in's: tests/hulp/nepdienst.py)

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

On 127.0.0.1:PORT it is a whole scanner (ScannerStatus, POST ScanJobs,
NextDocument, DELETE), drawing JPEG pages in the resolution and colour mode
asked for; a glass job has one page, a feeder job PAGINAS (3) and then 404.
Its ScannerStatus speaks of the last job made with the same base path: the
feeder loaded while that job has sheets left, empty once they are all fetched.
A path "/nep/KEY=VALUE,.../eSCL" as the base asks for a misbehaving one (the
comma may be written "%2C", as sane-airscan's configuration needs it):

  paginas=N      the feeder holds N sheets
  bezig=K        every document is first answered 503, K times
  post=S         the job request is answered S (200, 500 ...) without a job
  locatie=L      the job's Location: absoluut (default, with a trailing "/"),
                 pad ("/..."), relatief ("ScanJobs/7"), geen (none),
                 anderepoort (absolute, on a second port of the scanner),
                 anderehost (absolute, on 127.0.0.2 with the scanner's port)
  kapot=N        document N is no JPEG
  reus=N         document N is a JPEG that claims 65000 x 65000 pixels (the most a JPEG can)
  afgebroken=N   document N is cut off halfway and the connection closed
  eindeloos=N    document N never ends
  druppel=N      document N comes one byte every 50 ms (and never in full)
  reuseindeloos=N  document N claims 65000 x 65000 pixels and never ends
  capsdruppel=1  the capabilities come one byte every 50 ms
  pdf=N          document N is a PDF of two pages, each the page's JPEG as its
                 only picture (as scanners make them)
  pdfkapot=N     document N begins as a PDF and is none
  kleur=1        the pages are drawn in colour whatever mode was asked (benchmarks)
  dpi=D          the capabilities offer only D dpi, and a job in another resolution is answered 409
  stop=N:S:A     the feeder stops at document N: that fetch and every later one is answered S
                 (404, 500 ...) while sheets are left, and the status's AdfState is A (ScannerAdfJam ...)
  groot=M        every page is a JPEG of M MB (its picture padded with comment segments)
  status=S       ScannerStatus is answered S without a document

The second port is written to MAP/poort2. Every job request is logged to
MAP/opdrachten.txt (its path and settings document), every fetch to
MAP/verzoeken.txt (its path and the document number), every DELETE to MAP/wissingen.txt
(its path and status). The scanner lives until stop, or until
the ctest that started it ends.
"""
import http.server
import os
import re
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hulp"))
import nepdienst  # noqa: E402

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
      <scan:SupportedResolutions><scan:DiscreteResolutions>
        <scan:DiscreteResolution><scan:XResolution>75</scan:XResolution><scan:YResolution>75</scan:YResolution></scan:DiscreteResolution>
        <scan:DiscreteResolution><scan:XResolution>150</scan:XResolution><scan:YResolution>150</scan:YResolution></scan:DiscreteResolution>
        <scan:DiscreteResolution><scan:XResolution>300</scan:XResolution><scan:YResolution>300</scan:YResolution></scan:DiscreteResolution>
        <scan:DiscreteResolution><scan:XResolution>600</scan:XResolution><scan:YResolution>600</scan:YResolution></scan:DiscreteResolution>
      </scan:DiscreteResolutions></scan:SupportedResolutions>
    </scan:SettingProfile></scan:SettingProfiles>
  </scan:PlatenInputCaps></scan:Platen>
  <scan:Adf><scan:AdfSimplexInputCaps>
    <scan:MinWidth>16</scan:MinWidth><scan:MaxWidth>2550</scan:MaxWidth>
    <scan:MinHeight>16</scan:MinHeight><scan:MaxHeight>3508</scan:MaxHeight>
    <scan:SettingProfiles><scan:SettingProfile>
      <scan:ColorModes><scan:ColorMode>Grayscale8</scan:ColorMode></scan:ColorModes>
      <scan:DocumentFormats><pwg:DocumentFormat>image/jpeg</pwg:DocumentFormat></scan:DocumentFormats>
      <scan:SupportedResolutions><scan:DiscreteResolutions>
        <scan:DiscreteResolution><scan:XResolution>75</scan:XResolution><scan:YResolution>75</scan:YResolution></scan:DiscreteResolution>
        <scan:DiscreteResolution><scan:XResolution>150</scan:XResolution><scan:YResolution>150</scan:YResolution></scan:DiscreteResolution>
        <scan:DiscreteResolution><scan:XResolution>300</scan:XResolution><scan:YResolution>300</scan:YResolution></scan:DiscreteResolution>
        <scan:DiscreteResolution><scan:XResolution>600</scan:XResolution><scan:YResolution>600</scan:YResolution></scan:DiscreteResolution>
      </scan:DiscreteResolutions></scan:SupportedResolutions>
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


STATUS = """<?xml version="1.0" encoding="UTF-8"?>
<scan:ScannerStatus xmlns:scan="http://schemas.hp.com/imaging/escl/2011/05/03"
    xmlns:pwg="http://www.pwg.org/schemas/2010/12/sm">
  <pwg:Version>2.63</pwg:Version>
  <pwg:State>Idle</pwg:State>
  <scan:AdfState>%s</scan:AdfState>
</scan:ScannerStatus>
"""

MAP = None
SLOT = threading.Lock()
OPDRACHTEN = {}      # job number -> job
LAATSTE = {}         # base path -> its last job (kept after DELETE, for the status)
PAGINACACHE = {}     # (dpi, colour, page, size) -> JPEG bytes
VOLGNUMMER = [0]
TWEEDE_POORT = [0]
BESTANDEN = ("poort2", "opdrachten.txt", "verzoeken.txt", "wissingen.txt")  # removed by start and stop


def pagina_jpeg(dpi, kleur, n, maat):
    """Page n in this resolution and colour mode: a sheet of the asked size (in
    three-hundredths of an inch) with a few lines."""
    sleutel = (dpi, kleur, n, maat)
    with SLOT:
        if sleutel in PAGINACACHE:
            return PAGINACACHE[sleutel]
    breedte, hoogte = round(maat[0] * dpi / 300), round(maat[1] * dpi / 300)
    marge = round(200 * dpi / 300)
    regels = ["Pagina %d van de nepscanner" % (n + 1), "Beste lezer, dit is een brief.",
              "Met vriendelijke groet, Quorvel"]
    opdracht = ["convert", "-size", "%dx%d" % (breedte, hoogte), "xc:white", "-units", "PixelsPerInch",
                "-density", str(dpi), "-font", "DejaVu-Sans", "-pointsize", "20", "-fill", "black"]
    for i, regel in enumerate(regels):
        opdracht += ["-annotate", "+%d+%d" % (marge, marge + round((i + 1) * 120 * dpi / 300)), regel]
    if kleur == "RGB24":
        opdracht += ["-fill", "red", "-draw", "rectangle %d,%d %d,%d" % (marge, hoogte - 2 * marge, 2 * marge,
                                                                          hoogte - marge), "-type", "TrueColor"]
    else:
        opdracht += ["-colorspace", "Gray"]
    opdracht += ["-quality", "80", "jpg:-"]
    jpeg = subprocess.run(opdracht, check=True, stdout=subprocess.PIPE).stdout
    with SLOT:
        PAGINACACHE[sleutel] = jpeg
    return jpeg


def reus_jpeg():
    """A small JPEG whose frame header claims 65000 x 65000 pixels."""
    jpeg = bytearray(subprocess.run(["convert", "-size", "8x8", "xc:white", "jpg:-"], check=True,
                                    stdout=subprocess.PIPE).stdout)
    for merk in (b"\xff\xc0", b"\xff\xc2"):
        i = jpeg.find(merk)
        if i >= 0:
            jpeg[i + 5:i + 9] = (65000).to_bytes(2, "big") * 2
            return bytes(jpeg)
    raise RuntimeError("geen SOF")


def pdf_van(jpeg, dpi, paginas=2):
    """An image-only PDF: each page is the JPEG drawn over the whole page, at
    the size it has at this resolution."""
    i = jpeg.find(b"\xff\xc0")
    if i < 0:
        i = jpeg.find(b"\xff\xc2")
    hoogte, breedte, kanalen = int.from_bytes(jpeg[i + 5:i + 7], "big"), int.from_bytes(jpeg[i + 7:i + 9], "big"), jpeg[i + 9]
    b, h = "%.4f" % (breedte * 72 / dpi), "%.4f" % (hoogte * 72 / dpi)
    objecten = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    kinderen = []
    for _ in range(paginas):
        n = len(objecten) + 1
        kinderen.append("%d 0 R" % n)
        inhoud = ("q %s 0 0 %s 0 0 cm /Im0 Do Q" % (b, h)).encode()
        objecten.append(("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %s %s] /Resources << /XObject << /Im0 %d 0 R >> >>"
                         " /Contents %d 0 R >>" % (b, h, n + 1, n + 2)).encode())
        objecten.append(("<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /%s /BitsPerComponent 8"
                         " /Filter /DCTDecode /Length %d >>\nstream\n" % (breedte, hoogte,
                                                                     "DeviceGray" if kanalen == 1 else "DeviceRGB",
                                                                     len(jpeg))).encode() + jpeg + b"\nendstream")
        objecten.append(b"<< /Length %d >>\nstream\n" % len(inhoud) + inhoud + b"\nendstream")
    objecten[1] = ("<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kinderen), paginas)).encode()
    uit = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    plekken = []
    for n, o in enumerate(objecten, 1):
        plekken.append(len(uit))
        uit += b"%d 0 obj\n" % n + o + b"\nendobj\n"
    xref = len(uit)
    uit += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objecten) + 1)
    for p in plekken:
        uit += b"%010d 00000 n \n" % p
    uit += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objecten) + 1, xref)
    return bytes(uit)


def met_commentaar(jpeg, megabytes):
    """The JPEG grown to the size asked with comment segments after its start marker."""
    doel = megabytes * 1024 * 1024
    segment = b"\xff\xfe\xff\xff" + b"q" * 65533
    aantal, rest = divmod(max(0, doel - len(jpeg)), len(segment))
    staart = b"\xff\xfe" + (rest - 2).to_bytes(2, "big") + b"q" * (rest - 4) if rest >= 4 else b""
    return jpeg[:2] + segment * aantal + staart + jpeg[2:]


def stop_van(vlaggen):
    """(document, status, AdfState) of the flag stop=N:S:A, or None."""
    if "stop" not in vlaggen:
        return None
    delen = vlaggen["stop"].split(":")
    return int(delen[0]), int(delen[1]) if len(delen) > 1 else 404, delen[2] if len(delen) > 2 else "ScannerAdfJam"


def adf_toestand(opdracht):
    """What the feeder holds for the last job of a base path."""
    if opdracht is None or not opdracht["invoer"]:
        return "ScannerAdfLoaded"
    if opdracht["volgende"] >= getal(opdracht["vlaggen"], "paginas", 3):
        return "ScannerAdfEmpty"
    stop = stop_van(opdracht["vlaggen"])
    if stop and opdracht["volgende"] >= stop[0]:
        return stop[2]
    return "ScannerAdfLoaded"


def schrijf_log(naam, regel):
    if MAP:
        with SLOT, open(os.path.join(MAP, naam), "a") as f:
            f.write(regel + "\n")


def gedrag_van(pad):
    """The base path before "/eSCL" and the misbehaviour its "/nep/..." asks for."""
    m = re.match(r"^(/nep/([^/]*))?/eSCL(/.*)?$", pad)
    if not m:
        return None, {}, ""
    vlaggen = {}
    for deel in urllib.parse.unquote(m.group(2) or "").split(","):
        if "=" in deel:
            k, v = deel.split("=", 1)
            vlaggen[k] = v
    return (m.group(1) or "") + "/eSCL", vlaggen, m.group(3) or ""


def getal(vlaggen, naam, standaard=-1):
    try:
        return int(vlaggen.get(naam, standaard))
    except ValueError:
        return standaard


def waarde(xml, element):
    m = re.search(r"<[a-z]+:%s>([^<]*)</" % element, xml)
    return m.group(1) if m else ""


class Afhandeling(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def antwoord(self, status, lichaam=b"", soort="text/xml", kop=()):
        self.send_response(status)
        self.send_header("Content-Type", soort)
        self.send_header("Content-Length", str(len(lichaam)))
        for k, v in kop:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(lichaam)

    def is_scanner(self):
        return self.server.scanner

    def do_POST(self):
        lengte = int(self.headers.get("Content-Length") or 0)
        lichaam = self.rfile.read(lengte).decode("utf-8", "replace")
        basis, vlaggen, rest = gedrag_van(self.path)
        if not self.is_scanner() or basis is None or rest != "/ScanJobs":
            return self.antwoord(404, b"onbekend")
        schrijf_log("opdrachten.txt", self.path + " " + lichaam.replace("\n", "|"))
        if "post" in vlaggen:
            return self.antwoord(getal(vlaggen, "post", 500), b"geen opdracht")
        if "dpi" in vlaggen and waarde(lichaam, "XResolution") != vlaggen["dpi"]:
            return self.antwoord(409, b"resolutie niet ondersteund")
        with SLOT:
            VOLGNUMMER[0] += 1
            nummer = VOLGNUMMER[0]
            OPDRACHTEN[nummer] = {
                "vlaggen": vlaggen,
                "invoer": waarde(lichaam, "InputSource") == "Feeder",
                "dpi": int(waarde(lichaam, "XResolution") or 300),
                "kleur": "RGB24" if "kleur" in vlaggen else waarde(lichaam, "ColorMode") or "Grayscale8",
                "maat": (int(waarde(lichaam, "Width") or 2480), int(waarde(lichaam, "Height") or 3508)),
                "volgende": 0,
                "bezig": 0,
            }
            LAATSTE[basis] = OPDRACHTEN[nummer]
        soort = vlaggen.get("locatie", "absoluut")
        host = "127.0.0.1"
        if soort == "geen":
            return self.antwoord(201)
        plek = {
            "absoluut": "http://%s:%d%s/ScanJobs/%d/" % (host, self.server.server_address[1], basis, nummer),
            "pad": "%s/ScanJobs/%d" % (basis, nummer),
            "relatief": "ScanJobs/%d" % nummer,
            "anderepoort": "http://%s:%d%s/ScanJobs/%d" % (host, TWEEDE_POORT[0], basis, nummer),
            "anderehost": "http://127.0.0.2:%d%s/ScanJobs/%d" % (self.server.server_address[1], basis, nummer),
        }[soort]
        self.antwoord(201, kop=[("Location", plek)])

    def do_DELETE(self):
        m = re.search(r"/ScanJobs/(\d+)/?$", self.path)
        with SLOT:
            bestond = m and OPDRACHTEN.pop(int(m.group(1)), None) is not None
        schrijf_log("wissingen.txt", "%s %d" % (self.path, 200 if bestond else 404))
        self.antwoord(200 if bestond else 404)

    def volgend_document(self, nummer):
        with SLOT:
            opdracht = OPDRACHTEN.get(nummer)
        if opdracht is None:
            return self.antwoord(404, b"geen opdracht")
        vlaggen = opdracht["vlaggen"]
        n = opdracht["volgende"]
        schrijf_log("verzoeken.txt", "%s %d" % (self.path, n))
        if opdracht["bezig"] < getal(vlaggen, "bezig", 0):
            opdracht["bezig"] += 1
            return self.antwoord(503, b"bezig")
        aantal = getal(vlaggen, "paginas", 3) if opdracht["invoer"] else 1
        stop = stop_van(vlaggen)
        if stop and n >= stop[0] and n < aantal:
            return self.antwoord(stop[1], b"de invoer staat stil")
        if n >= aantal:
            return self.antwoord(404, b"geen papier meer")
        opdracht["volgende"] = n + 1
        opdracht["bezig"] = 0
        if getal(vlaggen, "eindeloos") == n:
            return self.eindeloos(b"\xff\xd8", "image/jpeg")
        if getal(vlaggen, "reuseindeloos") == n:
            return self.eindeloos(reus_jpeg()[:-2], "image/jpeg")
        if getal(vlaggen, "druppel") == n:
            return self.druppel(pagina_jpeg(opdracht["dpi"], opdracht["kleur"], n, opdracht["maat"]), "image/jpeg")
        if getal(vlaggen, "kapot") == n:
            return self.antwoord(200, b"\xff\xd8 dit is geen JPEG", "image/jpeg")
        if getal(vlaggen, "pdf") == n:
            return self.antwoord(200, pdf_van(pagina_jpeg(opdracht["dpi"], opdracht["kleur"], n, opdracht["maat"]),
                                              opdracht["dpi"]), "application/pdf")
        if getal(vlaggen, "pdfkapot") == n:
            return self.antwoord(200, b"%PDF-1.7\n dit is geen PDF", "application/pdf")
        if getal(vlaggen, "reus") == n:
            return self.antwoord(200, reus_jpeg(), "image/jpeg")
        jpeg = pagina_jpeg(opdracht["dpi"], opdracht["kleur"], n, opdracht["maat"])
        if "groot" in vlaggen:
            jpeg = met_commentaar(jpeg, getal(vlaggen, "groot"))
        if getal(vlaggen, "afgebroken") == n:
            self.send_response(200)
            self.send_header("Content-Type", "image/jpeg")
            self.send_header("Content-Length", str(len(jpeg)))
            self.end_headers()
            self.wfile.write(jpeg[:len(jpeg) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        self.antwoord(200, jpeg, "image/jpeg")

    def do_GET(self):
        if self.is_scanner():
            basis, vlaggen, rest = gedrag_van(self.path)
            if rest == "/ScannerStatus" and "status" in vlaggen:
                return self.antwoord(getal(vlaggen, "status"), b"geen status")
            if rest == "/ScannerStatus":
                with SLOT:
                    toestand = adf_toestand(LAATSTE.get(basis))
                return self.antwoord(200, (STATUS % toestand).encode())
            if rest == "/ScannerCapabilities" and "capsdruppel" in vlaggen:
                return self.druppel(BEIDE)
            if rest == "/ScannerCapabilities" and "dpi" in vlaggen:
                alleen = re.sub(rb"<scan:DiscreteResolution><scan:XResolution>(\d+)<.*?</scan:DiscreteResolution>",
                                lambda m: m.group(0) if m.group(1) == vlaggen["dpi"].encode() else b"", BEIDE)
                return self.antwoord(200, alleen)
            m = re.match(r"^/ScanJobs/(\d+)/NextDocument$", rest)
            if m:
                return self.volgend_document(int(m.group(1)))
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

    def eindeloos(self, begin, soort="text/xml"):
        self.send_response(200)
        self.send_header("Content-Type", soort)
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

    def druppel(self, lichaam, soort="text/xml"):
        """The whole length announced, then a byte every 50 ms: each wait of the
        client is short, the whole never comes (at most a minute)."""
        self.send_response(200)
        self.send_header("Content-Type", soort)
        self.send_header("Content-Length", str(len(lichaam)))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            for i in range(min(len(lichaam) - 1, 1200)):
                self.wfile.write(lichaam[i:i + 1])
                self.wfile.flush()
                time.sleep(0.05)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass
        self.close_connection = True

    def chunk(self, deel):
        self.wfile.write(b"%x\r\n" % len(deel) + deel + b"\r\n")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, adres, gedrag, context=None, scanner=False):
        super().__init__(adres, Afhandeling)
        self.gedrag = gedrag
        self.scanner = scanner
        if context:
            self.socket = context.wrap_socket(self.socket, server_side=True)


def dien(map_, alleen):
    global MAP
    MAP = map_
    os.environ["MAGICK_THREAD_LIMIT"] = "1"  # one core per drawn page on a shared machine
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(map_, "cert.pem"), os.path.join(map_, "sleutel.pem"))
    servers = [Server(("127.0.0.1", 0), (200, BEIDE), scanner=True), Server(("127.0.0.1", 0), (200, BEIDE), scanner=True)]
    TWEEDE_POORT[0] = servers[1].server_address[1]
    for (adres, poort), gedrag in ({} if alleen else GEDRAG).items():
        servers.append(Server((adres, poort), gedrag, context if poort == 443 else None))
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    nepdienst.luistert(map_, servers[0].server_address[1], poort2=TWEEDE_POORT[0])
    threading.Event().wait()


def start(map_, alleen=False):
    nepdienst.certificaat(map_, "nepscanner.quorvel.test")
    return nepdienst.start(map_, os.path.abspath(__file__), "dien-alleen" if alleen else "dien", BESTANDEN)


def stop(map_):
    return nepdienst.stop(map_, *BESTANDEN)


if __name__ == "__main__":
    opdracht, map_ = sys.argv[1], sys.argv[2]
    if opdracht in ("dien", "dien-alleen"):
        dien(map_, opdracht == "dien-alleen")
    elif opdracht in ("start", "start-alleen"):
        sys.exit(start(map_, opdracht == "start-alleen"))
    else:
        sys.exit(stop(map_))
