#!/usr/bin/env python3
"""Benchmark of the PDF engine's drawn text beside pdftoppm (poppler).

  python3 scripts/pdfmotor_teken_bench.py [--lijst TSV] [--per-pdf K | --alle]
                                          [--ocr-dpi DPI] [--banen N] [--uitvoer MAP] [--geen-bouw] [PDF ...]

The PDFs, each with its producer:
  (default)   the text pages of the glyph tests (reportlab with the standard
              fonts and with embedded TrueType, Ghostscript's Type1C and
              CID-keyed CFF, OpenType with compact outlines), the LibreOffice
              fixtures, and a pdfTeX page made here when pdflatex is installed;
  --lijst TSV lines "producer<TAB>path" of your own;
  PDF ...     further PDFs, under the producer "eigen".

Pages: --per-pdf K (default 5) takes K pages spread evenly over every PDF
(the first, the last and the ones between; every page of shorter PDFs);
--alle takes every page. The same rule holds for every producer.

Builds bench/pdfmotor_teken_bench.cpp in a release build without sanitizers
(build/pdfmotor_teken_bench/bouw), and for every page:
  inkt     renders it at 100 dpi with the engine and with pdftoppm -r 100
           -gray; the share of pdftoppm's ink pixels (darker than 160) that
           the engine also inks within one pixel (a one-pixel dilation);
  woorden  on pages where pdftotext gives at least 20 words in Latin script
           (the scripts of Tesseract's eng and nld models), renders the page
           with the engine at --ocr-dpi (default 300) and counts the share
           of pdftotext's words (lower case, NFKC, two characters or more)
           that Tesseract (eng+nld) reads there;
  tijd     the wall time of the engine's and of pdftoppm's 100-dpi render
           of the page, each a process of its own (start and document load
           included), run side by side on --banen workers (default 2).

Prints a table per producer, writes every page's figures to
MAP/paginas.tsv (default MAP build/pdfmotor_teken_bench/uitslag), and, per
producer, two shell scripts MAP/tijd/<producer>.ons.sh and .poppler.sh that
render the same pages with the engine and with pdftoppm, for timing the two
side by side with a benchmark tool.
"""

import argparse
import collections
import concurrent.futures
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

WORTEL = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
DONKER = 160        # a pixel darker than this is ink
MIN_WOORDEN = 20    # a page with fewer words in Latin script is no text page for Tesseract


def standaard_lijst(map_):
    """The committed fixtures with their producers, and a pdfTeX page when pdflatex is there."""
    os.makedirs(map_, exist_ok=True)
    fixtures = os.path.join(WORTEL, "tests", "pdfmotor", "fixtures")
    lijst = [("reportlab standaard", os.path.join(fixtures, "brief_standaard.pdf")),
             ("reportlab TrueType", os.path.join(fixtures, "brief_ingebed.pdf")),
             ("Ghostscript Type1C", os.path.join(fixtures, "brief_type1c.pdf")),
             ("Ghostscript CID-CFF", os.path.join(fixtures, "brief_cff_cid.pdf")),
             ("OpenType (CFF)", os.path.join(fixtures, "brief_opentype.pdf")),
             ("OpenType (CFF)", os.path.join(fixtures, "brief_opentype_cid.pdf")),
             ("LibreOffice", os.path.join(WORTEL, "tests", "controle", "fixtures", "lo_verslag.pdf")),
             ("LibreOffice", os.path.join(WORTEL, "tests", "invullen", "fixtures", "writer_formulier.pdf"))]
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
        if os.path.exists(os.path.join(map_, "tex.pdf")):
            lijst.append(("pdfTeX", os.path.join(map_, "tex.pdf")))
    return lijst


def lees_lijst(pad):
    """Lines "producer<TAB>path"; empty lines and lines starting with # are skipped."""
    lijst = []
    with open(pad, encoding="utf-8") as f:
        for regel in f:
            regel = regel.rstrip("\n")
            if not regel.strip() or regel.startswith("#"):
                continue
            producent, _, bestand = regel.partition("\t")
            lijst.append((producent.strip(), os.path.expanduser(bestand.strip())))
    return lijst


def paginatal(pdf):
    uit = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, errors="replace").stdout
    m = re.search(r"^Pages:\s+(\d+)", uit, re.M)
    return int(m.group(1)) if m else 0


def steekproef(n, k):
    """k pages spread evenly over pages 1..n, the first and the last among them; every page when k is 0."""
    if k <= 0 or n <= k:
        return list(range(1, n + 1))
    if k == 1:
        return [1]
    return sorted({1 + round(i * (n - 1) / (k - 1)) for i in range(k)})


def lees_pgm(pad):
    """(width, height, grey bytes) of a binary PGM."""
    with open(pad, "rb") as f:
        d = f.read()
    velden, pos = [], 0
    while len(velden) < 4:
        while d[pos:pos + 1].isspace():
            pos += 1
        if d[pos:pos + 1] == b"#":
            pos = d.index(b"\n", pos)
            continue
        eind = pos
        while not d[eind:eind + 1].isspace():
            eind += 1
        velden.append(d[pos:eind])
        pos = eind
    b, h = int(velden[1]), int(velden[2])
    return b, h, d[pos + 1:pos + 1 + b * h]


