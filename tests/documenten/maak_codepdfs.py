#!/usr/bin/env python3
"""Makes the PDFs of the code search on pages of text: codes drawn as
pictures, codes drawn as paths (zint's EPS), a page of text alone, and pages
with a tinted background, tinted table rows and rules drawn as pictures of
one pixel (as some producers draw them), and pages on a column drawn pages
high, with and without a code.

Also a table drawn as a grid of thin rules and shaded cells, alone and with
a barcode drawn as paths beside it, upright and turned a quarter.

And codes whose marks are drawn with curves or slanted lines (a QR code of
round dots, a MaxiCode of hexagons and rings), clip art of
many small curved pieces of every size, alone and beside a code of dots,
a grid of dots (no code) on three pages, and two codes far apart on one
page.

And pictures too smooth to hold a code (gradients, as slides draw their
bands and backgrounds), alone, with a code drawn into a gradient, and with
a soft-edged, low-contrast code beside them.

And marks drawn as lines of no length, which a stroke's round or square
caps show as dots or squares: a QR code of such dots and of such squares,
and a glyph proof (a grid of thin rules and labelled points, each point a
dot drawn twice, some overlapping in a row, some beside a rule) that holds
no code.

And annotations: a stamp whose appearance shows a QR code as a picture, and
a note whose appearance is a small icon; markups without an appearance of
their own (a note, a square, a highlight) over the text, alone and with a QR
code under the note (written straight as PDF).

And one picture drawn several times on a page, larger and smaller: a
speckled picture with no code, a QR code (its copies far apart), and two
pictures of the same stored bytes told apart by their soft masks only, the
smaller one's mask a QR code (written straight as PDF, as Ghostscript does
not make soft masks from PostScript).

Needs zint, Ghostscript (ps2pdf) and qpdf. Run from anywhere:
    python3 tests/documenten/maak_codepdfs.py [NAME ...]
The PDFs are written to tests/documenten/fixtures/codepdf/ and committed; given
names, only those are made again.
"""
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

ALLEEN = set(sys.argv[1:])

HIER = os.path.dirname(os.path.abspath(__file__))
UIT = os.path.join(HIER, "fixtures", "codepdf")

TEKST = [
    "Geachte heer, mevrouw,",
    "Hierbij ontvangt u de factuur voor de levering van vorige maand.",
    "Wij verzoeken u het bedrag binnen dertig dagen over te maken.",
    "Met vriendelijke groet, de administratie.",
]


def tekstregels(y=780):
    regels = ["/Helvetica findfont 11 scalefont setfont"]
    for t in TEKST:
        regels.append("72 %d moveto (%s) show" % (y, t))
        y -= 16
    # A rule under the letter head, as many letters have.
    regels.append("0.5 setlinewidth 72 %d moveto 523 %d lineto stroke" % (y, y))
    return "\n".join(regels) + "\n"


def dump(symbologie, data):
    """The symbol's modules as rows of 0/1 (1 dark), from zint --dump."""
    uit = subprocess.run(["zint", "-b", str(symbologie), "-d", data, "--dump"], check=True,
                         capture_output=True, text=True).stdout
    rijen = []
    for regel in uit.splitlines():
        if not regel.strip():
            continue
        stukken = regel.split()
        # The last group gives the width in its own bits when not a full byte.
        bits = "".join(bin(int(s, 16))[2:].zfill(4 * len(s)) for s in stukken)
        rijen.append(bits)
    return rijen


