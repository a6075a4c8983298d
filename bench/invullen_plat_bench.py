#!/usr/bin/python3
"""Benchmark of the place finder of forms without form fields: generated flat
forms whose blanks are known, found by the program's finder (bench program
plekken_bench) and compared with the truth, per rule.

  python3 bench/invullen_plat_bench.py maak MAP [FORMS [SPARSE [POST]]]
      makes FORMS dense one-page flat forms (default 20), SPARSE sparse
      ones (default 10: four to seven blanks spread over the page, check
      boxes with their options only) and POST forms with rows of boxes
      that take a character each (default 10: a postcode, a date, a
      telephone or account number as box characters, drawn squares apart
      or squares that touch, between blanks of the other rules) with
      reportlab in MAP:
      vorm_NN.pdf (ijl_NN.pdf, post_NN.pdf), the same page as scans vorm_NN_DPI.png at 150, 200, 300
      and 600 dpi (pdftoppm; RESOLUTIES=300 in the environment for fewer),
      the same scans worn (vorm_NN_DPIr.png: noise, a skew of 1 to 2
      degrees and blur, with ImageMagick, at 600 dpi with Pillow and numpy;
      BANEN=3 pages at a time),
      camera-like photos of the page (vorm_NN_foto.jpg: perspective, uneven
      light, blur and JPEG, from the 200-dpi page; FOTOS=0 leaves them out),
      ZAAD=N draws other forms than the default ones (pages the finder
      was not tuned on),
      every scan and photo also turned by 1, 2 and 3 quarters clockwise
      (NAME_dK, as a page lies on the glass on its side or upside down;
      STANDEN=1 for fewer, STANDEN= for none), vervormingen.json with how
      each worn, photographed or turned picture moved the page, and
      waarheid.json with every
      blank: its rule, page, anchor point (in
      points from the top left), kind and label. The rules: leader dots after
      a label, a colon label with room after it, a drawn line with its label
      on the left, check-box glyphs (DejaVu Sans) and drawn squares, each
      followed by a word, and (postcode) a row of boxes, found with all its
      boxes.
  python3 bench/invullen_plat_bench.py vergelijk MAP UITVOER
      reads the PLEK lines that plekken_bench printed for MAP's files and
      prints recall and precision per rule, for the dense and the sparse
      forms apart: the PDFs, and the scans of each resolution, the worn
      scans and the photos in each of the four ways they lay (d0 to d3),
      with the pictures whose page was turned wrong (plekken_bench prints
      its places in each picture's own pixels). A
      found place matches a blank of its kind when the blank's anchor lies
      in it (3 points of slack; for worn scans and photos the anchor moved
      as the page did), each blank and place matched once; a place
      that matches nothing counts against the rule of the nearest blank
      (TOON_VALS=1 in the environment lists those places, TOON_GEMIST=1 the
      blanks not found and the wrong labels).

The whole process is timed from outside in one run, e.g. with /usr/bin/time
or hyperfine: plekken_bench MAP/*.pdf beside a loop of pdftotext -bbox over
the same files, and plekken_bench MAP/*.png MAP/*.jpg for the scans and
photos. Needs python3-reportlab, python3-numpy, fonts-dejavu-core,
poppler-utils, imagemagick and (for the worn 600-dpi pages) python3-pil.
"""
import glob
import json
import math
import os
import random
import subprocess
import sys
import zlib

RESOLUTIES = [int(r) for r in os.environ.get("RESOLUTIES", "150,200,300,600").split(",")]
# The quarter turns clockwise in which each scan and photo is also made.
STANDEN = [int(r) for r in os.environ.get("STANDEN", "1,2,3").split(",") if r]
# The rules of the dense and sparse forms; the comparison also counts the
# rows of boxes that take a character each, which the postcode forms add.
REGELS_VORM = ["punten", "dubbelepunt", "lijn", "vakje_teken", "vakje_getekend"]
REGELS = REGELS_VORM + ["postcode"]
WOORDEN = ["Naam", "Adres", "Woonplaats", "Postcode", "Telefoon", "Geboortedatum", "Beroep", "Werkgever",
           "Rekeningnummer", "Datum", "Plaats", "Huisarts", "Zorgverzekeraar", "Polisnummer", "Nationaliteit"]
