#!/usr/bin/env python3
"""Makes the pictures of the code-reading benchmark: codes made by zint and
qrencode, put on a page and photographed badly with ImageMagick (small
modules, rotation, perspective, blur, noise, low contrast, uneven light,
JPEG artefacts), one to three codes a picture, with a truth file.

Usage: bench/codes_maak_bench.py MAP [AANTAL] [ZAAD] [--soort SOORT]

With --soort (Codabar, Code 93, PDF417, Micro QR, Aztec, rMQR, GS1 DataBar, MaxiCode, or any kind
of the mix) every picture holds codes of that one kind, the first quarter of
them clean (straight, sharp, no noise), the rest photographed badly; with
--soort geen the pictures hold text and boxes but no code; without it the
mix of kinds stays as it was. Two more sets: --soort "DataBar gestapeld"
(GS1 DataBar Expanded Stacked of two to four columns with long element
strings) and --soort "PDF417 dicht" (two PDF417 symbols three to eight
modules apart, under each other or side by side, a quarter of them the two
segments of one message).

MAP/waarheid.jsonl gets one line per picture: {"bestand": ..., "codes":
[{"soort": ..., "tekst": ...}]}, with "schoon": true for a clean one and
for a GS1 DataBar its form ("vorm": the zint name, DBAR_TRUNC for truncated). MAP/frame_ean13.png is a 640 x 480 camera
frame with one EAN-13, for the time the camera loop spends on a frame.
"""
import concurrent.futures
import json
import math
import os
import random
import string
import subprocess
import sys
import tempfile


def ean_controle(cijfers):
    s = 0
    for i, c in enumerate(reversed(cijfers)):
        s += int(c) * (3 if i % 2 == 0 else 1)
    return str((10 - s % 10) % 10)


def upce_naar_upca(e):
    d = e[1:7]
    if d[5] in "012":
        a = d[0:2] + d[5] + "0000" + d[2:5]
    elif d[5] == "3":
        a = d[0:3] + "00000" + d[3:5]
    elif d[5] == "4":
        a = d[0:4] + "00000" + d[4]
    else:
        a = d[0:5] + "0000" + d[5]
    return e[0] + a


def willekeurige_tekst(r, lengte, tekens):
    t = "".join(r.choice(tekens) for _ in range(lengte))
    return t.strip() or "X"


QR_TEKSTEN = [
    lambda r: "https://www.voorbeeld.nl/" + willekeurige_tekst(r, r.randint(3, 30), string.ascii_lowercase + "/-_"),
    lambda r: "BCD\n002\n1\nSCT\nRABONL2U\nGemeente Utrecht\nNL44RABO0123456789\nEUR%d.%02d\n\n\nAanslag %d"
    % (r.randint(1, 999), r.randint(0, 99), r.randint(1000, 9999)),
    lambda r: "".join(r.choice(string.digits) for _ in range(r.randint(5, 120))),
    lambda r: willekeurige_tekst(r, r.randint(5, 80), string.ascii_uppercase + string.digits + " $%*+-./:"),
    lambda r: willekeurige_tekst(r, r.randint(10, 400), string.ascii_letters + string.digits + " .,;:!?éëüçñ€"),
    lambda r: "WIFI:T:WPA;S:Thuis%d;P:%s;;" % (r.randint(1, 99), willekeurige_tekst(r, 12, string.ascii_letters)),
]


