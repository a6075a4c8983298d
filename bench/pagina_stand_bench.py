#!/usr/bin/python3
"""Benchmark of which way up the page recognition puts pictures of pages:
pages of many kinds, scanned and photographed in each of the four ways they
can lie, judged against the known truth and beside Tesseract's own
orientation detection (tesseract --psm 0) on the same pictures.

  python3 bench/pagina_stand_bench.py maak MAP [PAGES]
      makes PAGES pages (default 3) of each kind with reportlab: sparse
      forms (leader dots, colon labels, lines, box characters and drawn
      squares spread over the page) and dense forms (bench/invullen_plat_bench.py
      draws both), forms with a table to fill in, notes of two to five
      lines on A5 or A6, envelopes (an address block, a return address and
      a stamp), receipts, letters of a full page and pages that are only a
      table. Each page is rendered by pdftoppm at 150, 200, 300 and 600 dpi
      (RESOLUTIES=300 for fewer), clean (KIND_NN_DPI_dK.png) and worn
      (KIND_NN_DPIv_dK.jpg: grey paper, print showing through from the back,
      a skew of 1 to 3 degrees, blur, noise and JPEG at quality 60), and
      photographed from the 200-dpi page (KIND_NN_foto_dK.jpg: perspective,
      the table around it, uneven light, blur, noise, JPEG); K is the
      quarter turns clockwise the picture was given (0 to 3). Pillow and
      numpy do the wear; BANEN=3 pages at a time.
  python3 bench/pagina_stand_bench.py tesseract MAP > PEER
      runs tesseract --psm 0 on every picture (BANEN at a time) and prints
      per picture the quarter turns clockwise it would give the page, or -
      when it does not say.
  stand_bench MAP/*.png MAP/*.jpg > UITVOER
      (bench/stand_bench.cpp, target stand_bench) the program's page
      recognition on every picture: the stand it keeps, its first look at
      the ink, its readings and its time.
  python3 bench/pagina_stand_bench.py vergelijk MAP UITVOER [PEER]
      prints per kind and per way (resolution, clean, worn, photo) and per
      way the page lay: the pictures put the right way up by the program and
      by Tesseract, the upright pictures the program turned, how often the
      first look named the stand and was right, the readings per picture and
      the time per picture (upright pictures apart), and the same per kind
      and way together. A picture the program printed nothing for counts
      as put wrong and is named. FOUT=1 lists the pictures the program put
      wrong.

Needs python3-reportlab, python3-pil, python3-numpy, fonts-dejavu-core,
fonts-liberation2, poppler-utils and tesseract-ocr with its osd data.
"""
import glob
import os
import random
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import invullen_plat_bench as plat  # noqa: E402

RESOLUTIES = [int(r) for r in os.environ.get("RESOLUTIES", "150,200,300,600").split(",")]
SOORTEN = ["ijl", "vol", "tabelvorm", "briefje", "envelop", "bon", "brief", "tabel"]
LIBERATION = "/usr/share/fonts/truetype/liberation2/"
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
LETTERS = {"Sans": DEJAVU + "DejaVuSans.ttf", "SansVet": DEJAVU + "DejaVuSans-Bold.ttf",
           "Serif": LIBERATION + "LiberationSerif-Regular.ttf", "SerifVet": LIBERATION + "LiberationSerif-Bold.ttf",
           "Schuin": LIBERATION + "LiberationSans-Italic.ttf", "Mono": LIBERATION + "LiberationMono-Regular.ttf"}