KEUZES = ["Ja", "Nee", "Soms", "Auto", "Fiets", "Bus", "Trein", "Man", "Vrouw", "Anders"]
VRAGEN = ["Heeft u kinderen?", "Werkt u?", "Vervoer:", "Huisdieren?", "Rookt u?", "Geslacht:"]
TITELS = ["Aanmelding buurthuis", "Strookje retour", "Inschrijving cursus", "Machtiging", "Opgave vrijwilliger",
          "Antwoordkaart", "Wijziging adres"]
UITLEG = ["Vul dit strookje in en geef het af bij de balie.", "Stuur het formulier voor 1 juni terug.",
          "Schrijf in blokletters."]


def homografie(van, naar):
    """The 3x3 matrix that maps the four points van onto naar."""
    import numpy as np
    a, b = [], []
    for (x, y), (u, v) in zip(van, naar):
        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        a.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        b += [u, v]
    h = np.linalg.solve(np.array(a, float), np.array(b, float))
    return [[h[0], h[1], h[2]], [h[3], h[4], h[5]], [h[6], h[7], 1.0]]


def pas_toe(h, x, y):
    w = h[2][0] * x + h[2][1] * y + h[2][2]
    return ((h[0][0] * x + h[0][1] * y + h[0][2]) / w, (h[1][0] * x + h[1][1] * y + h[1][2]) / w)


def versleten_scan(bron, doel, dpi, kans, opdracht, maat):
    """A scan as a worn flatbed gives it: skewed by 1 to 2 degrees either
    way about the centre, blurred, with noise. The ImageMagick command is
    appended to opdracht (run later, beside other pages); maat is the size
    of bron in pixels. Returns the pixel mapping."""
    breedte, hoogte = maat
    hoek = kans.uniform(1.0, 2.0) * kans.choice([-1, 1])
    if dpi >= 600:
        # ImageMagick's distort runs past its memory limit on pages this
        # large and crawls through its disk cache (most of an hour a page):
        # these are worn the same way with Pillow and numpy.
        opdracht.append(["slijt", bron, "%.3f" % hoek, "%.2f" % (0.8 * dpi / 300), doel])
    else:
        opdracht.append(["convert", bron, "-colorspace", "Gray", "-virtual-pixel", "White", "-distort", "SRT",
                         "%.3f" % hoek, "-blur", "0x%.2f" % (0.8 * dpi / 300), "-attenuate", "0.6", "+noise",
                         "Gaussian", doel])
    # ImageMagick turns clockwise (y downwards) about the picture's centre.
    t = math.radians(hoek)
    cx, cy = breedte / 2, hoogte / 2
    c, s_ = math.cos(t), math.sin(t)
    return [[c, -s_, cx - c * cx + s_ * cy], [s_, c, cy - s_ * cx - c * cy], [0.0, 0.0, 1.0]]


def slijt(bron, hoek, vaagheid, doel):
    """Pillow and numpy's way of what versleten_scan asks of ImageMagick:
    grey, turned clockwise by hoek degrees about the centre on white, a
    Gaussian blur and noise (a standard deviation of 10 grey levels, which
    is what ImageMagick's attenuated noise gives on the paper)."""
    import numpy as np
    from PIL import Image, ImageFilter
    beeld = Image.open(bron).convert("L")
    beeld = beeld.rotate(-float(hoek), resample=Image.BICUBIC, fillcolor=255)
    beeld = beeld.filter(ImageFilter.GaussianBlur(float(vaagheid)))
    pixels = np.asarray(beeld, dtype=np.float32)
    pixels = pixels + np.random.default_rng(zlib.crc32(os.path.basename(doel).encode())).normal(
        0, 10, pixels.shape).astype(np.float32)
    Image.fromarray(np.clip(pixels, 0, 255).astype(np.uint8)).save(doel)