def zint(args, uit):
    subprocess.run(["zint", "--quietzones", "--scale=0.5", "-o", uit] + args, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def maak_maxicode(r, bestand):
    """A parcel label (modes 2 and 3, the carrier message in front of the
    secondary message, also in the transport format) or a text (modes 4 to
    6), as the readers give it."""
    modus = r.choice([2, 2, 3, 4, 4, 5, 6])
    tekens = string.ascii_letters + string.digits + " .,;:-/()@#&!?"
    # (At half scale zint draws the rows of hexagons too close together.)
    args = ["-b", "MAXICODE", "--scale=1", "--mode=%d" % modus, "--esc"]
    if modus in (2, 3):
        if modus == 2:
            postcode = "".join(r.choice(string.digits) for _ in range(r.choice([5, 9])))
        else:
            postcode = willekeurige_tekst(r, r.randint(3, 6), string.ascii_uppercase + string.digits)
        land, klasse = "%03d" % r.randint(1, 999), "%03d" % r.randint(1, 999)
        drager = (postcode if modus == 2 else postcode.ljust(6)) + "\x1d" + land + "\x1d" + klasse + "\x1d"
        if r.random() < 0.5:
            velden = ["1Z%08d" % r.randint(0, 10 ** 8 - 1), "UPSN", willekeurige_tekst(r, 6, string.ascii_uppercase + string.digits),
                      "%03d" % r.randint(1, 366), "%07d" % r.randint(0, 10 ** 7 - 1), "1/1", "", "Y",
                      willekeurige_tekst(r, r.randint(3, 8), string.ascii_uppercase), "UT"]
            jaar = "%02d" % r.randint(20, 30)
            rest = "\x1d".join(velden) + "\x1e\x04"
            tekst = "[)>\x1e01\x1d" + jaar + drager + rest
            invoer = "[)>\x1e01\x1d" + jaar + rest
        else:
            invoer = willekeurige_tekst(r, r.randint(3, 50), tekens)
            tekst = drager + invoer
        args.append("--primary=%s%s%s" % (postcode, land, klasse))
    else:
        invoer = willekeurige_tekst(r, r.randint(3, 60 if modus != 5 else 40), tekens + "\u00e9\u00eb\u00fc\u00e7\u00f1\u00df")
        tekst = invoer
    ontsnapt = invoer.replace("\\", "\\\\").replace("\x1d", "\\G").replace("\x1e", "\\R").replace("\x04", "\\E")
    try:
        zint(args + ["-d", ontsnapt], bestand)
    except subprocess.CalledProcessError:
        # Too long for the symbol: a short text in mode 4.
        tekst = willekeurige_tekst(r, 12, string.ascii_letters)
        zint(["-b", "MAXICODE", "--scale=1", "--mode=4", "-d", tekst], bestand)
    return bestand, "MaxiCode", tekst, True


# Application identifiers of shop and fruit labels: fixed-length ones (no
# separator after them) and variable-length ones.
GS1_VAST = {"3103": 6, "3202": 6, "11": 6, "13": 6, "15": 6, "17": 6}
GS1_VARIABEL = ["10", "21", "3922"]


def gs1_gegevens(r, ai):
    if ai in ("3103", "3202"):
        return "%06d" % r.randint(0, 999999)
    if ai in GS1_VAST:
        return "%02d%02d%02d" % (r.randint(0, 99), r.randint(1, 12), r.randint(1, 28))
    if ai == "3922":
        return str(r.randint(1, 99999))
    return willekeurige_tekst(r, r.randint(1, 12), string.ascii_uppercase + string.digits)


def maak_databar_gestapeld(r, bestand):
    """A GS1 DataBar Expanded Stacked symbol of two to four columns with a
    long element string: a GTIN and two to four more fields."""
    while True:
        g = "".join(r.choice(string.digits) for _ in range(13))
        velden = [("01", g + ean_controle(g))]
        for ai in r.sample(sorted(GS1_VAST) + GS1_VARIABEL, r.randint(2, 4)):
            velden.append((ai, gs1_gegevens(r, ai)))
        invoer = "".join("[%s]%s" % v for v in velden)
        # As read: a separator after each variable-length field but the last.
        tekst = ""
        for k, (ai, d) in enumerate(velden):
            tekst += ai + d + ("\x1d" if ai in GS1_VARIABEL and k + 1 < len(velden) else "")
        try:
            zint(["-b", "DBAR_EXPSTK", "--cols=%d" % r.randint(2, 4), "-d", invoer], bestand)
        except subprocess.CalledProcessError:
            continue  # too long for the symbol
        return bestand, "GS1 DataBar", tekst, True, "DBAR_EXPSTK"


def maak_pdf417_dicht(r, map_, n, bestand):
    """Two PDF417 symbols of three columns close together, under each other
    or side by side, three to eight modules apart; one pair in four the two
    segments of one message, read as that message."""
    teksten = [willekeurige_tekst(r, r.randint(10, 40), string.ascii_letters + string.digits + " .,-/") for _ in range(2)]
    delen = r.random() < 0.25
    plaatjes = []
    for k, t in enumerate(teksten):
        plaatjes.append(os.path.join(map_, "code%d_%d.png" % (n, k)))
        args = ["-b", "PDF417", "--cols=3", "-d", t]
        if delen:
            args.insert(2, "--structapp=%d,2,%d" % (k + 1, 1000 + n))
        subprocess.run(["zint", "--scale=0.5", "-o", plaatjes[-1]] + args, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    gat = r.randint(3, 8)
    onder = r.random() < 0.5
    subprocess.run(["convert", plaatjes[0], plaatjes[1], "-background", "white", "-splice",
                    ("0x%d" if onder else "%dx0") % gat, "-append" if onder else "+append", "-chop",
                    ("0x%d" if onder else "%dx0") % gat, "+repage", "-bordercolor", "white", "-border", "2",
                    "-colorspace", "Gray", bestand], check=True)
    return bestand, "PDF417", ["".join(teksten)] if delen else teksten, False


def maak_code(r, map_, n, soort=None):
    """A code at one pixel per module: (file, kind, expected text, 2D?)."""
    bestand = os.path.join(map_, "code%d.png" % n)
    if soort is None:
        soort = r.choices(["EAN-13", "EAN-8", "UPC-A", "UPC-E", "Code 128", "GS1-128", "Code 39", "ITF", "QR", "DM"],
                          [8, 4, 4, 3, 7, 3, 5, 4, 16, 12])[0]
    if soort == "Codabar":
        # Start and stop letters as printed.
        t = r.choice("ABCD") + "".join(r.choice(string.digits + "-$:/.+") for _ in range(r.randint(3, 16)))
        t += r.choice("ABCD")
        zint(["-b", "CODABAR", "-d", t], bestand)
        return bestand, soort, t, False
    if soort == "Code 93":
        # Full ASCII: lower case and punctuation go through the shift pairs.
        t = willekeurige_tekst(r, r.randint(3, 20), string.ascii_letters + string.digits + " -.$/+%!:;@")
        zint(["-b", "CODE93", "-d", t], bestand)
        return bestand, soort, t, False
    if soort == "PDF417":
        # A boarding pass, a parcel label, a long number or a text with
        # letters beyond ASCII; one in five compact.
        t = r.choice([
            lambda: "M1%s/%s E%s %s%sKL %04d %03dY%03dA%04d 100" % (
                willekeurige_tekst(r, 6, string.ascii_uppercase), willekeurige_tekst(r, 5, string.ascii_uppercase),
                willekeurige_tekst(r, 6, string.ascii_uppercase + string.digits), r.choice(["AMS", "RTM", "EIN"]),
                r.choice(["JFK", "LHR", "CDG", "BCN"]), r.randint(1, 9999), r.randint(1, 366), r.randint(1, 60),
                r.randint(1, 300)),
            lambda: "".join(r.choice(string.digits) for _ in range(r.randint(10, 120))),
            lambda: willekeurige_tekst(r, r.randint(5, 150), string.ascii_letters + string.digits + " .,;:-/()@#&!?"),
            lambda: willekeurige_tekst(r, r.randint(5, 60), string.ascii_letters + " éëüçñ€ß"),
        ])()
        args = ["-b", "PDF417COMP" if r.random() < 0.2 else "PDF417", "--cols=%d" % r.randint(2, 8), "-d", t]
        if r.random() < 0.5:
            args.append("--secure=%d" % r.randint(2, 5))
        try:
            zint(args, bestand)
        except subprocess.CalledProcessError:
            zint(["-b", "PDF417", "-d", t], bestand)
        return bestand, soort, t, False
    if soort == "Micro QR":
        # Digits, capitals or bytes, at every level the text fits in.
        t = r.choice([
            lambda: "".join(r.choice(string.digits) for _ in range(r.randint(1, 30))),
            lambda: willekeurige_tekst(r, r.randint(1, 18), string.ascii_uppercase + string.digits + " $%*+-./:"),
            lambda: willekeurige_tekst(r, r.randint(1, 12), string.ascii_letters + string.digits + "#&!?"),
        ])()
        try:
            zint(["-b", "MICROQR", "--secure=%d" % r.randint(1, 3), "-d", t], bestand)
        except subprocess.CalledProcessError:
            zint(["-b", "MICROQR", "-d", t], bestand)
        return bestand, soort, t, True
    if soort == "Aztec":
        # A train ticket, a long number, a text or one with letters beyond
        # ASCII (as bytes); compact and full-range symbols at every level
        # of error correction.
        t = r.choice([
            lambda: "NS %04d-%02d-%02d %s > %s %de klas %d,%02d EUR #%s" % (
                r.randint(2024, 2030), r.randint(1, 12), r.randint(1, 28),
                r.choice(["Utrecht Centraal", "Zwolle", "Den Haag HS"]), r.choice(["Amsterdam Centraal", "Breda"]),
                r.randint(1, 2), r.randint(2, 90), r.randint(0, 99), willekeurige_tekst(r, 6, string.ascii_uppercase + string.digits)),
            lambda: "".join(r.choice(string.digits) for _ in range(r.randint(5, 200))),
            lambda: willekeurige_tekst(r, r.randint(3, 300), string.ascii_letters + string.digits + " .,;:-/()@#&!?"),
            lambda: willekeurige_tekst(r, r.randint(3, 60), string.ascii_letters + " éëüçñß"),
        ])()
        zint(["-b", "AZTEC", "--secure=%d" % r.randint(1, 4), "-d", t], bestand)
        return bestand, soort, t, True
    if soort == "rMQR":
        # A part or lot number, digits, capitals or bytes, in a size drawn
        # from all 32 (the smallest that holds the text when the drawn one
        # does not), at level M or H.
        t = r.choice([
            lambda: "%s-%04d/%s" % (willekeurige_tekst(r, 3, string.ascii_uppercase), r.randint(0, 9999),
                                    "".join(r.choice(string.digits) for _ in range(r.randint(2, 8)))),
            lambda: "".join(r.choice(string.digits) for _ in range(r.randint(1, 60))),
            lambda: willekeurige_tekst(r, r.randint(1, 40), string.ascii_uppercase + string.digits + " $%*+-./:"),
            lambda: willekeurige_tekst(r, r.randint(1, 30), string.ascii_letters + string.digits + "#&!?;"),
        ])()
        niveau = "--secure=%d" % r.choice([2, 4])
        try:
            zint(["-b", "RMQR", niveau, "--vers=%d" % r.randint(1, 32), "-d", t], bestand)
        except subprocess.CalledProcessError:
            zint(["-b", "RMQR", niveau, "-d", t], bestand)
        return bestand, soort, t, True
    if soort == "GS1 DataBar":
        # Loose fruit and shop labels: omnidirectional (also truncated and
        # stacked) and limited with a GTIN, expanded (also stacked) with
        # weights, prices, dates and lots. The form goes into the truth file.
        gtin = "".join(r.choice(string.digits) for _ in range(13))
        vorm = r.choice(["DBAR_OMN", "DBAR_TRUNC", "DBAR_OMNSTK", "DBAR_STK", "DBAR_LTD", "DBAR_EXP", "DBAR_EXPSTK"])
        if vorm == "DBAR_LTD":
            gtin = str(r.randint(0, 1)) + gtin[1:]
        if vorm in ("DBAR_OMN", "DBAR_TRUNC", "DBAR_OMNSTK", "DBAR_STK", "DBAR_LTD"):
            # Truncated: the omnidirectional row 13 modules high.
            args = ["-b", "DBAR_OMN", "--height=13"] if vorm == "DBAR_TRUNC" else ["-b", vorm]
            zint(args + ["-d", gtin], bestand)
            return bestand, soort, "01" + gtin + ean_controle(gtin), vorm in ("DBAR_OMNSTK", "DBAR_STK"), vorm
        g = "9" + gtin[1:]
        g += ean_controle(g)
        invoer = r.choice([
            lambda: "[01]%s[3103]%06d" % (g, r.randint(0, 32767)),
            lambda: "[01]%s[3922]%d" % (g, r.randint(1, 9999)),
            lambda: "[01]%s[3102]%06d[15]%02d%02d%02d" % (g, r.randint(0, 99999), r.randint(24, 30), r.randint(1, 12),
                                                          r.randint(1, 28)),
            lambda: "[01]%s[10]%s" % (g, willekeurige_tekst(r, r.randint(2, 10), string.ascii_uppercase + string.digits)),
        ])()
        # The element string as read: AIs and their data without brackets
        # (a variable-length field here is always the last, so no GS).
        tekst = invoer.replace("[", "").replace("]", "")
        args = ["-b", vorm, "-d", invoer]
        if vorm == "DBAR_EXPSTK":
            args.insert(2, "--cols=%d" % r.randint(1, 3))
        zint(args, bestand)
        return bestand, soort, tekst, vorm == "DBAR_EXPSTK", vorm
    if soort == "DataBar gestapeld":
        return maak_databar_gestapeld(r, bestand)
    if soort == "PDF417 dicht":
        return maak_pdf417_dicht(r, map_, n, bestand)
    if soort == "MaxiCode":
        return maak_maxicode(r, bestand)
    if soort == "EAN-13":
        d = str(r.randint(1, 9)) + "".join(r.choice(string.digits) for _ in range(11))
        zint(["-b", "EANX", "-d", d], bestand)
        return bestand, soort, d + ean_controle(d), False
    if soort == "EAN-8":
        d = "".join(r.choice(string.digits) for _ in range(7))
        zint(["-b", "EANX", "-d", d], bestand)
        return bestand, soort, d + ean_controle(d), False
    if soort == "UPC-A":
        d = "".join(r.choice(string.digits) for _ in range(11))
        zint(["-b", "UPCA", "-d", d], bestand)
        return bestand, soort, d + ean_controle(d), False
    if soort == "UPC-E":
        while True:
            d = "0" + "".join(r.choice(string.digits) for _ in range(6))
            try:
                zint(["-b", "UPCE", "-d", d], bestand)
                break
            except subprocess.CalledProcessError:
                continue
        return bestand, soort, d + ean_controle(upce_naar_upca(d)), False
    if soort == "Code 128":
        t = willekeurige_tekst(r, r.randint(4, 24), string.ascii_letters + string.digits + " -./:")
        zint(["-b", "CODE128", "-d", t], bestand)
        return bestand, soort, t, False
    if soort == "GS1-128":
        gtin = "0" + "".join(r.choice(string.digits) for _ in range(12))
        gtin += ean_controle(gtin)
        partij = willekeurige_tekst(r, r.randint(3, 10), string.ascii_uppercase + string.digits)
        datum = "%02d%02d%02d" % (r.randint(24, 30), r.randint(1, 12), r.randint(1, 28))
        zint(["-b", "GS1_128", "-d", "[01]%s[10]%s[17]%s" % (gtin, partij, datum)], bestand)
        return bestand, soort, "01%s10%s\x1d17%s" % (gtin, partij, datum), False
    if soort == "Code 39":
        t = willekeurige_tekst(r, r.randint(3, 12), string.ascii_uppercase + string.digits + "-.")
        zint(["-b", "CODE39", "-d", t], bestand)
        return bestand, soort, t, False
    if soort == "ITF":
        t = "".join(r.choice(string.digits) for _ in range(2 * r.randint(3, 7)))
        zint(["-b", "C25INTER", "-d", t], bestand)
        return bestand, soort, t, False
    if soort == "QR":
        t = r.choice(QR_TEKSTEN)(r)
        subprocess.run(["qrencode", "-l", r.choice("LMQH"), "-s", "1", "-m", "4", "-o", bestand, "--", t], check=True)
        return bestand, soort, t, True
    t = willekeurige_tekst(r, r.randint(3, 120), string.ascii_letters + string.digits + " .,-/")
    args = ["-b", "DATAMATRIX", "-d", t]
    if len(t) < 30 and r.random() < 0.3:
        args.append("--vers=%d" % r.choice([27, 28, 29, 30]))
    else:
        args.append("--square")
    try:
        zint(args, bestand)
    except subprocess.CalledProcessError:
        zint(["-b", "DATAMATRIX", "--square", "-d", t], bestand)
    return bestand, "Data Matrix", t, True


def grootte(bestand):
    uit = subprocess.run(["identify", "-format", "%w %h", bestand], check=True, capture_output=True, text=True)
    w, h = uit.stdout.split()
    return int(w), int(h)


def hoeken(r, w, h, module, hoek, scheef, midden):
    """The corners of a w x h code scaled, turned, tilted and centred."""
    c, s = math.cos(math.radians(hoek)), math.sin(math.radians(hoek))
    uit = []
    for x, y in [(0, 0), (w, 0), (w, h), (0, h)]:
        x, y = (x - w / 2) * module, (y - h / 2) * module
        if scheef:
            x += r.uniform(-scheef, scheef) * w * module
            y += r.uniform(-scheef, scheef) * h * module
        uit.append((midden[0] + c * x - s * y, midden[1] + s * x + c * y))
    return uit


def maak_foto(r, tijdelijk, uit, nummer, soort=None, schoon=False):
    breedte, hoogte = r.choice([(800, 600), (1024, 768), (1280, 960)])
    aantal = r.choices([1, 2, 3], [65, 25, 10])[0]
    if schoon:
        aantal = 1
    cellen = [(i, 0) for i in range(aantal)] if breedte >= hoogte else [(0, i) for i in range(aantal)]
    cw, ch = breedte / max(1, aantal), hoogte
    # ImageMagick's noise from a seed of its own per picture, so that the
    # same seed makes the same pictures again.
    opdracht = ["convert", "-seed", str(nummer + 1), "-size", "%dx%d" % (breedte, hoogte), "xc:white"]
    codes = []
    kleinste = 99.0
    if soort == "geen":
        # No code: lines of text, ruled lines and boxes, as on a letter or
        # a package photographed, for the time a search that finds nothing
        # takes.
        cellen = []
        kleinste = r.uniform(1.4, 3.0)
        opdracht += ["-font", "DejaVu-Sans"]
        for _ in range(r.randint(4, 14)):
            opdracht += ["-pointsize", str(r.randint(10, 40)), "-annotate",
                         "%+d%+d" % (r.randint(0, breedte - 50), r.randint(20, hoogte)),
                         willekeurige_tekst(r, r.randint(5, 40), string.ascii_letters + string.digits + " .,-")]
        for _ in range(r.randint(0, 6)):
            x, y = r.randint(0, breedte - 20), r.randint(0, hoogte - 20)
            opdracht += ["-fill", "none", "-stroke", "black", "-strokewidth", str(r.randint(1, 3)), "-draw",
                         "rectangle %d,%d %d,%d" % (x, y, x + r.randint(10, 300), y + r.randint(2, 200)),
                         "-stroke", "none", "-fill", "black"]
    for k, (cx, _) in enumerate(cellen):
        # (A DataBar also gives its form.)
        bestand, code_soort, tekst, twee_d, *vorm = maak_code(r, tijdelijk, nummer * 10 + k, soort)
        w, h = grootte(bestand)
        hoek = r.uniform(0, 360) if twee_d else r.choice([0, 90, 180, 270]) + r.uniform(-12, 12)
        scheef = r.uniform(0.02, 0.1) if r.random() < 0.35 else 0
        module = r.uniform(1.4, 5.0)
        kleinste_module = 1.4
        if code_soort == "MaxiCode":
            # zint draws MaxiCode at about ten pixels a module: 2.5 to 6.
            module, kleinste_module = r.uniform(0.25, 0.6), 0.25
        if schoon:
            hoek, scheef, module = 0, 0, 3.0 if code_soort != "MaxiCode" else 0.4
        midden = (cw * (cx + 0.5), ch / 2)
        for _ in range(40):
            pts = hoeken(r, w, h, module, hoek, scheef, midden)
            xs, ys = [p[0] for p in pts], [p[1] for p in pts]
            if max(xs) - min(xs) < cw - 10 and max(ys) - min(ys) < ch - 10:
                break
            module *= 0.9
        if module < kleinste_module:
            continue
        kleinste = min(kleinste, module * (10 if code_soort == "MaxiCode" else 1))
        paren = " ".join("%d,%d %.2f,%.2f" % (x, y, p[0], p[1])
                         for (x, y), p in zip([(0, 0), (w, 0), (w, h), (0, h)], pts))
        opdracht += ["(", bestand, "-alpha", "set", "-virtual-pixel", "transparent",
                     "-define", "distort:viewport=%dx%d+0+0" % (breedte, hoogte),
                     "-distort", "Perspective", paren, ")", "-composite"]
        # (Codes close together come as one picture with their texts.)
        for t in tekst if isinstance(tekst, list) else [tekst]:
            codes.append({"soort": code_soort, "tekst": t, **({"vorm": vorm[0]} if vorm else {})})
    if not codes and soort != "geen":
        return None, None
    if schoon:
        opdracht += ["-colorspace", "Gray", os.path.join(uit, "foto%04d.png" % nummer)]
        return opdracht, {"bestand": "foto%04d.png" % nummer, "codes": codes, "schoon": True}
    if r.random() < 0.7:
        opdracht += ["-blur", "0x%.2f" % (kleinste * r.uniform(0.1, 0.45))]
    if r.random() < 0.25:
        opdracht += ["+level", "%d%%,%d%%" % (r.randint(20, 40), r.randint(65, 90))]
    if r.random() < 0.25:
        opdracht += ["(", "-size", "%dx%d" % (breedte, hoogte), "gradient:white-gray%d" % r.randint(35, 70),
                     "-rotate", str(r.choice([0, 90, 180, 270])), "-resize", "%dx%d!" % (breedte, hoogte), ")",
                     "-compose", "Multiply", "-composite", "-compose", "Over"]
    if r.random() < 0.4:
        opdracht += ["-attenuate", "%.2f" % r.uniform(0.2, 0.8), "+noise", "Gaussian"]
    opdracht += ["-colorspace", "Gray"]
    jpeg = r.random() < 0.35
    naam = "foto%04d.%s" % (nummer, "jpg" if jpeg else "png")
    if jpeg:
        opdracht += ["-quality", str(r.randint(25, 75))]
    return opdracht + [os.path.join(uit, naam)], {"bestand": naam, "codes": codes}


def main():
    args = sys.argv[1:]
    soort = None
    if "--soort" in args:
        i = args.index("--soort")
        soort = args[i + 1]
        del args[i:i + 2]
    uit = args[0]
    aantal = int(args[1]) if len(args) > 1 else 300
    zaad = int(args[2]) if len(args) > 2 else 20261213
    os.makedirs(uit, exist_ok=True)
    r = random.Random(zaad)
    with tempfile.TemporaryDirectory() as tijdelijk, open(os.path.join(uit, "waarheid.jsonl"), "w") as waarheid:
        # The pictures are drawn in order from the seed; ImageMagick renders
        # them side by side.
        opdrachten = []
        for n in range(aantal):
            schoon = soort not in (None, "geen") and n < aantal // 4
            opdracht, regel = maak_foto(r, tijdelijk, uit, n, soort, schoon)
            if regel:
                opdrachten.append(opdracht)
                waarheid.write(json.dumps(regel, ensure_ascii=False) + "\n")
        with concurrent.futures.ThreadPoolExecutor(max(1, (os.cpu_count() or 2) // 2)) as pool:
            list(pool.map(lambda o: subprocess.run(o, check=True), opdrachten))
        # A camera frame: one EAN-13 at 2.5 pixels a module, slightly turned.
        d = "871039850040"
        zint(["-b", "EANX", "-d", d], os.path.join(tijdelijk, "frame.png"))
        w, h = grootte(os.path.join(tijdelijk, "frame.png"))
        pts = hoeken(r, w, h, 2.5, 4, 0, (320, 240))
        paren = " ".join("%d,%d %.2f,%.2f" % (x, y, p[0], p[1])
                         for (x, y), p in zip([(0, 0), (w, 0), (w, h), (0, h)], pts))
        subprocess.run(["convert", "-size", "640x480", "xc:gray85", "(", os.path.join(tijdelijk, "frame.png"),
                        "-alpha", "set", "-virtual-pixel", "transparent", "-define", "distort:viewport=640x480+0+0",
                        "-distort", "Perspective", paren, ")", "-composite", "-blur", "0x0.8",
                        "-attenuate", "0.4", "+noise", "Gaussian", "-colorspace", "Gray",
                        os.path.join(uit, "frame_ean13.png")], check=True)


if __name__ == "__main__":
    main()
