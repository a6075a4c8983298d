#!/usr/bin/python3
"""Benchmark of the place finder of forms without form fields: generated flat
forms whose blanks are known, found by the program's finder (bench program
plekken_bench) and compared with the truth, per rule.

  python3 bench/invullen_plat_bench.py maak MAP [FORMS]
      makes FORMS one-page flat forms (default 20) with reportlab in MAP:
      vorm_NN.pdf, the same page as scans vorm_NN_DPI.png at 150, 200, 300
      and 600 dpi (pdftoppm; RESOLUTIES=300 in the environment for fewer),
      and waarheid.json with every blank: its rule, page, anchor point (in
      points from the top left), kind and label. The rules: leader dots after
      a label, a colon label with room after it, a drawn line with its label
      on the left, check-box glyphs (DejaVu Sans) and drawn squares, each
      followed by a word.
  python3 bench/invullen_plat_bench.py vergelijk MAP UITVOER
      reads the PLEK lines that plekken_bench printed for MAP's files and
      prints recall and precision per rule, for the PDFs and the scans of
      each resolution. A
      found place matches a blank of its kind when the blank's anchor lies
      in it (3 points of slack), each blank and place matched once; a place
      that matches nothing counts against the rule of the nearest blank
      (TOON_VALS=1 in the environment lists those places).

The whole process is timed from outside in one run, e.g. with /usr/bin/time
or hyperfine: plekken_bench MAP/*.pdf beside a loop of pdftotext -bbox over
the same files, and plekken_bench MAP/*.png for the scans. Needs
python3-reportlab, fonts-dejavu-core and poppler-utils.
"""
import glob
import json
import math
import os
import random
import subprocess
import sys

RESOLUTIES = [int(r) for r in os.environ.get("RESOLUTIES", "150,200,300,600").split(",")]
REGELS = ["punten", "dubbelepunt", "lijn", "vakje_teken", "vakje_getekend"]
WOORDEN = ["Naam", "Adres", "Woonplaats", "Postcode", "Telefoon", "Geboortedatum", "Beroep", "Werkgever",
           "Rekeningnummer", "Datum", "Plaats", "Huisarts", "Zorgverzekeraar", "Polisnummer", "Nationaliteit"]
KEUZES = ["Ja", "Nee", "Soms", "Auto", "Fiets", "Bus", "Trein", "Man", "Vrouw", "Anders"]
VRAGEN = ["Heeft u kinderen?", "Werkt u?", "Vervoer:", "Huisdieren?", "Rookt u?", "Geslacht:"]


def maak(map_, aantal):
    from reportlab.lib.pagesizes import A4
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    from reportlab.pdfgen import canvas
    pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    os.makedirs(map_, exist_ok=True)
    kans = random.Random(20)
    _, hoogte = A4
    waarheid = []
    for n in range(aantal):
        naam = "vorm_%02d" % n
        c = canvas.Canvas(os.path.join(map_, naam + ".pdf"), pagesize=A4)
        c.setFont("Helvetica-Bold", 15)
        c.drawString(60, 790, "Formulier %d" % (n + 1))
        y = 750
        rij = 0
        while y > 70:
            regel = REGELS[(n + rij) % len(REGELS)]
            x = kans.choice([60, 72, 90])
            grootte = kans.choice([10, 11, 12])
            c.setFont("Helvetica", grootte)
            if regel in ("punten", "dubbelepunt", "lijn"):
                label = kans.choice(WOORDEN)
                if regel == "punten":
                    tekst = label + " "
                    c.drawString(x, y, tekst + "." * kans.randint(30, 60))
                    begin = x + c.stringWidth(tekst, "Helvetica", grootte)
                    anker = (begin + 8, y + 2)
                elif regel == "dubbelepunt":
                    c.drawString(x, y, label + ":")
                    begin = x + c.stringWidth(label + ":", "Helvetica", grootte)
                    anker = (begin + 20, y + 2)
                else:
                    c.drawString(x, y, label)
                    begin = x + c.stringWidth(label, "Helvetica", grootte) + 12
                    c.setLineWidth(0.8)
                    c.line(begin, y - 2, begin + kans.randint(150, 260), y - 2)
                    anker = (begin + 10, y + 2)
                waarheid.append({"bestand": naam, "regel": regel, "pagina": 0, "x": anker[0],
                                 "y": hoogte - anker[1], "soort": "Tekst", "label": label})
            else:
                vraag = kans.choice(VRAGEN)
                c.drawString(x, y, vraag)
                bx = x + c.stringWidth(vraag, "Helvetica", grootte) + 30
                for woord in kans.sample(KEUZES, kans.randint(2, 3)):
                    if regel == "vakje_teken":
                        c.setFont("DejaVu", grootte)
                        c.drawString(bx, y, "\u2610 " + woord)
                        breedte = c.stringWidth("\u2610", "DejaVu", grootte)
                        midden = (bx + breedte / 2, y + grootte * 0.35)
                        volgende = bx + c.stringWidth("\u2610 " + woord, "DejaVu", grootte) + 28
                        c.setFont("Helvetica", grootte)
                    else:
                        zijde = grootte * 0.85
                        c.setLineWidth(1)
                        c.rect(bx, y - 1, zijde, zijde)
                        c.drawString(bx + zijde + 5, y, woord)
                        midden = (bx + zijde / 2, y - 1 + zijde / 2)
                        volgende = bx + zijde + 5 + c.stringWidth(woord, "Helvetica", grootte) + 28
                    waarheid.append({"bestand": naam, "regel": regel, "pagina": 0, "x": midden[0],
                                     "y": hoogte - midden[1], "soort": "Vinkje", "label": woord})
                    bx = volgende
            y -= kans.choice([34, 40, 46])
            rij += 1
        c.save()
        for dpi in RESOLUTIES:
            subprocess.run(["pdftoppm", "-r", str(dpi), "-png", "-singlefile", os.path.join(map_, naam + ".pdf"),
                            os.path.join(map_, "%s_%d" % (naam, dpi))], check=True)
    with open(os.path.join(map_, "waarheid.json"), "w") as f:
        json.dump(waarheid, f, indent=0)
    print("%d formulieren, %d lege plekken" % (aantal, len(waarheid)))