def draaiing_naam(pad, stand):
    """The picture turned stand quarter turns clockwise: NAME_dSTAND.EXT."""
    stam, ext = os.path.splitext(pad)
    return "%s_d%d%s" % (stam, stand, ext)


def draai(bron, stand, doel):
    """The picture turned stand quarter turns clockwise, as a page lies on
    the glass on its side or upside down (a photo stays a JPEG)."""
    from PIL import Image
    beeld = Image.open(bron)
    beeld = beeld.transpose([None, Image.Transpose.ROTATE_270, Image.Transpose.ROTATE_180,
                             Image.Transpose.ROTATE_90][stand])
    beeld.save(doel, quality=90) if doel.endswith(".jpg") else beeld.save(doel)


def kwartslag(vervorming, maat, stand):
    """The pixel mapping of a picture of maat (width, height) that first
    moved the page by vervorming (none: not at all) and was then turned stand
    quarter turns clockwise."""
    w, h = maat
    d = [None, [[0, -1, h], [1, 0, 0], [0, 0, 1]], [[-1, 0, w], [0, -1, h], [0, 0, 1]],
         [[0, 1, 0], [-1, 0, w], [0, 0, 1]]][stand]
    v = vervorming or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    return [[sum(d[r][i] * v[i][k] for i in range(3)) for k in range(3)] for r in range(3)]


def foto(bron, doel, kans):
    """A photo of the page held under a lamp: its corners pulled in unevenly
    (perspective), light falling off towards one side, blur, noise and JPEG.
    Returns the pixel mapping."""
    from PIL import Image
    breedte, hoogte = Image.open(bron).size
    van = [(0, 0), (breedte, 0), (breedte, hoogte), (0, hoogte)]
    naar = []
    for x, y in van:
        dx = kans.uniform(0.02, 0.06) * breedte
        dy = kans.uniform(0.01, 0.04) * hoogte
        naar.append((x + dx if x == 0 else x - dx, y + dy if y == 0 else y - dy))
    punten = " ".join("%d,%d %.1f,%.1f" % (x, y, u, v) for (x, y), (u, v) in zip(van, naar))
    licht = kans.choice(["white-gray55", "gray55-white"])
    subprocess.run(["convert", bron, "-colorspace", "Gray", "-virtual-pixel", "Gray", "-distort", "Perspective", punten,
                    "(", "-size", "%dx%d" % (breedte, hoogte), "gradient:" + licht, "-rotate", str(kans.choice([0, 90])),
                    "-resize", "%dx%d!" % (breedte, hoogte), ")", "-compose", "Multiply", "-composite",
                    "-blur", "0x1.0", "-attenuate", "0.8", "+noise", "Gaussian", "-quality", "85", doel], check=True)
    return homografie(van, naar)


def tekstblanco(c, kans, regel, x, y, grootte, naam, waarheid):
    """A label and its blank of one of the text rules at (x, y) on the
    canvas c; the blank goes into waarheid."""
    _, hoogte = c._pagesize
    label = kans.choice(WOORDEN)
    if regel == "punten":
        tekst = label + " "
        c.drawString(x, y, tekst + "." * kans.randint(30, 60))
        anker = (x + c.stringWidth(tekst, "Helvetica", grootte) + 8, y + 2)
    elif regel == "dubbelepunt":
        c.drawString(x, y, label + ":")
        anker = (x + c.stringWidth(label + ":", "Helvetica", grootte) + 20, y + 2)
    else:
        c.drawString(x, y, label)
        begin = x + c.stringWidth(label, "Helvetica", grootte) + 12
        c.setLineWidth(0.8)
        c.line(begin, y - 2, begin + kans.randint(150, 260), y - 2)
        anker = (begin + 10, y + 2)
    waarheid.append({"bestand": naam, "regel": regel, "pagina": 0, "x": anker[0],
                     "y": hoogte - anker[1], "soort": "Tekst", "label": label})