ZINNEN = [
    "Wij hebben uw aanvraag in goede orde ontvangen.", "U kunt het bedrag binnen veertien dagen overmaken.",
    "Neem bij vragen contact op met onze klantenservice.", "De afspraak is verplaatst naar dinsdagmiddag.",
    "Wilt u het formulier ondertekend aan ons terugsturen?", "Het nieuwe tarief gaat in op de eerste van de maand.",
    "Uw pas is verlopen en wordt binnenkort vervangen.", "In de bijlage vindt u het overzicht van dit jaar.",
    "Wij vragen u de meterstand voor het einde van de week door te geven.",
    "De werkzaamheden in uw straat duren ongeveer drie weken.", "Op zaterdag is het kantoor gesloten.",
    "Met deze brief bevestigen wij de wijziging van uw adres.", "Het bedrag wordt automatisch van uw rekening afgeschreven.",
    "Heeft u al betaald, dan kunt u deze brief als niet verzonden beschouwen.",
    "Wij danken u voor het vertrouwen in onze dienstverlening.", "Uw huisarts ontvangt een kopie van deze brief.",
    "Breng uw legitimatiebewijs en deze brief mee naar de afspraak.",
    "De uitslag van het onderzoek wordt met u besproken.", "Parkeren kan in de garage naast het gebouw.",
    "Kunt u niet komen, meld dit dan uiterlijk een dag van tevoren.",
]
NOTITIES = ["Beste buurman,", "Het pakket staat in de schuur.", "Groeten van Marieke", "Bel je de tandarts?",
            "Brood en melk halen", "Ik ben om zes uur thuis.", "Sleutel ligt onder de mat", "Vergeet de vuilnisbak niet!",
            "Morgen om tien uur bij oma", "Tot vanavond, Kees", "Lieve Anna,", "Bedankt voor de bloemen!",
            "Wil je de planten water geven?", "Afspraak fysiotherapie donderdag 14.30 uur"]
NAMEN = ["Familie de Jong", "Mevrouw J. de Vries", "De heer P. Jansen", "T. Bakker", "Familie Visser",
         "Mevrouw A. Smit"]
STRATEN = ["Dorpsstraat 5", "Kerkstraat 12", "Molenweg 3a", "Stationsplein 44", "Lindelaan 7", "Beukenhof 19"]
PLAATSEN = ["1234 AB Ergens", "2511 CV Den Haag", "3512 JK Utrecht", "9711 LM Groningen", "6211 NB Maastricht"]
AFZENDERS = ["Gemeente Voorbeeld", "Belastingdienst", "Zilveren Kruis", "Rabobank", "Waterschap Rivierenland",
             "Huisartsenpraktijk De Linde"]
WAREN = ["Melk halfvol", "Volkorenbrood", "Kaas jong belegen", "Appels elstar", "Koffiebonen", "Pindakaas",
         "Tomaten", "Eieren 10 st", "Bananen", "Yoghurt", "Rijst", "Thee groen", "Boter", "Chocolade"]


def lettertypen():
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    for naam, pad in LETTERS.items():
        pdfmetrics.registerFont(TTFont(naam, pad))
    pdfmetrics.registerFont(TTFont("DejaVu", DEJAVU + "DejaVuSans.ttf"))


def alinea(c, kans, x, y, breedte, letter, grootte, zinnen):
    """Sentences set as a paragraph from (x, y) down; returns the y below it."""
    woorden = " ".join(kans.choice(ZINNEN) for _ in range(zinnen)).split()
    regel = ""
    for w in woorden:
        if c.stringWidth(regel + " " + w, letter, grootte) > breedte and regel:
            c.drawString(x, y, regel)
            y -= grootte * 1.35
            regel = w
        else:
            regel = (regel + " " + w).strip()
    if regel:
        c.drawString(x, y, regel)
        y -= grootte * 1.35
    return y


def tabelrooster(c, kans, x, y, kolommen, rijen, hoogte, vullen):
    """A ruled table with a header row; the cells filled when vullen."""
    breedtes = [w for _, w in kolommen]
    c.setLineWidth(0.7)
    totaal = sum(breedtes)
    for r in range(rijen + 2):
        c.line(x, y - r * hoogte, x + totaal, y - r * hoogte)
    kx = x
    for w in breedtes + [0]:
        c.line(kx, y, kx, y - (rijen + 1) * hoogte)
        kx += w
    c.setFont("Helvetica-Bold", 10)
    kx = x
    for kop, w in kolommen:
        c.drawString(kx + 4, y - hoogte + 5, kop)
        kx += w
    c.setFont("Helvetica", 10)
    if vullen:
        for r in range(rijen):
            kx = x
            for i, (kop, w) in enumerate(kolommen):
                if i == 0:
                    tekst = "%02d-%02d-2024" % (kans.randint(1, 28), kans.randint(1, 12))
                elif i == len(kolommen) - 1:
                    tekst = "%d,%02d" % (kans.randint(1, 900), kans.randint(0, 99))
                else:
                    tekst = kans.choice(WAREN + plat.WOORDEN)
                c.drawString(kx + 4, y - (r + 2) * hoogte + 5, tekst)
                kx += w