def vergelijk(map_, uitvoer):
    with open(os.path.join(map_, "waarheid.json")) as f:
        waarheid = json.load(f)
    gevonden = {"pdf": []}
    with open(uitvoer) as f:
        for regel in f:
            delen = regel.rstrip("\n").split("\t")
            if delen[0] != "PLEK":
                continue
            bestand, pagina, x, onder, breedte, hoogte, soort = delen[1:8]
            label = delen[8] if len(delen) > 8 else ""
            stam = os.path.splitext(os.path.basename(bestand))[0]
            weg, s = "pdf", 2.0
            if not bestand.endswith(".pdf"):
                # vorm_NN_DPI.png: a scan at DPI (vorm_NN.png of older sets: 300).
                delen_stam = stam.split("_")
                dpi = int(delen_stam.pop()) if len(delen_stam) > 2 else 300
                stam = "_".join(delen_stam)
                weg, s = "scan %d dpi" % dpi, dpi / 72
            gevonden.setdefault(weg, []).append({
                "bestand": stam, "pagina": int(pagina),
                "links": float(x) / s, "rechts": (float(x) + float(breedte)) / s,
                "boven": (float(onder) - float(hoogte)) / s, "onder": float(onder) / s, "soort": soort, "label": label})
    for weg, plekken in gevonden.items():
        if not plekken:
            continue
        print("== %s: %d plekken gevonden, %d lege plekken bekend ==" % (weg, len(plekken), len(waarheid)))
        paren = []
        for i, w in enumerate(waarheid):
            for j, p in enumerate(plekken):
                if p["bestand"] != w["bestand"] or p["pagina"] != w["pagina"] or p["soort"] != w["soort"]:
                    continue
                if p["links"] - 3 <= w["x"] <= p["rechts"] + 3 and p["boven"] - 3 <= w["y"] <= p["onder"] + 3:
                    midden = ((p["links"] + p["rechts"]) / 2, (p["boven"] + p["onder"]) / 2)
                    paren.append((math.dist(midden, (w["x"], w["y"])), i, j))
        paren.sort()
        w_bij, p_bij = {}, {}
        for _, i, j in paren:
            if i not in w_bij and j not in p_bij:
                w_bij[i] = j
                p_bij[j] = i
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
                dichtst = min(kandidaten, key=lambda w: math.dist(midden, (w["x"], w["y"])))
                vals[dichtst["regel"]] += 1
        print("%-15s %6s %6s %6s %8s %9s %7s" % ("regel", "leeg", "raak", "vals", "recall", "precisie", "label"))
        for r in REGELS:
            leeg = [i for i, w in enumerate(waarheid) if w["regel"] == r]
            raak = [i for i in leeg if i in w_bij]
            # A box's label may carry the question before it: "Werkt u?: Ja".
            labels = sum(1 for i in raak if plekken[w_bij[i]]["label"] == waarheid[i]["label"] or
                         plekken[w_bij[i]]["label"].endswith(": " + waarheid[i]["label"]))
            recall = len(raak) / len(leeg) if leeg else 0
            precisie = len(raak) / (len(raak) + vals[r]) if raak or vals[r] else 0
            print("%-15s %6d %6d %6d %7.1f%% %8.1f%% %6.1f%%" % (r, len(leeg), len(raak), vals[r], 100 * recall,
                                                                  100 * precisie,
                                                                  100 * labels / len(raak) if raak else 0))


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "maak":
        maak(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 20)
    elif len(sys.argv) == 4 and sys.argv[1] == "vergelijk":
        vergelijk(sys.argv[2], sys.argv[3])
    else:
        print(__doc__)
        sys.exit(2)