def vakjes(c, regel, bx, y, grootte, woorden, tussenruimte, naam, waarheid):
    """Check boxes from bx on along y, a box character or a drawn square
    before each of the words; the boxes go into waarheid."""
    _, hoogte = c._pagesize
    for woord in woorden:
        if regel == "vakje_teken":
            c.setFont("DejaVu", grootte)
            c.drawString(bx, y, "\u2610 " + woord)
            breedte = c.stringWidth("\u2610", "DejaVu", grootte)
            midden = (bx + breedte / 2, y + grootte * 0.35)
            volgende = bx + c.stringWidth("\u2610 " + woord, "DejaVu", grootte) + tussenruimte
            c.setFont("Helvetica", grootte)
        else:
            zijde = grootte * 0.85
            c.setLineWidth(1)
            c.rect(bx, y - 1, zijde, zijde)
            c.drawString(bx + zijde + 5, y, woord)
            midden = (bx + zijde / 2, y - 1 + zijde / 2)
            volgende = bx + zijde + 5 + c.stringWidth(woord, "Helvetica", grootte) + tussenruimte
        waarheid.append({"bestand": naam, "regel": regel, "pagina": 0, "x": midden[0],
                         "y": hoogte - midden[1], "soort": "Vinkje", "label": woord})
        bx = volgende


def blanco(c, kans, regel, x, y, naam, waarheid, vakjes_na):
    """One blank of the rule at (x, y) in a font size of 10 to 12 points:
    check boxes go where vakjes_na(x, size) says, with their words and the
    room after each."""
    grootte = kans.choice([10, 11, 12])
    c.setFont("Helvetica", grootte)
    if regel in ("punten", "dubbelepunt", "lijn"):
        tekstblanco(c, kans, regel, x, y, grootte, naam, waarheid)
    else:
        bx, woorden, tussenruimte = vakjes_na(x, grootte)
        vakjes(c, regel, bx, y, grootte, woorden, tussenruimte, naam, waarheid)


def vol_formulier(c, kans, n, naam, waarheid):
    """A dense form of one page on the canvas c: a title and a blank in
    every row down the page, the rules in turn; its blanks go into
    waarheid."""
    c.setFont("Helvetica-Bold", 15)
    c.drawString(60, 790, "Formulier %d" % (n + 1))
    y = 750
    rij = 0
    while y > 70:
        regel = REGELS_VORM[(n + rij) % len(REGELS_VORM)]
        def met_vraag(x, grootte):
            vraag = kans.choice(VRAGEN)
            c.drawString(x, y, vraag)
            return x + c.stringWidth(vraag, "Helvetica", grootte) + 30, kans.sample(KEUZES, kans.randint(2, 3)), 28
        blanco(c, kans, regel, kans.choice([60, 72, 90]), y, naam, waarheid, met_vraag)
        y -= kans.choice([34, 40, 46])
        rij += 1


def ijl_formulier(c, kans, naam, waarheid):
    """A sparse form of one page on the canvas c, as a short form or a slip
    is: a title, four to seven blanks spread down the page with wide gaps
    (check boxes with their options only, no question), sometimes a line of
    explanation; its blanks go into waarheid."""
    _, hoogte = c._pagesize
    c.setFont("Helvetica-Bold", kans.choice([14, 16, 18]))
    c.drawString(72, hoogte - 80, kans.choice(TITELS))
    if kans.random() < 0.5:
        c.setFont("Helvetica", 10)
        c.drawString(72, hoogte - 110, kans.choice(UITLEG))
    regels = kans.sample(REGELS_VORM, kans.randint(3, 5)) + kans.sample(REGELS_VORM, kans.randint(1, 2))
    y = hoogte - kans.randint(160, 200)
    stap = (y - 120) / len(regels)
    for regel in regels:
        blanco(c, kans, regel, kans.choice([72, 80, 100]), y, naam, waarheid,
               lambda x, grootte: (x, kans.sample(KEUZES, 2), 40))
        y -= stap * kans.uniform(0.8, 1.2)


# Rows of boxes that take one character each: a label and the groups of
# boxes after it (a postcode, a date, a telephone number, a bank account).
KAMMEN = [("Postcode", [4, 2]), ("Geboortedatum", [2, 2, 4]), ("Datum", [2, 2, 4]), ("Telefoonnummer", [10]),
          ("Rekeningnummer", [4, 4, 4, 4, 2]), ("Burgerservicenummer", [9]), ("Huisnummer", [4])]


