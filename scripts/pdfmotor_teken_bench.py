#!/usr/bin/env python3
"""Benchmark of the PDF engine's drawn text beside pdftoppm (poppler).

  python3 scripts/pdfmotor_teken_bench.py [--map MAP] [--bouw MAP] [--geen-bouw] [PDF ...]

Takes the text pages of the glyph tests (reportlab with the standard fonts
and with embedded TrueType, Ghostscript's Type1C and CID-keyed CFF, OpenType
with compact outlines) and the LibreOffice fixtures, and makes a pdfTeX page
in MAP (default build/pdfmotor_teken_bench/invoer) when pdflatex is
installed; more PDFs may be named. Builds bench/pdfmotor_teken_bench.cpp in a release build without
sanitizers (--bouw, default build/pdfmotor_teken_bench/bouw), renders every
page at 100 dpi with it and with pdftoppm -r 100 -gray, and prints per
producer:
  inkt    the share of pdftoppm's ink pixels (darker than 160) that the
          engine also inks within one pixel (a one-pixel dilation);
  woorden the share of pdftotext's words that Tesseract (eng+nld) reads on
          the engine's rendering;
  s/pag   the engine's and pdftoppm's wall time per page (one run each; time
          them side by side with a benchmark tool for steady figures).
"""

import argparse
import collections
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

WORTEL = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))


def maak_invoer(map_):
    os.makedirs(map_, exist_ok=True)
    # The letters of the glyph tests (scripts/pdfmotor_maak_letterfixtures.py made them).
    fixtures = os.path.join(WORTEL, "tests", "pdfmotor", "fixtures")
    lijst = [("reportlab standaard", os.path.join(fixtures, "brief_standaard.pdf")),
             ("reportlab TrueType", os.path.join(fixtures, "brief_ingebed.pdf")),
             ("Ghostscript Type1C", os.path.join(fixtures, "brief_type1c.pdf")),
             ("Ghostscript CID-CFF", os.path.join(fixtures, "brief_cff_cid.pdf")),
             ("OpenType (CFF)", os.path.join(fixtures, "brief_opentype.pdf")),
             ("OpenType (CFF)", os.path.join(fixtures, "brief_opentype_cid.pdf"))]
    for naam in ["lo_verslag.pdf"]:
        lijst.append(("LibreOffice", os.path.join(WORTEL, "tests", "controle", "fixtures", naam)))
    lijst.append(("LibreOffice", os.path.join(WORTEL, "tests", "invullen", "fixtures", "writer_formulier.pdf")))
    if shutil.which("pdflatex"):
        tex = os.path.join(map_, "tex.tex")
        with open(tex, "w") as f:
            f.write(r"""\documentclass{article}
\begin{document}
\section{Inleiding}
Dit is een proefdocument voor de weergave van tekst. De gemeente stuurt u hierbij de aanslag
voor het jaar 2026. \emph{Let op:} het bedrag van \textbf{EUR 312,40} moet voor 1 april betaald
zijn. Bij vragen kunt u bellen met het klantcontactcentrum, op werkdagen van 9 tot 17 uur.
\section{Bezwaar}
Bent u het niet eens met de aanslag, dan kunt u binnen zes weken bezwaar maken. Vermeld daarbij
uw naam, adres, het aanslagnummer en de reden van uw bezwaar. $E = mc^2$.
\end{document}
""")
        subprocess.run(["pdflatex", "-interaction=nonstopmode", "tex.tex"], cwd=map_, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        lijst.append(("pdfTeX", os.path.join(map_, "tex.pdf")))
    return lijst


def lees_pgm(pad):
    with open(pad, "rb") as f:
        d = f.read()
    kop = d.split(maxsplit=4)
    b, h = int(kop[1]), int(kop[2])
    return b, h, d[len(d) - b * h:]


def inkt(ons, ref):
    b1, h1, a = ons
    b2, h2, r = ref
    b, h = min(b1, b2), min(h1, h2)
    gedekt = totaal = 0
    for y in range(h):
        for x in range(b):
            if r[y * b2 + x] >= 160:
                continue
            totaal += 1
            if any(a[yy * b1 + xx] < 160 for yy in range(max(0, y - 1), min(h, y + 2))
                   for xx in range(max(0, x - 1), min(b, x + 2))):
                gedekt += 1
    return gedekt, totaal


def woorden(tekst):
    return collections.Counter(w.lower() for w in re.findall(r"[A-Za-z0-9\u00C0-\u024F]{2,}", tekst))


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--map", default=os.path.join(WORTEL, "build", "pdfmotor_teken_bench", "invoer"))
    a.add_argument("--bouw", default=os.path.join(WORTEL, "build", "pdfmotor_teken_bench", "bouw"))
    a.add_argument("--geen-bouw", action="store_true")
    a.add_argument("pdfs", nargs="*")
    args = a.parse_args()
    bouw = os.path.abspath(args.bouw)
    if not args.geen_bouw:
        subprocess.run(["cmake", "-S", WORTEL, "-B", bouw, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DQUORVEL_SANITIZERS=OFF"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", bouw, "-j", "2", "--target", "pdfmotor_teken_bench"], check=True,
                       stdout=subprocess.DEVNULL)
    programma = os.path.join(bouw, "bench", "pdfmotor_teken_bench")
    lijst = maak_invoer(os.path.abspath(args.map)) + [("eigen", p) for p in args.pdfs]
    per = collections.OrderedDict()
    for producent, pdf in lijst:
        with tempfile.TemporaryDirectory() as tmp:
            ons, ref = os.path.join(tmp, "ons"), os.path.join(tmp, "ref")
            os.makedirs(ons)
            os.makedirs(ref)
            t0 = time.monotonic()
            subprocess.run([programma, pdf, ons], check=True)
            t1 = time.monotonic()
            subprocess.run(["pdftoppm", "-r", "100", "-gray", pdf, os.path.join(ref, "p")], check=True)
            t2 = time.monotonic()
            paginas = sorted(glob.glob(os.path.join(ref, "p-*.pgm")))
            s = per.setdefault(producent, [0, 0, 0, 0, 0.0, 0.0, 0])
            s[4] += t1 - t0
            s[5] += t2 - t1
            for i, rp in enumerate(paginas, start=1):
                op = os.path.join(ons, "p-%d.pgm" % i)
                if not os.path.exists(op):
                    continue
                g, t = inkt(lees_pgm(op), lees_pgm(rp))
                s[0] += g
                s[1] += t
                gelezen = subprocess.run(["tesseract", op, "-", "-l", "eng+nld"], capture_output=True,
                                         text=True).stdout
                verwacht = subprocess.run(["pdftotext", "-f", str(i), "-l", str(i), pdf, "-"], capture_output=True,
                                          text=True).stdout
                w_v, w_g = woorden(verwacht), woorden(gelezen)
                s[2] += sum(min(n, w_g[w]) for w, n in w_v.items())
                s[3] += sum(w_v.values())
                s[6] += 1
    print("%-22s %6s %8s %8s %12s %12s" % ("producent", "pag.", "inkt", "woorden", "ons s/pag", "poppler s/pag"))
    for p, s in per.items():
        n = max(s[6], 1)
        print("%-22s %6d %8.3f %8.3f %12.3f %12.3f" % (p, s[6], s[0] / max(s[1], 1), s[2] / max(s[3], 1), s[4] / n,
                                                       s[5] / n))


if __name__ == "__main__":
    sys.exit(main())