def teken(soort, n, pdf, kans):
    """Draws page n of a kind into pdf."""
    from reportlab.lib.pagesizes import A4, A5, A6, landscape
    from reportlab.lib.units import mm
    from reportlab.pdfgen import canvas
    if soort in ("ijl", "vol"):
        c = canvas.Canvas(pdf, pagesize=A4)
        (plat.ijl_formulier(c, kans, soort, []) if soort == "ijl" else plat.vol_formulier(c, kans, n, soort, []))
    elif soort == "tabelvorm":
        c = canvas.Canvas(pdf, pagesize=A4)
        _, h = A4
        c.setFont("Helvetica-Bold", 15)
        c.drawString(72, h - 80, kans.choice(["Declaratie reiskosten", "Urenstaat", "Overzicht uitgaven"]))
        c.setFont("Helvetica", 11)
        c.drawString(72, h - 120, "Naam: " + "." * 40)
        c.drawString(72, h - 145, "Maand:")
        tabelrooster(c, kans, 72, h - 190, [("Datum", 90), ("Omschrijving", 230), ("Bedrag", 90)],
                     kans.randint(6, 14), 22, kans.random() < 0.3)
        c.drawString(72, 110, "Handtekening")
        c.line(160, 108, 360, 108)
    elif soort == "briefje":
        maat = kans.choice([A5, A6, landscape(A6)])
        c = canvas.Canvas(pdf, pagesize=maat)
        letter = kans.choice(["Serif", "Sans", "Schuin"])
        grootte = kans.choice([12, 14, 16])
        c.setFont(letter, grootte)
        y = maat[1] - kans.randint(40, 90)
        for regel in kans.sample(NOTITIES, kans.randint(2, 5)):
            c.drawString(kans.randint(30, 50), y, regel)
            y -= grootte * 1.5
    elif soort == "envelop":
        maat = kans.choice([(220 * mm, 110 * mm), (229 * mm, 162 * mm)])
        c = canvas.Canvas(pdf, pagesize=maat)
        w, h = maat
        c.setFont("Helvetica", 8)
        if kans.random() < 0.5:
            c.drawString(30, h - 35, "Retour: " + kans.choice(AFZENDERS) + ", Postbus %d, %s" %
                         (kans.randint(1, 999), kans.choice(PLAATSEN)))
        else:
            c.setFont("Helvetica-Bold", 10)
            c.drawString(30, h - 35, kans.choice(AFZENDERS))
            c.setFont("Helvetica", 8)
            c.drawString(30, h - 47, "Postbus %d" % kans.randint(1, 999))
            c.drawString(30, h - 59, kans.choice(PLAATSEN))
        # The stamp, or a franking mark: a frame with a picture in it.
        zx, zy = w - 80, h - 95
        c.setLineWidth(1.5)
        c.rect(zx, zy, 55, 68)
        for k in range(5):
            c.arc(zx + 6, zy + 10 + 7 * k, zx + 49, zy + 40 + 7 * k, 0, 180)
        c.circle(zx + 27, zy + 24, 10, fill=1)
        regels = [kans.choice(NAMEN), kans.choice(STRATEN), kans.choice(PLAATSEN)]
        y = h * kans.uniform(0.42, 0.52)
        x = w * kans.uniform(0.40, 0.50)
        c.setFont("Sans", kans.choice([10, 11, 12]))
        for r in regels:
            c.drawString(x, y, r)
            y -= 15
        if kans.random() < 0.5:
            # The postal code's bars along the bottom.
            for i in range(40):
                c.rect(w * 0.45 + i * 4, 20, 1.6, kans.choice([6, 10]), fill=1, stroke=0)
    elif soort == "bon":
        regels = kans.randint(15, 30)
        maat = (80 * mm, (regels * 12 + 130))
        c = canvas.Canvas(pdf, pagesize=maat)
        w, h = maat
        c.setFont("Mono", 11)
        y = h - 30
        c.drawCentredString(w / 2, y, kans.choice(["SUPERMARKT DE HOEK", "BAKKERIJ VAN DAM", "DROGISTERIJ"]))
        y -= 14
        c.setFont("Mono", 8)
        c.drawCentredString(w / 2, y, kans.choice(STRATEN) + ", " + kans.choice(PLAATSEN))
        y -= 22
        totaal = 0
        for _ in range(regels):
            prijs = kans.randint(50, 1500)
            totaal += prijs
            c.drawString(10, y, kans.choice(WAREN))
            c.drawRightString(w - 10, y, "%d,%02d" % (prijs // 100, prijs % 100))
            y -= 12
        c.line(10, y + 6, w - 10, y + 6)
        c.setFont("Mono", 10)
        c.drawString(10, y - 8, "TOTAAL")
        c.drawRightString(w - 10, y - 8, "%d,%02d" % (totaal // 100, totaal % 100))
        c.setFont("Mono", 8)
        c.drawString(10, y - 30, "%02d-%02d-2024 %02d:%02d  PIN" % (kans.randint(1, 28), kans.randint(1, 12),
                                                                    kans.randint(8, 20), kans.randint(0, 59)))
    elif soort == "brief":
        c = canvas.Canvas(pdf, pagesize=A4)
        w, h = A4
        letter = kans.choice(["Serif", "Sans"])
        c.setFont(letter + "Vet", 13)
        c.drawString(72, h - 70, kans.choice(AFZENDERS))
        c.setFont(letter, 10)
        c.drawString(72, h - 86, "Postbus %d, %s" % (kans.randint(1, 999), kans.choice(PLAATSEN)))
        y = h - 160
        for r in [kans.choice(NAMEN), kans.choice(STRATEN), kans.choice(PLAATSEN)]:
            c.drawString(72, y, r)
            y -= 14
        y -= 30
        c.drawString(72, y, "Datum: %d maart 2024" % kans.randint(1, 31))
        y -= 14
        c.drawString(72, y, "Onderwerp: " + kans.choice(["uw aanvraag", "betaling", "afspraak", "wijziging"]))
        y -= 36
        c.drawString(72, y, "Geachte heer, mevrouw,")
        y -= 24
        while y > 200:
            y = alinea(c, kans, 72, y, w - 144, letter, 11, kans.randint(2, 4)) - 10
        c.drawString(72, y - 10, "Met vriendelijke groet,")
        c.drawString(72, y - 60, kans.choice(["J. de Boer", "afdeling Klantcontact", "de directie"]))
    else:  # tabel
        c = canvas.Canvas(pdf, pagesize=A4)
        _, h = A4
        tabelrooster(c, kans, 60, h - 60, [("Datum", 85), ("Omschrijving", 210), ("Soort", 100), ("Bedrag", 80)],
                     kans.randint(25, 33), 22, True)
    c.save()


def slijt(bron, doel, dpi, kans):
    """A worn scan of the page: grey paper lit a little unevenly, print of
    another page showing through from the back, a skew of 1 to 3 degrees,
    blur, noise and JPEG at quality 60."""
    import numpy as np
    from PIL import Image, ImageFilter, ImageOps
    beeld = Image.open(bron).convert("L")
    w, h = beeld.size
    pixels = np.asarray(beeld, dtype=np.float32) / 255.0
    # The back of the sheet: this page mirrored and shifted, faint and soft.
    achter = ImageOps.mirror(beeld).transform(beeld.size, Image.AFFINE, (1, 0, kans.randint(-w // 8, w // 8),
                                                                        0, 1, kans.randint(-h // 10, h // 10)),
                                             fillcolor=255)
    achter = np.asarray(achter.filter(ImageFilter.GaussianBlur(1.5 * dpi / 150)), dtype=np.float32) / 255.0
    pixels = pixels * (1 - kans.uniform(0.10, 0.22) * (1 - achter))
    papier = kans.uniform(0.78, 0.92)
    verloop = np.linspace(1.0, kans.uniform(0.9, 1.0), w, dtype=np.float32)[None, :]
    pixels = pixels * papier * verloop * 255.0
    beeld = Image.fromarray(np.clip(pixels, 0, 255).astype(np.uint8))
    hoek = kans.uniform(1.0, 3.0) * kans.choice([-1, 1])
    beeld = beeld.rotate(hoek, resample=Image.BICUBIC, fillcolor=int(papier * 255))
    beeld = beeld.filter(ImageFilter.GaussianBlur(kans.uniform(0.5, 1.0) * dpi / 300))
    pixels = np.asarray(beeld, dtype=np.float32)
    ruis = np.random.default_rng(zlib.crc32(os.path.basename(doel).encode())).normal(0, kans.uniform(5, 11), pixels.shape)
    return Image.fromarray(np.clip(pixels + ruis, 0, 255).astype(np.uint8))


def fotografeer(bron, kans):
    """A photo of the page on a table under a lamp: the page smaller than the
    picture with the table around it, its corners pulled unevenly
    (perspective), light falling off to one side, blur, noise."""
    import numpy as np
    from PIL import Image, ImageFilter
    pagina = Image.open(bron).convert("L")
    w, h = pagina.size
    rand = int(0.08 * max(w, h))
    W, H = w + 2 * rand, h + 2 * rand
    hoeken = [(rand, rand), (rand + w, rand), (rand + w, rand + h), (rand, rand + h)]
    naar = []
    for x, y in hoeken:
        dx = kans.uniform(-0.05, 0.05) * w
        dy = kans.uniform(-0.04, 0.04) * h
        naar.append((x + dx, y + dy))
    # Pillow maps each picture point back into the page: the inverse mapping.
    a, b = [], []
    for (x, y), (u, v) in zip(naar, [(0, 0), (w, 0), (w, h), (0, h)]):
        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        a.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        b += [u, v]
    coeff = np.linalg.solve(np.array(a, float), np.array(b, float))
    tafel = kans.randint(50, 110)
    beeld = pagina.transform((W, H), Image.PERSPECTIVE, tuple(coeff), Image.BICUBIC, fillcolor=tafel)
    licht = np.linspace(kans.uniform(0.55, 0.75), 1.0, W, dtype=np.float32)
    if kans.random() < 0.5:
        licht = licht[::-1]
    pixels = np.asarray(beeld.filter(ImageFilter.GaussianBlur(1.0)), dtype=np.float32) * licht[None, :]
    ruis = np.random.default_rng(kans.randint(0, 1 << 30)).normal(0, 6, pixels.shape)
    return Image.fromarray(np.clip(pixels + ruis, 0, 255).astype(np.uint8))


def bewaar_gedraaid(beeld, stam, ext, **opties):
    from PIL import Image
    for stand in range(4):
        gedraaid = beeld.transpose([Image.Transpose.ROTATE_270, Image.Transpose.ROTATE_180,
                                    Image.Transpose.ROTATE_90][stand - 1]) if stand else beeld
        gedraaid.save("%s_d%d.%s" % (stam, stand, ext), **opties)


def maak_pagina(map_, soort, n):
    from PIL import Image
    naam = "%s_%02d" % (soort, n)
    kans = random.Random("%s-%d" % (soort, n))
    pdf = os.path.join(map_, naam + ".pdf")
    lettertypen()
    teken(soort, n, pdf, kans)
    for dpi in RESOLUTIES + ([200] if 200 not in RESOLUTIES else []):
        png = os.path.join(map_, "%s_%d" % (naam, dpi))
        subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), "-png", "-singlefile", pdf, png], check=True)
        schoon = Image.open(png + ".png")
        if dpi in RESOLUTIES:
            bewaar_gedraaid(schoon, png, "png")
            bewaar_gedraaid(slijt(png + ".png", png + "v", dpi, kans), png + "v", "jpg", quality=60)
        if dpi == 200:
            bewaar_gedraaid(fotografeer(png + ".png", kans), os.path.join(map_, naam + "_foto"), "jpg", quality=85)
        os.remove(png + ".png")
    return naam


def maak(map_, aantal):
    os.makedirs(map_, exist_ok=True)
    taken = [(soort, n) for soort in SOORTEN for n in range(aantal)]
    with ThreadPoolExecutor(int(os.environ.get("BANEN", "3"))) as banen:
        namen = list(banen.map(lambda t: subprocess.run(
            [sys.executable, os.path.abspath(__file__), "pagina", map_, t[0], str(t[1])], check=True), taken))
    print("%d pagina's, %d plaatjes" % (len(namen), len(plaatjes(map_))))


def plaatjes(map_):
    return sorted(glob.glob(os.path.join(map_, "*_d[0-3].png")) + glob.glob(os.path.join(map_, "*_d[0-3].jpg")))


def tesseract(map_):
    def osd(pad):
        uit = subprocess.run(["tesseract", pad, "-", "--psm", "0"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        for regel in uit.stdout.splitlines():
            if regel.startswith("Rotate:"):
                return pad, str(int(regel.split()[1]) // 90 % 4)
        return pad, "-"
    with ThreadPoolExecutor(int(os.environ.get("BANEN", "3"))) as banen:
        for pad, stand in banen.map(osd, plaatjes(map_)):
            print("PEER\t%s\t%s" % (pad, stand), flush=True)


def kenmerken(pad):
    """Kind, way and the quarter turns of a picture's name."""
    delen = os.path.splitext(os.path.basename(pad))[0].split("_")
    gedraaid = int(delen[-1][1:])
    weg = delen[-2]
    if weg == "foto":
        weg = "foto"
    elif weg.endswith("v"):
        weg = "%s dpi versleten" % weg[:-1]
    else:
        weg = "%s dpi" % weg
    return delen[0], weg, gedraaid


def vergelijk(map_, uitvoer, peer=None):
    ons = {}
    with open(uitvoer) as f:
        for regel in f:
            d = regel.rstrip("\n").split("\t")
            if d[0] == "STAND":
                ons[os.path.basename(d[1])] = {"stand": int(d[2]), "blik": d[3], "lezingen": int(d[4]),
                                               "ms": float(d[5])}
    tess = {}
    if peer:
        with open(peer) as f:
            for regel in f:
                d = regel.rstrip("\n").split("\t")
                if d[0] == "PEER":
                    tess[os.path.basename(d[1])] = None if d[2] == "-" else int(d[2])

    # A picture the program printed nothing for (its recognition failed or
    # was stopped) counts as put wrong.
    zonder = {"stand": None, "blik": "-", "lezingen": 0, "ms": None}
    alle = {os.path.basename(p): ons.get(os.path.basename(p), zonder) for p in plaatjes(map_)}
    for naam, o in sorted(alle.items()):
        if o is zonder:
            print("geen uitvoer:", naam)

    def tabel(titel, sleutel):
        groepen = {}
        for naam, o in alle.items():
            soort, weg, gedraaid = kenmerken(naam)
            groepen.setdefault(sleutel(soort, weg, gedraaid), []).append((naam, o, gedraaid))
        print("== %s ==" % titel)
        print("%-30s %6s %8s %8s %9s %8s %8s %8s %9s %9s" % ("groep", "n", "goed", "tess", "rechtop>", "blik",
                                                          "blik ok", "lezing", "ms", "ms rechtop"))
        for groep in sorted(groepen):
            rij = groepen[groep]
            n = len(rij)
            goed = sum(o["stand"] == (4 - g) % 4 for _, o, g in rij)
            t_goed = sum(tess.get(naam) == (4 - g) % 4 for naam, _, g in rij)
            gedraaid_rechtop = sum(o["stand"] not in (0, None) for _, o, g in rij if g == 0)
            genoemd = [(o, g) for _, o, g in rij if o["blik"][-1:] != "-"]
            blik_goed = sum(int(o["blik"][-1]) == (4 - g) % 4 for o, g in genoemd)
            tijden = [o["ms"] for _, o, _ in rij if o["ms"] is not None]
            rechtop = [o["ms"] for _, o, g in rij if g == 0 and o["ms"] is not None]
            print("%-30s %6d %7.1f%% %7.1f%% %9d %7.1f%% %7.1f%% %8.2f %9.0f %9.0f" % (
                groep, n, 100 * goed / n, 100 * t_goed / n if tess else 0, gedraaid_rechtop,
                100 * len(genoemd) / n, 100 * blik_goed / len(genoemd) if genoemd else 0,
                sum(o["lezingen"] for _, o, _ in rij) / n, sum(tijden) / len(tijden) if tijden else 0,
                sum(rechtop) / len(rechtop) if rechtop else 0))
        if os.environ.get("FOUT"):
            for groep in sorted(groepen):
                for naam, o, g in groepen[groep]:
                    if o["stand"] != (4 - g) % 4:
                        print("fout:", naam, o)
    tabel("per soort", lambda s, w, g: s)
    tabel("per weg", lambda s, w, g: w)
    tabel("per stand", lambda s, w, g: "d%d" % g)
    tabel("per soort en weg", lambda s, w, g: "%s, %s" % (s, w))
    tabel("alles", lambda s, w, g: "alles")


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "maak":
        maak(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 3)
    elif len(sys.argv) == 5 and sys.argv[1] == "pagina":
        maak_pagina(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif len(sys.argv) == 3 and sys.argv[1] == "tesseract":
        tesseract(sys.argv[2])
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "vergelijk":
        vergelijk(*sys.argv[2:])
    else:
        print(__doc__)
        sys.exit(2)