def kam(c, kans, x, y, naam, waarheid):
    """A label at (x, y) and after it a row of boxes that take a character
    each, in groups: box characters (DejaVu Sans), drawn squares a little
    apart, or drawn squares that touch (a rectangle divided by lines); the
    groups apart by a space or a dash. The row goes into waarheid (its
    anchor the middle of the row, with the number of boxes)."""
    _, hoogte = c._pagesize
    label, groepen = kans.choice(KAMMEN)
    grootte = kans.choice([10, 11, 12])
    c.setFont("Helvetica", grootte)
    tekst = label + (":" if kans.random() < 0.5 else "")
    c.drawString(x, y, tekst)
    bx = x + c.stringWidth(tekst, "Helvetica", grootte) + kans.choice([8, 14, 24])
    stijl = kans.choice(["teken", "los", "aaneen"])
    streep = len(groepen) > 1 and kans.random() < 0.3
    if stijl == "teken":
        korps = kans.choice([11, 12, 14])
        rij = ("-" if streep else " ").join("\u2610" * n for n in groepen)
        c.setFont("DejaVu", korps)
        c.drawString(bx, y, rij)
        links, rechts = bx, bx + c.stringWidth(rij, "DejaVu", korps)
        midden_y = y + korps * 0.35
    else:
        zijde = kans.choice([13, 14, 16, 18])
        tussen = 0 if stijl == "aaneen" else kans.choice([2, 3])
        c.setLineWidth(kans.choice([0.8, 1]))
        links = bx
        for g, n in enumerate(groepen):
            if g:
                if streep:
                    c.setFont("Helvetica", grootte)
                    c.drawString(bx + 2, y, "-")
                    bx += c.stringWidth("-", "Helvetica", grootte) + 4
                else:
                    bx += zijde * 0.6
            if stijl == "aaneen":
                c.rect(bx, y - 3, n * zijde, zijde)
                for k in range(1, n):
                    c.line(bx + k * zijde, y - 3, bx + k * zijde, y - 3 + zijde)
                bx += n * zijde
            else:
                for k in range(n):
                    c.rect(bx, y - 3, zijde, zijde)
                    bx += zijde + (tussen if k + 1 < n else 0)
        rechts = bx
        midden_y = y - 3 + zijde / 2
    c.setFont("Helvetica", grootte)
    waarheid.append({"bestand": naam, "regel": "postcode", "pagina": 0, "x": (links + rechts) / 2,
                     "y": hoogte - midden_y, "soort": "Tekst", "label": label, "vakken": sum(groepen)})


def post_formulier(c, kans, naam, waarheid):
    """A form of one page with rows of boxes that take a character each
    (kam), every other row down the page, and between them blanks of the
    other rules (check boxes each with an option beside it, which stay
    check boxes); its blanks go into waarheid."""
    c.setFont("Helvetica-Bold", 15)
    c.drawString(60, 790, kans.choice(TITELS))
    y = 750
    rij = 0
    while y > 70:
        x = kans.choice([60, 72, 90])
        if rij % 2 == 0:
            kam(c, kans, x, y, naam, waarheid)
        else:
            regel = kans.choice(REGELS_VORM)
            def met_vraag(x, grootte):
                if kans.random() < 0.5:
                    return x, kans.sample(KEUZES, kans.randint(1, 3)), 34
                vraag = kans.choice(VRAGEN)
                c.drawString(x, y, vraag)
                return x + c.stringWidth(vraag, "Helvetica", grootte) + 30, kans.sample(KEUZES, kans.randint(1, 3)), 28
            blanco(c, kans, regel, x, y, naam, waarheid, met_vraag)
        y -= kans.choice([38, 44, 50])
        rij += 1