def beeld_ps(rijen, x, y, module, hoogte_1d=60):
    """A 1-bit picture of the modules (with a quiet zone of four modules)."""
    breedte = max(len(r) for r in rijen)
    if len(rijen) == 1:
        rijen = rijen * hoogte_1d
        mod_y = 1.0
    else:
        mod_y = module
    stil = 4
    w, h = breedte + 2 * stil, len(rijen) + 2 * stil
    regels_hex = []
    for j in range(h):
        bits = ""
        for i in range(w):
            rij = j - stil
            kol = i - stil
            donker = 0 <= rij < len(rijen) and 0 <= kol < len(rijen[rij]) and rijen[rij][kol] == "1"
            bits += "0" if donker else "1"
        bits += "1" * ((8 - len(bits) % 8) % 8)
        regels_hex.append("".join("%02X" % int(bits[k:k + 8], 2) for k in range(0, len(bits), 8)))
    ps = "gsave %g %g translate %g %g scale\n" % (x, y, w * module, h * mod_y)
    ps += "%d %d 1 [%d 0 0 -%d 0 %d] currentfile /ASCIIHexDecode filter image\n" % (w, h, w, h, h)
    ps += "\n".join(regels_hex) + ">\ngrestore\n"
    return ps


def eps_ps(symbologie, data, x, y, schaal, map_, draai=""):
    """zint's EPS placed at (x, y); draai is PostScript put before the scale."""
    pad = os.path.join(map_, "code.eps")
    subprocess.run(["zint", "-b", str(symbologie), "-d", data, "--filetype=eps", "-o", pad], check=True)
    with open(pad) as f:
        eps = f.read()
    return ("save /showpage {} def %g %g translate %s%g %g scale\n" % (x, y, draai, schaal, schaal) + eps +
            "\nrestore\n")


def achtergrond_ps():
    """A tinted page, six tinted table rows apart from each other, and
    vertical rules drawn as pictures of one pixel."""
    ps = "gsave 0.96 0.96 1 setrgbcolor 0 0 595 842 rectfill\n0.85 0.9 1 setrgbcolor\n"
    for i in range(6):
        ps += "72 %d 451 10 rectfill\n" % (600 - 20 * i)
    ps += "grestore\n"
    for x in (72, 300, 523):
        ps += "gsave %d 480 translate 0.5 130 scale 1 1 1 [1 0 0 -1 0 1] {<00>} image grestore\n" % x
    return ps


def band_ps():
    """A grey column with thin rules across it far apart and a bullet beside
    each. Ghostscript clips the column to the page; rek_band makes it pages
    high afterwards."""
    ps = "gsave 0.94 0.94 0.94 setrgbcolor 40 0 515 842 rectfill\n0.3 setgray\n"
    for i in range(12):
        y = 690 - 50 * i
        ps += "72 %d 451 0.6 rectfill\n" % y
        ps += "newpath 80 %d 1.5 0 360 arc fill\n" % (y - 15)
    ps += "grestore\n"
    return ps


def rek_band(pdf, map_):
    """The column of band_ps drawn pages high, as some producers draw the
    whole document's column as one rectangle: its rectangle in the content
    (Ghostscript writes it at a tenth of a point) is made 9000 points tall."""
    los = os.path.join(map_, "los.pdf")
    subprocess.run(["qpdf", "--qdf", "--object-streams=disable", pdf, los], check=True)
    with open(los, "rb") as f:
        inhoud = f.read()
    oud, nieuw = b"400 0 5150 8420 re", b"400 -40000 5150 90000 re"
    if inhoud.count(oud) != 1:
        raise SystemExit("kolom niet gevonden in " + pdf)
    with open(los, "wb") as f:
        f.write(inhoud.replace(oud, nieuw))
    hersteld = os.path.join(map_, "hersteld.pdf")
    with open(hersteld, "wb") as f:
        subprocess.run(["fix-qdf", los], check=True, stdout=f)
    subprocess.run(["qpdf", "--compress-streams=y", "--object-streams=generate", hersteld, pdf], check=True)


def logo_ps(x=450, y=760):
    """A grey picture with a soft pattern, as a letterhead's logo: no code in
    it, large enough to be written once and drawn on every page, at the same
    place."""
    w, h = 100, 60
    rijen = "\n".join("".join("%02X" % (120 + (i * 3 + j * 2) % 100) for i in range(w)) for j in range(h))
    return ("gsave %d %d translate 80 60 scale\n%d %d 8 [%d 0 0 -%d 0 %d] currentfile /ASCIIHexDecode filter image\n"
            % (x, y, w, h, w, h, h) + rijen + ">\ngrestore\n")