_INKT = bytes(1 if v < DONKER else 0 for v in range(256))


def _masker(beeld, b, h):
    """The ink of the top-left b x h pixels as one integer, a byte per pixel and a blank column after each row."""
    bb, _, pix = beeld
    rijen = [pix[y * bb:y * bb + b].translate(_INKT) + b"\0" for y in range(h)]
    return int.from_bytes(b"".join(rijen), "big")


def inkt(ons, ref):
    """(pixels of ref's ink that ons inks within one pixel, pixels of ref's ink), over the part both cover."""
    b, h = min(ons[0], ref[0]), min(ons[1], ref[1])
    if b <= 0 or h <= 0:
        return 0, 0
    rij = 8 * (b + 1)
    m = _masker(ons, b, h)
    m |= (m << 8) | (m >> 8)          # left and right; the blank column stops a row running into the next
    m |= (m << rij) | (m >> rij)      # up and down
    r = _masker(ref, b, h)
    return (r & m).bit_count(), r.bit_count()


def woorden(tekst):
    """The words of a text in Latin script, lower case, two characters or more, with how often each occurs."""
    tekst = unicodedata.normalize("NFKC", tekst).lower()
    return collections.Counter(w for w in re.findall(r"[^\W_]{2,}", tekst)
                               if all(ord(c) < 0x250 for c in w))


def woordovereenkomst(verwacht, gelezen):
    """(words of verwacht also in gelezen, counted as often as both have them; words of verwacht)."""
    return sum(min(n, gelezen[w]) for w, n in verwacht.items()), sum(verwacht.values())