def maak(map_, aantal, aantal_ijl=0, aantal_post=0):
    from reportlab.lib.pagesizes import A4
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    from reportlab.pdfgen import canvas
    pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    os.makedirs(map_, exist_ok=True)
    # ZAAD=N in the environment draws other forms, to try the finder on
    # pages it was not tuned on; without it the forms stay as they were.
    zaad = int(os.environ.get("ZAAD", "0"))
    kans = random.Random(20 + zaad * 1000)
    _, hoogte = A4
    waarheid = []
    vervormingen = {}
    slijtage = random.Random(40 + zaad * 1000)
    opdrachten = []
    # The postcode forms draw from a chance of their own, after the others,
    # so that the dense and sparse forms stay as they were.
    kans_post = random.Random(60 + zaad * 1000)
    namen = (["vorm_%02d" % n for n in range(aantal)] + ["ijl_%02d" % n for n in range(aantal_ijl)] +
             ["post_%02d" % n for n in range(aantal_post)])
    for n, naam in enumerate(namen):
        c = canvas.Canvas(os.path.join(map_, naam + ".pdf"), pagesize=A4)
        if naam.startswith("vorm"):
            vol_formulier(c, kans, n, naam, waarheid)
        elif naam.startswith("ijl"):
            ijl_formulier(c, kans, naam, waarheid)
        else:
            post_formulier(c, kans_post, naam, waarheid)
        c.save()
        for dpi in RESOLUTIES:
            # The scan and its worn copy are made later, beside other pages.
            opdracht = [["pdftoppm", "-r", str(dpi), "-png", "-singlefile", os.path.join(map_, naam + ".pdf"),
                         os.path.join(map_, "%s_%d" % (naam, dpi))]]
            schoon = os.path.join(map_, "%s_%d.png" % (naam, dpi))
            maat = (math.ceil(A4[0] * dpi / 72), math.ceil(A4[1] * dpi / 72))  # as pdftoppm rounds
            versleten = os.path.join(map_, "%s_%dr.png" % (naam, dpi))
            vervormingen["%s_%dr" % (naam, dpi)] = versleten_scan(schoon, versleten, dpi, slijtage, opdracht, maat)
            for stand in STANDEN:
                opdracht.append(["draai", schoon, str(stand), draaiing_naam(schoon, stand)])
                opdracht.append(["draai", versleten, str(stand), draaiing_naam(versleten, stand)])
                vervormingen["%s_%d_d%d" % (naam, dpi, stand)] = kwartslag(None, maat, stand)
                vervormingen["%s_%dr_d%d" % (naam, dpi, stand)] = kwartslag(vervormingen["%s_%dr" % (naam, dpi)], maat,
                                                                            stand)
            opdrachten.append(opdracht)
        if os.environ.get("FOTOS", "1") != "0":
            bron = os.path.join(map_, naam + "_foto_bron.png")
            subprocess.run(["pdftoppm", "-r", "200", "-png", "-singlefile", os.path.join(map_, naam + ".pdf"),
                            bron[:-4]], check=True)
            foto_pad = os.path.join(map_, naam + "_foto.jpg")
            vervormingen[naam + "_foto"] = foto(bron, foto_pad, slijtage)
            from PIL import Image
            maat = Image.open(bron).size
            for stand in STANDEN:
                draai(foto_pad, stand, draaiing_naam(foto_pad, stand))
                vervormingen["%s_foto_d%d" % (naam, stand)] = kwartslag(vervormingen[naam + "_foto"], maat, stand)
            os.remove(bron)
    # The scans, BANEN (default 3) pages at a time, the slow largest ones
    # last; a picture already there (of an earlier, stopped run) is kept.
    from concurrent.futures import ThreadPoolExecutor

    def voer_uit(stappen):
        for o in stappen:
            doel = o[-1] + ".png" if o[0] == "pdftoppm" else o[-1]
            if os.path.exists(doel):
                continue
            if o[0] == "draai":
                draai(o[1], int(o[2]), o[3])
            elif o[0] == "slijt":
                # Its own process, so that pages are worn side by side.
                subprocess.run([sys.executable, os.path.abspath(__file__)] + o, check=True)
            else:
                subprocess.run(o, check=True)

    opdrachten.sort(key=lambda stappen: int(stappen[0][2]) >= 600)
    with ThreadPoolExecutor(int(os.environ.get("BANEN", "3"))) as banen:
        for _ in banen.map(voer_uit, opdrachten):
            pass
    with open(os.path.join(map_, "waarheid.json"), "w") as f:
        json.dump(waarheid, f, indent=0)
    with open(os.path.join(map_, "vervormingen.json"), "w") as f:
        json.dump(vervormingen, f, indent=0)
    print("%d formulieren, %d lege plekken" % (len(namen), len(waarheid)))