def eps_stippen_ps(symbologie, data, x, y, schaal, map_):
    """zint's EPS of a matrix code drawn with round dots in place of squares,
    each as wide as a module."""
    pad = os.path.join(map_, "code.eps")
    subprocess.run(["zint", "-b", str(symbologie), "--dotty", "--dotsize=1", "-d", data, "--filetype=eps", "-o", pad],
                   check=True)
    with open(pad) as f:
        eps = f.read()
    return "save /showpage {} def %g %g translate %g %g scale\n" % (x, y, schaal, schaal) + eps + "\nrestore\n"


def knipsel_ps(x=100, y=300, stukken=140, zaad=7):
    """Clip art as some drawing programs write it: many small closed curves
    of every size, overlapping, each filled and then stroked as its own
    path."""
    r = random.Random(zaad)
    ps = "gsave 0.4 setlinewidth\n"
    for _ in range(stukken):
        cx, cy = x + r.uniform(0, 180), y + r.uniform(0, 180)
        rx, ry = r.uniform(1, 22), r.uniform(1, 22)
        k = 0.55 * r.uniform(0.7, 1.3)
        vorm = ("%g %g moveto %g %g %g %g %g %g curveto %g %g %g %g %g %g curveto "
                "%g %g %g %g %g %g curveto %g %g %g %g %g %g curveto closepath"
                % (cx + rx, cy,
                   cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry,
                   cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy,
                   cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry,
                   cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy))
        ps += "%.2f setgray newpath %s fill\n0 setgray newpath %s stroke\n" % (r.uniform(0.3, 0.9), vorm, vorm)
    return ps + "grestore\n"


def stippenraster_ps(x=380, y=500, n=10, stap=6, straal=1.5):
    """A decoration of round dots on a square grid: marks on a grid that
    hold no code."""
    ps = "gsave 0.5 setgray\n"
    for i in range(n):
        for j in range(n):
            ps += "newpath %g %g %g 0 360 arc fill\n" % (x + i * stap, y + j * stap, straal)
    return ps + "grestore\n"


def punten_code_ps(symbologie, data, x, y, module, kap):
    """A matrix code whose dark modules are each a line of no length, as
    wide as a module, stroked with round (kap 1) or square (kap 2) caps."""
    rijen = dump(symbologie, data)
    ps = "gsave %g setlinewidth %d setlinecap\n" % (module, kap)
    for r, rij in enumerate(rijen):
        for k, bit in enumerate(rij):
            if bit == "1":
                px, py = x + (k + 0.5) * module, y + (len(rijen) - r - 0.5) * module
                ps += "newpath %g %g moveto %g %g lineto stroke\n" % (px, py, px, py)
    return ps + "grestore\n"


def proef_ps(x=100, y=300):
    """A glyph proof as a font tool prints it: a grid of thin rules, a thick
    round-capped stroke, and labelled points, each a dot (a round-capped line
    of no length) drawn twice, some three in a row overlapping, some on or
    just beside a rule: no code in it."""
    ps = "gsave 0.4 setlinewidth\n"
    for i in range(10):
        ps += "newpath %g %g moveto %g %g lineto stroke\n" % (x + 20 * i, y, x + 20 * i, y + 360)
    for j in (0, 40, 140, 240, 330, 360):
        ps += "newpath %g %g moveto %g %g lineto stroke\n" % (x, y + j, x + 180, y + j)
    ps += "0.7 setgray 30 setlinewidth 1 setlinecap newpath %g %g moveto %g %g %g %g %g %g curveto stroke\n" % (
        x + 40, y + 200, x + 60, y + 300, x + 140, y + 300, x + 150, y + 180)
    ps += "0 setgray 3 setlinewidth\n"
    punten = [(60, 260), (120, 236), (80, 180), (140, 180), (40, 100), (100, 128), (160, 40), (20, 70)]
    for px, py in punten:
        for _ in range(2):
            ps += "newpath %g %g moveto %g %g lineto stroke\n" % (x + px, y + py, x + px, y + py)
    for px, py in ((30, 210), (150, 210), (90, 60)):
        for d in (0, 0.75, 1.5):
            ps += "newpath %g %g moveto %g %g lineto stroke\n" % (x + px, y + py + d, x + px, y + py + d)
    return ps + "grestore\n"


