#!/usr/bin/env python3
"""Makes the PDF set of the code-reading benchmark: pages of text with codes
drawn as vector paths (zint's symbols as rectangles, as an SVG converter
writes them), turned 0 to 45 degrees, modules of 1 to 3 points, two to
five codes a page, two pages a PDF. Half the codes are turned by a matrix
(cm) and drawn upright in their own space; the other half have every corner
turned, their modules slanted four-sided figures.

Usage: bench/codes_maak_pdf_bench.py MAP [PDFS] [ZAAD]

MAP/waarheid.jsonl gets one line per PDF: {"bestand": ..., "codes":
[{"soort", "tekst", "pagina", "module", "hoek"}]}. Score the set with
bench/codes_pdf_bench.py. Needs zint.
"""
import json
import math
import os
import random
import string
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from pdf_opbouw import code_als_paden, pdf_met_paginas, zint_rechthoeken  # noqa: E402


def ean_controle(cijfers):
    s = sum(int(c) * (3 if i % 2 == 0 else 1) for i, c in enumerate(reversed(cijfers)))
    return str((10 - s % 10) % 10)


def woorden(r, n):
    return "".join(r.choice(string.ascii_letters + string.digits + " .-/") for _ in range(n)).strip() or "X"


def kies_code(r):
    """(kind as the reader names it, zint options, text the reader gives)."""
    soort = r.choice(["QR Code", "Aztec", "Data Matrix", "PDF417", "Code 128", "EAN-13", "Code 39"])
    if soort == "QR Code":
        t = "https://example.org/" + "".join(r.choice(string.ascii_lowercase) for _ in range(r.randint(4, 40)))
        return soort, ["-b", "QRCODE", "-d", t], t
    if soort == "Aztec":
        t = woorden(r, r.randint(5, 50))
        return soort, ["-b", "AZTEC", "-d", t], t
    if soort == "Data Matrix":
        t = woorden(r, r.randint(5, 40))
        return soort, ["-b", "DATAMATRIX", "-d", t], t
    if soort == "PDF417":
        t = woorden(r, r.randint(10, 60))
        return soort, ["-b", "PDF417", "--cols=%d" % r.randint(2, 5), "-d", t], t
    if soort == "Code 128":
        t = "".join(r.choice(string.ascii_uppercase + string.digits) for _ in range(r.randint(5, 14)))
        return soort, ["-b", "CODE128", "-d", t], t
    if soort == "EAN-13":
        c = "".join(r.choice(string.digits) for _ in range(12))
        return soort, ["-b", "EANX", "-d", c], c + ean_controle(c)
    t = "".join(r.choice(string.ascii_uppercase + string.digits) for _ in range(r.randint(4, 10)))
    return soort, ["-b", "CODE39", "-d", t], t


TEKST = [
    "Geachte heer, mevrouw,",
    "Hierbij ontvangt u de stukken met de codes voor uw administratie.",
    "Bewaar deze pagina; de codes worden bij de balie gescand.",
]


def pagina(r, nummer):
    inhoud = "BT /F1 11 Tf 72 790 Td 14 TL\n(Pagina %d) Tj\n" % nummer
    for t in TEKST:
        inhoud += "T* (%s) Tj\n" % t
    inhoud += "ET\n"
    bezet = []  # boxes of the codes placed, with room between them
    codes = []
    for _ in range(r.randint(2, 5)):
        soort, args, tekst = kies_code(r)
        rechthoeken, b, h = zint_rechthoeken(args)
        for _poging in range(40):
            module = round(r.uniform(1.0, 3.0), 2)
            hoek = 0 if r.random() < 0.25 else round(r.uniform(0, 45), 1)
            midden = (r.uniform(40, 555), r.uniform(40, 720))
            inhoud_code, doos = code_als_paden(rechthoeken, b, h, midden, module, hoek, r.random() < 0.5)
            if doos[0] < 20 or doos[1] < 20 or doos[2] > 575 or doos[3] > 735:
                continue
            if any(doos[0] < d[2] + 10 and d[0] < doos[2] + 10 and doos[1] < d[3] + 10 and d[1] < doos[3] + 10
                   for d in bezet):
                continue
            bezet.append(doos)
            inhoud += inhoud_code
            codes.append({"soort": soort, "tekst": tekst, "pagina": nummer, "module": module, "hoek": hoek})
            break
    return inhoud, codes


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    map_ = sys.argv[1]
    aantal = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    r = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    os.makedirs(map_, exist_ok=True)
    with open(os.path.join(map_, "waarheid.jsonl"), "w") as waarheid:
        for i in range(aantal):
            inhouden, codes = [], []
            for nummer in (1, 2):
                inhoud, op_pagina = pagina(r, nummer)
                inhouden.append(inhoud)
                codes += op_pagina
            naam = "vectorcodes_%03d.pdf" % i
            with open(os.path.join(map_, naam), "wb") as f:
                f.write(pdf_met_paginas(inhouden))
            waarheid.write(json.dumps({"bestand": naam, "codes": codes}, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