def vergelijk(map_, uitvoer):
    with open(os.path.join(map_, "waarheid.json")) as f:
        alle_blanco = json.load(f)
    vervormingen = {}
    if os.path.exists(os.path.join(map_, "vervormingen.json")):
        with open(os.path.join(map_, "vervormingen.json")) as f:
            vervormingen = json.load(f)
    gevonden = {}
    standen = {}
    gelezen = {}

    def soort_van(bestand):
        """The way of a file (the kind of form, PDF or scan of which
        resolution, worn or photographed, and how it lay), its form, the
        pixels per point and how its picture moved the page."""
        stam = os.path.splitext(os.path.basename(bestand))[0]
        vorm = stam.split("_")[0]
        if bestand.endswith(".pdf"):
            return vorm + " pdf", stam, 2.0, None
        # vorm_NN_DPI.png: a scan at DPI (vorm_NN.png of older sets: 300);
        # vorm_NN_DPIr.png worn; vorm_NN_foto.jpg a photo of the 200-dpi
        # page; each turned by K quarters as _dK; ijl_NN the same of a
        # sparse form.
        vervorming = vervormingen.get(stam)
        delen_stam = stam.split("_")
        stand = 0
        if len(delen_stam) > 3 and delen_stam[-1][:1] == "d":
            stand = int(delen_stam.pop()[1:])
        laatste = delen_stam.pop() if len(delen_stam) > 2 else "300"
        stam = "_".join(delen_stam)
        if laatste == "foto":
            weg, s = "foto", 200 / 72
        elif laatste.endswith("r"):
            weg, s = "scan %d dpi versleten" % int(laatste[:-1]), int(laatste[:-1]) / 72
        else:
            weg, s = "scan %d dpi" % int(laatste), int(laatste) / 72
        return "%s %s d%d" % (vorm, weg, stand), stam, s, vervorming

    with open(uitvoer) as f:
        for regel in f:
            delen = regel.rstrip("\n").split("\t")
            if delen[0] in ("STAND", "PLEK"):
                weg, stam, s, vervorming = soort_van(delen[1])
                gelezen.setdefault(weg, set()).add(stam)
            if delen[0] == "STAND":
                standen[os.path.splitext(os.path.basename(delen[1]))[0]] = int(delen[3])
                continue
            if delen[0] != "PLEK":
                continue
            bestand, pagina, x, onder, breedte, hoogte, soort = delen[1:8]
            label = delen[8] if len(delen) > 8 else ""
            vakken = int(delen[9]) if len(delen) > 9 else 0
            gevonden.setdefault(weg, []).append({
                "bestand": stam, "stam": os.path.splitext(os.path.basename(bestand))[0][len(stam) + 1:],
                "pagina": int(pagina),
                "links": float(x) / s, "rechts": (float(x) + float(breedte)) / s,
                "boven": (float(onder) - float(hoogte)) / s, "onder": float(onder) / s, "soort": soort, "label": label,
                "vakken": vakken, "vervorming": vervorming, "schaal": s})
    for weg, plekken in sorted(gevonden.items()):
        if not plekken:
            continue
        # The blanks of the forms read this way; the stands of its pictures.
        waarheid = [w for w in alle_blanco if w["bestand"] in gelezen[weg]]
        if weg.split()[-1][:1] == "d":
            stand = int(weg.split()[-1][1:])
            bestanden = {"%s_%s" % (p["bestand"], p["stam"]) for p in plekken}
            fout = sorted(b for b in bestanden if b in standen and standen[b] != (4 - stand) % 4)
            print("-- %s: %d plaatjes, %d verkeerd gedraaid %s" % (weg, len(bestanden), len(fout), " ".join(fout)))
        # Where the blanks lie on this way's pictures, in points of the picture.
        def anker(w, p):
            if not p["vervorming"]:
                return w["x"], w["y"]
            x, y = pas_toe(p["vervorming"], w["x"] * p["schaal"], w["y"] * p["schaal"])
            return x / p["schaal"], y / p["schaal"]
        print("== %s: %d plekken gevonden, %d lege plekken bekend ==" % (weg, len(plekken), len(waarheid)))
        paren = []
        for i, w in enumerate(waarheid):
            for j, p in enumerate(plekken):
                if p["bestand"] != w["bestand"] or p["pagina"] != w["pagina"] or p["soort"] != w["soort"]:
                    continue
                wx, wy = anker(w, p)
                if p["links"] - 3 <= wx <= p["rechts"] + 3 and p["boven"] - 3 <= wy <= p["onder"] + 3:
                    midden = ((p["links"] + p["rechts"]) / 2, (p["boven"] + p["onder"]) / 2)
                    paren.append((math.dist(midden, (wx, wy)), i, j))
        paren.sort()
        w_bij, p_bij = {}, {}
        for _, i, j in paren:
            if i not in w_bij and j not in p_bij:
                w_bij[i] = j
                p_bij[j] = i
        if os.environ.get("TOON_GEMIST"):
            for i, w in enumerate(waarheid):
                if i not in w_bij and any(p["bestand"] == w["bestand"] for p in plekken):
                    print("gemist:", w, "op", anker(w, next(p for p in plekken if p["bestand"] == w["bestand"])))
        # Places without a blank count against the rule of the nearest blank.
        vals = {r: 0 for r in REGELS}
        for j, p in enumerate(plekken):
            if j in p_bij:
                continue
            if os.environ.get("TOON_VALS"):
                print("vals:", p)
            kandidaten = [w for w in waarheid if w["bestand"] == p["bestand"]]
            if kandidaten:
                midden = ((p["links"] + p["rechts"]) / 2, (p["boven"] + p["onder"]) / 2)
                dichtst = min(kandidaten, key=lambda w: math.dist(midden, anker(w, p)))
                vals[dichtst["regel"]] += 1
        print("%-15s %6s %6s %6s %8s %9s %7s" % ("regel", "leeg", "raak", "vals", "recall", "precisie", "label"))
        for r in REGELS:
            leeg = [i for i, w in enumerate(waarheid) if w["regel"] == r]
            raak = [i for i in leeg if i in w_bij]
            # A box's label may carry the question before it: "Werkt u?: Ja".
            # A row of boxes that take a character each has all its boxes.
            goed = [i for i in raak if (plekken[w_bij[i]]["label"] == waarheid[i]["label"] or
                                        plekken[w_bij[i]]["label"].endswith(": " + waarheid[i]["label"])) and
                    plekken[w_bij[i]]["vakken"] == waarheid[i].get("vakken", 0)]
            labels = len(goed)
            if os.environ.get("TOON_GEMIST"):
                for i in raak:
                    if i not in goed:
                        print("label:", waarheid[i]["bestand"], repr(waarheid[i]["label"]), "gevonden",
                              repr(plekken[w_bij[i]]["label"]))
            recall = len(raak) / len(leeg) if leeg else 0
            precisie = len(raak) / (len(raak) + vals[r]) if raak or vals[r] else 0
            print("%-15s %6d %6d %6d %7.1f%% %8.1f%% %6.1f%%" % (r, len(leeg), len(raak), vals[r], 100 * recall,
                                                                  100 * precisie,
                                                                  100 * labels / len(raak) if raak else 0))


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "maak":
        maak(sys.argv[2], *[int(a) for a in sys.argv[3:6]] + [20, 10, 10][len(sys.argv[3:6]):])
    elif len(sys.argv) == 6 and sys.argv[1] == "slijt":
        slijt(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "vergelijk":
        vergelijk(sys.argv[2], sys.argv[3])
    else:
        print(__doc__)
        sys.exit(2)