def grijs_ps(waarden, x, y, b, h):
    """An 8-bit grey picture of the given rows of samples (0 black to 255
    white), drawn b x h points at (x, y)."""
    w, n = len(waarden[0]), len(waarden)
    rijen = "\n".join("".join("%02X" % max(0, min(255, int(v))) for v in rij) for rij in waarden)
    return ("gsave %g %g translate %g %g scale\n%d %d 8 [%d 0 0 -%d 0 %d] currentfile /ASCIIHexDecode filter image\n"
            % (x, y, b, h, w, n, w, n, n) + rijen + ">\ngrestore\n")


def verlopen_ps():
    """A band across the page that fades from light to a darker tint, and a
    box that fades from top to bottom: no code can be in either."""
    band = [[250 - 100 * i / 255 for i in range(256)] for _ in range(16)]
    kolom = [[245 - 90 * j / 127] * 16 for j in range(128)]
    return grijs_ps(band, 72, 700, 451, 30) + grijs_ps(kolom, 72, 420, 120, 220)


def code_in_verloop_ps(symbologie, data, x, y, module, per_module=3, contrast=90):
    """A code drawn into a gradient picture: the dark modules the gradient
    darkened by `contrast` levels, four modules of quiet zone."""
    rijen = dump(symbologie, data)
    stil = 4
    w = (max(len(r) for r in rijen) + 2 * stil) * per_module
    h = (len(rijen) + 2 * stil) * per_module
    waarden = []
    for j in range(h):
        rij = []
        for i in range(w):
            grond = 240 - 70 * i / w
            r, k = j // per_module - stil, i // per_module - stil
            donker = 0 <= r < len(rijen) and 0 <= k < len(rijen[r]) and rijen[r][k] == "1"
            rij.append(grond - contrast if donker else grond)
        waarden.append(rij)
    return grijs_ps(waarden, x, y, w / per_module * module, h / per_module * module)