def teken_ons(programma, pdf, pagina, dpi, map_):
    subprocess.run([programma, "-r", str(dpi), "-f", str(pagina), "-l", str(pagina), pdf, map_],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    return os.path.join(map_, "p-%d.pgm" % pagina)


def poppler_opdracht(pdf, pagina, voorvoegsel):
    return ["pdftoppm", "-r", "100", "-gray", "-f", str(pagina), "-l", str(pagina), "-singlefile", pdf,
            voorvoegsel]


def meet_pagina(programma, pdf, pagina, ocr_dpi):
    """The figures of one page: ink, words, times; a field is None where it could not be measured."""
    uit = {"inkt": None, "gedekt": 0, "totaal": 0, "woorden": None, "gevonden": 0, "verwacht": 0,
           "ons_s": None, "poppler_s": None}
    with tempfile.TemporaryDirectory() as tmp:
        t0 = time.monotonic()
        ons = teken_ons(programma, pdf, pagina, 100, tmp)
        t1 = time.monotonic()
        subprocess.run(poppler_opdracht(pdf, pagina, os.path.join(tmp, "ref")), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600)
        t2 = time.monotonic()
        ref = os.path.join(tmp, "ref.pgm")
        if os.path.exists(ref):
            uit["poppler_s"] = t2 - t1
        if os.path.exists(ons):
            uit["ons_s"] = t1 - t0
        if os.path.exists(ons) and os.path.exists(ref):
            g, t = inkt(lees_pgm(ons), lees_pgm(ref))
            uit.update(gedekt=g, totaal=t, inkt=g / t if t else None)
        verwacht = woorden(subprocess.run(["pdftotext", "-f", str(pagina), "-l", str(pagina), pdf, "-"],
                                          capture_output=True, text=True, errors="replace", timeout=600).stdout)
        if sum(verwacht.values()) >= MIN_WOORDEN:
            ocr_map = os.path.join(tmp, "ocr")
            os.makedirs(ocr_map)
            beeld = teken_ons(programma, pdf, pagina, ocr_dpi, ocr_map)
            gelezen = collections.Counter()
            if os.path.exists(beeld):
                omgeving = dict(os.environ, OMP_THREAD_LIMIT="1")
                gelezen = woorden(subprocess.run(["tesseract", beeld, "-", "-l", "eng+nld", "--dpi", str(ocr_dpi)],
                                                 capture_output=True, text=True, errors="replace", env=omgeving,
                                                 timeout=600).stdout)
            g, t = woordovereenkomst(verwacht, gelezen)
            uit.update(gevonden=g, verwacht=t, woorden=g / t)
    return uit


def bouw(map_):
    subprocess.run(["cmake", "-S", WORTEL, "-B", map_, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUORVEL_SANITIZERS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", map_, "-j", "2", "--target", "pdfmotor_teken_bench"], check=True,
                   stdout=subprocess.DEVNULL)


def schrijf_tijdscripts(map_, programma, per_producent):
    """Per producer a script that renders its pages with the engine and one that does so with pdftoppm."""
    os.makedirs(map_, exist_ok=True)
    for producent, paginas in per_producent.items():
        naam = re.sub(r"[^A-Za-z0-9]+", "_", producent).strip("_") or "x"
        ons = ["#!/bin/sh", "d=$(mktemp -d)"]
        ref = ["#!/bin/sh", "d=$(mktemp -d)"]
        for pdf, p in paginas:
            ons.append(" ".join(shlex.quote(x) for x in [programma, "-r", "100", "-f", str(p), "-l", str(p), pdf])
                       + ' "$d"')
            ref.append(" ".join(shlex.quote(x) for x in poppler_opdracht(pdf, p, "")[:-1]) + ' "$d/p"')
        for regels, soort in ((ons, "ons"), (ref, "poppler")):
            regels.append('rm -rf "$d"')
            with open(os.path.join(map_, "%s.%s.sh" % (naam, soort)), "w") as f:
                f.write("\n".join(regels) + "\n")


def fmt(x, vorm="%.3f"):
    return "-" if x is None else vorm % x


def main():
    a = argparse.ArgumentParser(description="Drawn text of the PDF engine beside pdftoppm and Tesseract.")
    a.add_argument("--lijst", help="a file of lines producer<TAB>path")
    a.add_argument("--per-pdf", type=int, default=5, help="pages per PDF, spread evenly (default 5)")
    a.add_argument("--alle", action="store_true", help="every page of every PDF")
    a.add_argument("--ocr-dpi", type=int, default=300)
    a.add_argument("--banen", type=int, default=2, help="pages measured side by side (default 2)")
    a.add_argument("--uitvoer", default=os.path.join(WORTEL, "build", "pdfmotor_teken_bench", "uitslag"))
    a.add_argument("--bouw", default=os.path.join(WORTEL, "build", "pdfmotor_teken_bench", "bouw"))
    a.add_argument("--geen-bouw", action="store_true")
    a.add_argument("pdfs", nargs="*")
    args = a.parse_args()
    bouwmap = os.path.abspath(args.bouw)
    if not args.geen_bouw:
        bouw(bouwmap)
    programma = os.path.join(bouwmap, "bench", "pdfmotor_teken_bench")
    uitvoer = os.path.abspath(args.uitvoer)
    if args.lijst:
        lijst = lees_lijst(args.lijst)
    else:
        lijst = standaard_lijst(os.path.join(uitvoer, "invoer"))
    lijst += [("eigen", os.path.abspath(p)) for p in args.pdfs]

    taken, per_producent = [], collections.OrderedDict()
    for producent, pdf in lijst:
        if not os.path.exists(pdf):
            print("ontbreekt: %s (%s)" % (pdf, producent), file=sys.stderr)
            continue
        for p in steekproef(paginatal(pdf), 0 if args.alle else args.per_pdf):
            taken.append((producent, pdf, p))
            per_producent.setdefault(producent, []).append((pdf, p))
    schrijf_tijdscripts(os.path.join(uitvoer, "tijd"), programma, per_producent)

    uitslagen = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.banen)) as pool:
        toekomst = [pool.submit(meet_pagina, programma, pdf, p, args.ocr_dpi) for _, pdf, p in taken]
        for (producent, pdf, p), f in zip(taken, toekomst):
            uitslagen.append((producent, pdf, p, f.result()))

    os.makedirs(uitvoer, exist_ok=True)
    with open(os.path.join(uitvoer, "paginas.tsv"), "w", encoding="utf-8") as f:
        f.write("producent\tpdf\tpagina\tinkt\twoorden\tons_s\tpoppler_s\n")
        for producent, pdf, p, u in uitslagen:
            f.write("\t".join([producent, pdf, str(p), fmt(u["inkt"]), fmt(u["woorden"]), fmt(u["ons_s"], "%.4f"),
                               fmt(u["poppler_s"], "%.4f")]) + "\n")

    print("%-24s %5s %5s %7s %7s %6s %7s %9s %9s %6s" % ("producent", "pdfs", "pag.", "inkt", "<0.95", "tekst",
                                                          "woorden", "ons ms", "poppler ms", "x"))
    for producent in per_producent:
        rijen = [u for pr, _, _, u in uitslagen if pr == producent]
        pdfs = len({pdf for pr, pdf, _, _ in uitslagen if pr == producent})
        gedekt, totaal = sum(u["gedekt"] for u in rijen), sum(u["totaal"] for u in rijen)
        onder = sum(1 for u in rijen if u["inkt"] is not None and u["inkt"] < 0.95)
        tekst = [u for u in rijen if u["woorden"] is not None]
        gevonden, verwacht = sum(u["gevonden"] for u in tekst), sum(u["verwacht"] for u in tekst)
        beide = [u for u in rijen if u["ons_s"] is not None and u["poppler_s"] is not None]
        ons_ms = 1000 * sum(u["ons_s"] for u in beide) / len(beide) if beide else None
        pop_ms = 1000 * sum(u["poppler_s"] for u in beide) / len(beide) if beide else None
        print("%-24s %5d %5d %7s %7d %6d %7s %9s %9s %6s" % (
            producent[:24], pdfs, len(rijen), fmt(gedekt / totaal if totaal else None), onder, len(tekst),
            fmt(gevonden / verwacht if verwacht else None), fmt(ons_ms, "%.1f"), fmt(pop_ms, "%.1f"),
            fmt(ons_ms / pop_ms if ons_ms and pop_ms else None, "%.2f")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