def zachte_code_ps(symbologie, data, x, y, module, per_module=4, donker=95, licht=175):
    """A code of low contrast whose module edges fade over two samples, as
    a scaled-down photograph of one shows it."""
    rijen = dump(symbologie, data)
    stil = 4
    kol = max(len(r) for r in rijen) + 2 * stil
    n = len(rijen) + 2 * stil
    def is_donker(r, k):
        r, k = r - stil, k - stil
        return 0 <= r < len(rijen) and 0 <= k < len(rijen[r]) and rijen[r][k] == "1"
    scherp = [[donker if is_donker(j // per_module, i // per_module) else licht for i in range(kol * per_module)]
              for j in range(n * per_module)]
    # Each sample the mean of itself and its neighbours (a 3 x 3 blur).
    hh, ww = len(scherp), len(scherp[0])
    waarden = [[sum(scherp[min(max(j + a, 0), hh - 1)][min(max(i + c, 0), ww - 1)] for a in (-1, 0, 1) for c in (-1, 0, 1)) / 9
                for i in range(ww)] for j in range(hh)]
    return grijs_ps(waarden, x, y, kol * module, n * module)


def annotatie_ps(soort, rect, breedte, hoogte, inhoud, naam):
    """An annotation of the given kind over rect, its appearance a form of
    breedte x hoogte units drawing `inhoud` (content, no parentheses)."""
    return ("[ /_objdef {%s} /type /stream /OBJ pdfmark\n[ {%s} (%s) /PUT pdfmark\n"
            "[ {%s} << /Type /XObject /Subtype /Form /BBox [0 0 %g %g] >> /PUT pdfmark\n"
            "[ /Subtype /%s /Rect [%g %g %g %g] /Contents (Opmerking) /AP << /N {%s} >> /ANN pdfmark\n"
            % (naam, naam, inhoud, naam, breedte, hoogte, soort, *rect, naam))


def stempel_qr_ps(data, x, y, module):
    """A stamp whose appearance shows a QR code as a 1-bit inline picture
    (quiet zone of four modules)."""
    rijen = dump(58, data)
    stil = 4
    w = max(len(r) for r in rijen) + 2 * stil
    h = len(rijen) + 2 * stil
    hex_rijen = []
    for j in range(h):
        bits = ""
        for i in range(w):
            r, k = j - stil, i - stil
            bits += "0" if 0 <= r < len(rijen) and 0 <= k < len(rijen[r]) and rijen[r][k] == "1" else "1"
        bits += "1" * ((8 - len(bits) % 8) % 8)
        hex_rijen.append("".join("%02X" % int(bits[k:k + 8], 2) for k in range(0, len(bits), 8)))
    inhoud = "q %d 0 0 %d 0 0 cm BI /W %d /H %d /BPC 1 /CS /G /F /AHx ID\n%s>\nEI Q" % (
        w, h, w, h, "\n".join(hex_rijen))
    return annotatie_ps("Stamp", (x, y, x + w * module, y + h * module), w, h, inhoud, "stempel")


def notitie_ps(x, y):
    """A note whose appearance is a small yellow icon with three lines."""
    inhoud = "1 0.9 0.3 rg 0 0 20 20 re f 0 G 1 w 4 14 m 16 14 l 4 10 m 16 10 l 4 6 m 12 6 l S"
    return annotatie_ps("Text", (x, y, x + 20, y + 20), 20, 20, inhoud, "notitie")


def maak_paginas(naam, paginas, map_):
    """A document of several pages of text, each with its own drawing."""
    if ALLEEN and naam not in ALLEEN:
        return
    ps = os.path.join(map_, naam + ".ps")
    with open(ps, "w") as f:
        f.write("%!PS-Adobe-3.0\n<< /PageSize [595 842] >> setpagedevice\n")
        for inhoud in paginas:
            f.write(tekstregels())
            f.write(inhoud)
            f.write("showpage\n")
    subprocess.run(["ps2pdf", "-dCompatibilityLevel=1.4", "-dAutoFilterMonoImages=false",
                    "-dMonoImageFilter=/FlateEncode", "-dDownsampleMonoImages=false",
                    "-dAutoFilterGrayImages=false", "-dGrayImageFilter=/FlateEncode", "-dDownsampleGrayImages=false",
                    ps, os.path.join(UIT, naam + ".pdf")], check=True)


def tabel_ps(x=72, y=600, rijen=10, kolommen=(90, 80, 70)):
    """A table as some producers draw it: each cell's shading a rectangle of
    its own, rows 16 points high stacked without a gap, and the grid's rules
    as thin rectangles, one per cell side."""
    ps = "gsave\n"
    breedte = sum(kolommen)
    for r in range(rijen):
        onder = y - 16 * (r + 1)
        cx = x
        for k, w in enumerate(kolommen):
            grijs = 0.85 if k == 0 else 0.95
            ps += "%g setgray %g %g %g 16 rectfill\n" % (grijs, cx, onder, w)
            ps += "0.2 setgray %g %g %g 0.6 rectfill %g %g 0.6 16.6 rectfill\n" % (cx, onder, w, cx, onder)
            cx += w
        ps += "0.2 setgray %g %g 0.6 16.6 rectfill\n" % (x + breedte, onder)
    ps += "0.2 setgray %g %g %g 0.6 rectfill\n" % (x, y, breedte + 0.6)
    return ps + "grestore\n"


def eps_gedraaid_ps(symbologie, data, x, y, schaal, map_):
    """zint's EPS turned a quarter: the bars run across the page."""
    return eps_ps(symbologie, data, x, y, schaal, map_, draai="90 rotate ")


def spikkels_ps(plekken, w=60, h=45, zaad=3):
    """A grey picture of random speckles (it swings as a code does, yet holds
    none), drawn at each (x, y, breedte) of plekken at the same shape."""
    r = random.Random(zaad)
    rijen = "\n".join("".join("%02X" % r.randrange(256) for _ in range(w)) for _ in range(h))
    ps = ""
    for x, y, b in plekken:
        ps += ("gsave %g %g translate %g %g scale\n%d %d 8 [%d 0 0 -%d 0 %d] currentfile /ASCIIHexDecode filter image\n"
               % (x, y, b, b * h / w, w, h, w, h, h) + rijen + ">\ngrestore\n")
    return ps


def qr_monsters(data, donker, licht):
    """A QR code of data with a quiet zone of four modules, a byte a module:
    its side and its samples, donker for a dark module, licht elsewhere."""
    rijen = dump(58, data)
    stil = 4
    n = len(rijen) + 2 * stil
    qr = bytearray()
    for j in range(n):
        for i in range(n):
            rij, kol = j - stil, i - stil
            is_donker = 0 <= rij < len(rijen) and 0 <= kol < len(rijen[rij]) and rijen[rij][kol] == "1"
            qr.append(donker if is_donker else licht)
    return n, bytes(qr)


def maak_maskers_pdf(naam, data):
    """A page of text with two pictures of the same stored bytes (all black)
    and their own soft masks: a large one of random speckles and, smaller, a
    QR code (opaque where a module is dark)."""
    if ALLEEN and naam not in ALLEEN:
        return
    import zlib
    n, qr = qr_monsters(data, 255, 0)
    r = random.Random(5)
    spikkels = bytes(r.choice((0, 255)) for _ in range(n * n))
    zwart = bytes(n * n)
    tekst = "BT /F1 11 Tf " + " ".join("72 %d Td (%s) Tj 0 0 Td" % (780 - 16 * i, t) if i == 0 else
                                       "0 -16 Td (%s) Tj" % t for i, t in enumerate(TEKST)) + " ET\n"
    inhoud = (tekst + "q 240 0 0 240 72 300 cm /A Do Q\nq 100 0 0 100 380 120 cm /B Do Q\n").encode()

    def stroom(woordenboek, ruw):
        z = zlib.compress(ruw, 9)
        return b"<< " + woordenboek + b" /Filter /FlateDecode /Length %d >>\nstream\n" % len(z) + z + b"\nendstream"

    beeld = b"/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray /BitsPerComponent 8" % (n, n)
    objecten = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        b"/XObject << /A 6 0 R /B 7 0 R >> >> >>",
        stroom(b"", inhoud),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        stroom(beeld + b" /SMask 8 0 R", zwart),
        stroom(beeld + b" /SMask 9 0 R", zwart),
        stroom(beeld, spikkels),
        stroom(beeld, qr),
    ]
    uit = pdf_bytes(objecten, kop=b"%PDF-1.4\n")
    with open(os.path.join(UIT, naam + ".pdf"), "wb") as f:
        f.write(uit)


def maak_markeringen_pdf(naam, data=None):
    """A page of text with a note, a square and a highlight over it, none
    with an appearance of its own; given data, a QR code as a picture under
    the note."""
    if ALLEEN and naam not in ALLEEN:
        return
    import zlib
    tekst = "BT /F1 11 Tf " + " ".join("72 %d Td (%s) Tj 0 0 Td" % (780 - 16 * i, t) if i == 0 else
                                       "0 -16 Td (%s) Tj" % t for i, t in enumerate(TEKST)) + " ET\n"
    inhoud = tekst
    xobject = b""
    extra = []
    if data is not None:
        n, qr = qr_monsters(data, 0, 255)
        z = zlib.compress(qr, 9)
        extra.append(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                     b"/BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n" % (n, n, len(z)) + z +
                     b"\nendstream")
        inhoud += "q 120 0 0 120 380 560 cm /Q Do Q\n"
        xobject = b"/XObject << /Q 9 0 R >> "
    z = zlib.compress(inhoud.encode(), 9)
    objecten = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> " +
        xobject + b">> /Annots [6 0 R 7 0 R 8 0 R] >>",
        b"<< /Filter /FlateDecode /Length %d >>\nstream\n" % len(z) + z + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        b"<< /Type /Annot /Subtype /Text /Rect [72 500 520 800] /Contents (Opmerking) >>",
        b"<< /Type /Annot /Subtype /Square /Rect [60 700 540 800] /C [1 0 0] >>",
        b"<< /Type /Annot /Subtype /Highlight /Rect [70 760 400 795] /QuadPoints [70 795 400 795 70 760 400 760] "
        b"/C [1 1 0] >>",
    ] + extra
    uit = pdf_bytes(objecten, kop=b"%PDF-1.4\n")
    with open(os.path.join(UIT, naam + ".pdf"), "wb") as f:
        f.write(uit)


def maak(naam, inhoud, map_, achtergrond=""):
    if ALLEEN and naam not in ALLEEN:
        return
    ps = os.path.join(map_, naam + ".ps")
    with open(ps, "w") as f:
        f.write("%!PS-Adobe-3.0\n<< /PageSize [595 842] >> setpagedevice\n")
        f.write(achtergrond)
        f.write(tekstregels())
        f.write(inhoud)
        f.write("showpage\n")
    subprocess.run(["ps2pdf", "-dCompatibilityLevel=1.4", "-dAutoFilterMonoImages=false",
                    "-dMonoImageFilter=/FlateEncode", "-dDownsampleMonoImages=false", ps,
                    os.path.join(UIT, naam + ".pdf")], check=True)


def main():
    os.makedirs(UIT, exist_ok=True)
    with tempfile.TemporaryDirectory() as map_:
        maak("code128_beeld", beeld_ps(dump(20, "QUORVEL-42"), 300, 480, 1.5), map_)
        maak("qr_beeld", beeld_ps(dump(58, "https://example.org/quorvel"), 380, 120, 3.0), map_)
        maak("code128_paden", eps_ps(20, "QUORVEL-42", 200, 420, 0.9, map_), map_)
        maak("ean13_paden", eps_ps(13, "871039850040", 72, 200, 1.0, map_), map_)
        maak("qr_paden", eps_ps(58, "https://example.org/quorvel", 400, 300, 2.0, map_), map_)
        maak("databar_beeld", beeld_ps(dump("DBAR_OMN", "0950110153000"), 300, 480, 1.5), map_)
        maak("alleen_tekst", "", map_)
        # A Micro QR code on a component label, as a picture.
        maak("microqr_beeld", beeld_ps(dump(97, "R-4711 10uF"), 360, 140, 3.0), map_)
        # A tinted report page: nothing on it can be a code.
        maak("achtergrond_tekst", "", map_, achtergrond_ps())
        # The same page with a code drawn as paths.
        maak("achtergrond_qr_paden", eps_ps(58, "https://example.org/quorvel", 400, 200, 2.0, map_), map_,
             achtergrond_ps())
        # A page on a column pages high, with rules far apart: nothing on it
        # can be a code; and the same page with a barcode drawn as paths.
        maak("band_tekst", "", map_, band_ps())
        maak("band_code128_paden", eps_ps(20, "QUORVEL-42", 200, 300, 0.9, map_), map_, band_ps())
        # A logo on every page, and a code as a picture on the last page
        # only; and a code as a picture on every page.
        qr = beeld_ps(dump(58, "https://example.org/quorvel"), 380, 120, 3.0)
        maak_paginas("logo_drie_paginas_qr", [logo_ps(), logo_ps(), logo_ps() + qr], map_)
        maak_paginas("qr_drie_paginas", [qr, qr, qr], map_)
        # A table of shaded cells and thin rules: nothing in it can be a
        # code; and the same table with a barcode drawn as paths against it,
        # upright below it and turned a quarter beside it (each with its
        # quiet zone clear of the table).
        maak("tabel_tekst", tabel_ps(), map_)
        maak("tabel_code128_paden", tabel_ps() + eps_ps(20, "QUORVEL-42", 100, 331, 0.9, map_), map_)
        maak("tabel_code128_gedraaid", tabel_ps() + eps_gedraaid_ps(20, "QUORVEL-42", 422, 440, 0.9, map_), map_)
        # Codes of round dots, and a MaxiCode of hexagons and rings.
        maak("qr_stippen", eps_stippen_ps(58, "https://example.org/quorvel", 380, 300, 3.0, map_), map_)
        maak("maxicode_paden", eps_ps(57, "QUORVEL MAXICODE 12345", 380, 300, 2.0, map_), map_)
        # Clip art of many curved pieces: nothing in it can be a code; and
        # the same beside a code of dots.
        maak("knipsel_tekst", knipsel_ps(), map_)
        maak("knipsel_qr_stippen", knipsel_ps() + eps_stippen_ps(58, "https://example.org/quorvel", 380, 300, 3.0,
                                                                  map_), map_)
        # Two codes far apart on one page: each area drawn on its own.
        maak("twee_codes_paden", eps_ps(20, "QUORVEL-42", 72, 150, 0.9, map_) +
             eps_ps(58, "https://example.org/quorvel", 420, 520, 2.0, map_), map_)
        # A grid of dots (no code) on every page: searched on the first only.
        maak_paginas("stippenraster_drie_paginas", [stippenraster_ps()] * 3, map_)
        # Gradients (a band and a box): no code can be in them; a QR code
        # drawn into a gradient picture; and a soft, low-contrast QR code
        # as a picture beside the gradients.
        maak("verloop_tekst", verlopen_ps(), map_)
        maak("qr_in_verloop", verlopen_ps() + code_in_verloop_ps(58, "https://example.org/quorvel", 380, 120, 3.0),
             map_)
        maak("verloop_zachte_qr", verlopen_ps() + zachte_code_ps(58, "https://example.org/quorvel", 380, 120, 3.0),
             map_)
        # A QR code of dots and one of squares, each module a line of no
        # length; and a glyph proof of such dots among rules.
        maak("qr_puntstreken", punten_code_ps(58, "https://example.org/quorvel", 380, 120, 3.0, 1), map_)
        maak("qr_vierkante_puntstreken", punten_code_ps(58, "https://example.org/quorvel", 380, 120, 3.0, 2), map_)
        maak("glyphproef_tekst", proef_ps(), map_)
        # A stamp showing a QR code, and a note's icon: each drawn only
        # within its rectangle.
        maak("stempel_qr", stempel_qr_ps("https://example.org/quorvel", 380, 120, 3.0), map_)
        maak("notitie_tekst", notitie_ps(480, 600), map_)
        # Markups without an appearance of their own show nothing that can
        # be a code: only the page's own places are searched.
        maak_markeringen_pdf("markeringen_tekst")
        maak_markeringen_pdf("markeringen_qr", "https://example.org/quorvel")
        # One picture drawn three times: large, smaller of the same shape,
        # and again as large elsewhere; searched once. A QR code drawn large
        # and small, far apart, is still found in both; and the smaller of
        # two pictures of the same bytes, its soft mask a QR code.
        maak("spikkels_herhaald_tekst", spikkels_ps([(72, 420, 300), (400, 150, 120), (72, 120, 300)]), map_)
        maak("qr_herhaald", beeld_ps(dump(58, "https://example.org/quorvel"), 72, 300, 6.0) +
             beeld_ps(dump(58, "https://example.org/quorvel"), 420, 60, 3.0), map_)
        maak_maskers_pdf("maskers_herhaald_qr", "https://example.org/quorvel")
        for naam in ("band_tekst", "band_code128_paden"):
            if ALLEEN and naam not in ALLEEN:
                continue
            rek_band(os.path.join(UIT, naam + ".pdf"), map_)


if __name__ == "__main__":
    main()
