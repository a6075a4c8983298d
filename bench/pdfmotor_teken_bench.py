#!/usr/bin/env python3
"""Benchmark of the PDF engine's drawn text beside pdftoppm (poppler).

  python3 bench/pdfmotor_teken_bench.py [--korpus] [--lijst TSV] [--per-pdf K | --alle]
      [--ocr-per-pdf K] [--ocr-dpi DPI] [--pdfium] [--banen N] [--uitvoer MAP] [--geen-bouw]
      [--alleen-tijdscripts] [--cpu [--herhaal N]] [PDF ...]

The PDFs, each with its producer:
  (default)   the text pages of the glyph tests (reportlab with the standard
              fonts and with embedded TrueType, Ghostscript's Type1C and
              CID-keyed CFF, OpenType with compact outlines), the LibreOffice
              fixtures, and a pdfTeX page made here when pdflatex is installed;
  --korpus    the real-PDF corpus of tests/pdfmotor/korpus.tsv, read through
              bench/korpus.py, with its producer families (scripts/setup.sh
              installs the packages);
  --lijst TSV lines "producer<TAB>path" of your own;
  PDF ...     further PDFs, under the producer "eigen".

Pages: --per-pdf K (default 5) takes K pages spread evenly over every PDF
(the first, the last and the ones between; every page of shorter PDFs);
--alle takes every page. Tesseract reads the pages of --ocr-per-pdf K
(default 5) chosen the same way, among them. The same rules hold for every
producer.

Builds bench/pdfmotor_teken_bench.cpp in a release build without sanitizers
(build/pdfmotor_teken_bench/bouw), and for every page:
  inkt     renders it at 100 dpi with the engine and with pdftoppm -r 100
           -gray; the share of pdftoppm's ink pixels (darker than 160) that
           the engine also inks within one pixel (a one-pixel dilation);
  woorden  on the pages for Tesseract where pdftotext gives at least 20
           words in Latin script (the script of Tesseract's eng and nld
           models installed here), renders the page
           with the engine at --ocr-dpi (default 300) and counts the share
           of pdftotext's words (lower case, NFKC, two characters or more)
           that Tesseract (eng+nld) reads there; beside it, as a yardstick
           of what Tesseract reads at all, the same for pdftoppm's rendering
           at that resolution ("(poppler)");
  tijd     the wall time of the engine's and of pdftoppm's 100-dpi render
           of the page, each a process of its own (start and document load
           included), run side by side on --banen workers (default 2);
  --pdfium also renders the page with real PDFium (tests/orakels/pdfium_teken.mjs,
           after npm ci there) and prints its own ink agreement with
           pdftoppm ("(pdfium)", a yardstick of how far the two references
           differ) and the share of PDFium's ink that the engine inks
           ("~pdfium").

--cpu measures only cost, no drawing quality: every page at 100 and at 300
dpi with the engine (into the colour bitmap the reading window uses, and
into a grey bitmap as pdftoppm -gray draws: -grijs) and with pdftoppm -gray,
each run a process of its own
(start and document load included) measured by the kernel's own accounting
of the finished child: CPU seconds (user + system) and peak resident memory,
the median of --herhaal N runs (default 3), the runs one after another.
Prints per producer and resolution the CPU per page of the three, the
ratios of ours to pdftoppm's (the sums over the pages; and the largest
single page, grey), and peak memory per page (median and largest); writes
every page to MAP/kosten.tsv.

Prints a table per producer, writes every page's figures to
MAP/paginas.tsv (default MAP build/pdfmotor_teken_bench/uitslag), and, per
producer, two shell scripts MAP/tijd/<producer>.ons.sh and .poppler.sh that
render the same pages with the engine and with pdftoppm, for timing the two
side by side with a benchmark tool (--alleen-tijdscripts writes only those).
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


def lees_ocr(beeld, dpi):
    """The words Tesseract (eng+nld, one thread) reads on a picture; none when there is no picture."""
    if not os.path.exists(beeld):
        return collections.Counter()
    omgeving = dict(os.environ, OMP_THREAD_LIMIT="1")
    return woorden(subprocess.run(["tesseract", beeld, "-", "-l", "eng+nld", "--dpi", str(dpi)], capture_output=True,
                                  text=True, errors="replace", env=omgeving, timeout=600).stdout)


def poppler_opdracht(pdf, pagina, voorvoegsel, dpi=100):
    return ["pdftoppm", "-r", str(dpi), "-gray", "-f", str(pagina), "-l", str(pagina), "-singlefile", pdf,
            voorvoegsel]


def teken_pdfium(pdf, pagina, map_):
    """PDFium's own rendering at 100 dpi (tests/orakels, after npm ci there); None when it gave none."""
    voorvoegsel = os.path.join(map_, "pdfium")
    subprocess.run(["node", os.path.join(WORTEL, "tests", "orakels", "pdfium_teken.mjs"), pdf, "100", voorvoegsel,
                    str(pagina)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    pad = "%s-%d.pgm" % (voorvoegsel, pagina)
    return lees_pgm(pad) if os.path.exists(pad) else None


def meet_pagina(programma, pdf, pagina, ocr_dpi, met_ocr, met_pdfium):
    """The figures of one page: ink, words, times; a field is None where it could not be measured."""
    uit = {"inkt": None, "gedekt": 0, "totaal": 0, "woorden": None, "woorden_ref": None, "gevonden": 0,
           "gevonden_ref": 0, "verwacht": 0, "ons_s": None, "poppler_s": None, "gedekt_pdfium": None,
           "gedekt_van_pdfium": 0, "totaal_pdfium": 0}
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
            pdfium = teken_pdfium(pdf, pagina, tmp) if met_pdfium else None
            if pdfium:
                g_p, _ = inkt(pdfium, lees_pgm(ref))
                g_o, t_o = inkt(lees_pgm(ons), pdfium)
                uit.update(gedekt_pdfium=g_p, gedekt_van_pdfium=g_o, totaal_pdfium=t_o)
        if not met_ocr:
            return uit
        verwacht = woorden(subprocess.run(["pdftotext", "-f", str(pagina), "-l", str(pagina), pdf, "-"],
                                          capture_output=True, text=True, errors="replace", timeout=600).stdout)
        if sum(verwacht.values()) >= MIN_WOORDEN:
            ocr_map = os.path.join(tmp, "ocr")
            os.makedirs(ocr_map)
            ons_beeld = teken_ons(programma, pdf, pagina, ocr_dpi, ocr_map)
            ref_voorvoegsel = os.path.join(ocr_map, "ref")
            subprocess.run(poppler_opdracht(pdf, pagina, ref_voorvoegsel, ocr_dpi), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=600)
            g, t = woordovereenkomst(verwacht, lees_ocr(ons_beeld, ocr_dpi))
            g_ref, _ = woordovereenkomst(verwacht, lees_ocr(ref_voorvoegsel + ".pgm", ocr_dpi))
            uit.update(gevonden=g, gevonden_ref=g_ref, verwacht=t, woorden=g / t, woorden_ref=g_ref / t)
    return uit


def bouw(map_):
    subprocess.run(["cmake", "-S", WORTEL, "-B", map_, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUORVEL_SANITIZERS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", map_, "-j", "2", "--target", "pdfmotor_teken_bench"], check=True,
                   stdout=subprocess.DEVNULL)


def schrijf_tijdscripts(map_, programma, per_producent):
    """Per producer and resolution a script that renders its pages with the engine and one that does so with
    pdftoppm: MAP/<producer>.ons.sh and .poppler.sh at 100 dpi, <producer>.300.ons.sh and .300.poppler.sh."""
    os.makedirs(map_, exist_ok=True)
    for producent, paginas in per_producent.items():
        naam = re.sub(r"[^A-Za-z0-9]+", "_", producent).strip("_") or "x"
        for dpi, achter in ((100, ""), (300, ".300")):
            ons = ["#!/bin/sh", "d=$(mktemp -d)"]
            ref = ["#!/bin/sh", "d=$(mktemp -d)"]
            for pdf, p in paginas:
                ons.append(" ".join(shlex.quote(x) for x in [programma, "-r", str(dpi), "-f", str(p), "-l", str(p), pdf])
                           + ' "$d"')
                ref.append(" ".join(shlex.quote(x) for x in poppler_opdracht(pdf, p, "", dpi)[:-1]) + ' "$d/p"')
            for regels, soort in ((ons, "ons"), (ref, "poppler")):
                regels.append('rm -rf "$d"')
                with open(os.path.join(map_, "%s%s.%s.sh" % (naam, achter, soort)), "w") as f:
                    f.write("\n".join(regels) + "\n")


def kosten(opdracht):
    """CPU seconds (user + system) and peak resident memory in MB of one run of a command, as the kernel
    accounts the finished child; None when it failed. The memory comes through /usr/bin/time when it is
    there: a child of this Python process keeps Python's own size as its least peak."""
    with tempfile.TemporaryDirectory() as tmp:
        geheugen = os.path.join(tmp, "geheugen")
        voor = ["/usr/bin/time", "-f", "%M", "-o", geheugen] if os.path.exists("/usr/bin/time") else []
        proces = subprocess.Popen(voor + [x.replace("{MAP}", tmp) for x in opdracht], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        _, status, gebruik = os.wait4(proces.pid, 0)
        proces.returncode = os.waitstatus_to_exitcode(status)
        piek_kb = gebruik.ru_maxrss
        if voor and os.path.exists(geheugen):
            with open(geheugen) as f:
                regels = f.read().split()
            piek_kb = int(regels[-1]) if regels and regels[-1].isdigit() else piek_kb
    if proces.returncode != 0:
        return None
    return gebruik.ru_utime + gebruik.ru_stime, piek_kb / 1024


def mediaan(waarden):
    w = sorted(waarden)
    return w[len(w) // 2] if w else None


def meet_kosten(programma, taken, herhaal, uitvoer):
    """--cpu: per page and resolution the median CPU and memory of the engine (into the colour bitmap the
    reading window uses, and into a grey one as pdftoppm -gray draws) and of pdftoppm; prints the table."""
    soorten = ("ons", "grijs", "ref")
    rijen = []
    for i, (producent, pdf, p, _) in enumerate(taken, start=1):
        for dpi in (100, 300):
            ons_opdracht = [programma, "-r", str(dpi), "-f", str(p), "-l", str(p), pdf, "{MAP}"]
            opdrachten = {"ons": ons_opdracht, "grijs": ons_opdracht[:1] + ["-grijs"] + ons_opdracht[1:],
                          "ref": poppler_opdracht(pdf, p, os.path.join("{MAP}", "p"), dpi)}
            runs = {s: [] for s in soorten}
            for _ in range(max(1, herhaal)):
                for s in soorten:
                    runs[s].append(kosten(opdrachten[s]))
            if any(None in r for r in runs.values()):
                continue
            rij = {"producent": producent, "pdf": pdf, "pagina": p, "dpi": dpi}
            for s in soorten:
                rij[s + "_s"] = mediaan([x[0] for x in runs[s]])
                rij[s + "_mb"] = mediaan([x[1] for x in runs[s]])
            rijen.append(rij)
        print("\r%d/%d pagina's" % (i, len(taken)), end="", file=sys.stderr, flush=True)
    print(file=sys.stderr)
    os.makedirs(uitvoer, exist_ok=True)
    with open(os.path.join(uitvoer, "kosten.tsv"), "w", encoding="utf-8") as f:
        f.write("producent\tpdf\tpagina\tdpi\tons_cpu_s\tgrijs_cpu_s\tpoppler_cpu_s\tons_mb\tgrijs_mb\tpoppler_mb\n")
        for r in rijen:
            f.write("%s\t%s\t%d\t%d\t%.4f\t%.4f\t%.4f\t%.1f\t%.1f\t%.1f\n" % (
                r["producent"], r["pdf"], r["pagina"], r["dpi"], r["ons_s"], r["grijs_s"], r["ref_s"], r["ons_mb"],
                r["grijs_mb"], r["ref_mb"]))
    print("CPU ms per page (x: ours over pdftoppm's, summed over the pages; max: the largest single page) and")
    print("peak MB per page (median, largest), colour and grey beside pdftoppm -gray")
    print("%-14s %4s %4s %7s %7s %7s %5s %5s %5s %11s %11s %11s" % (
        "producent", "dpi", "pag.", "kleur", "grijs", "popp.", "x kl.", "x gr.", "max", "MB kleur", "MB grijs",
        "MB popp."))
    for producent in dict.fromkeys(r["producent"] for r in rijen):
        for dpi in (100, 300):
            d = [r for r in rijen if r["producent"] == producent and r["dpi"] == dpi]
            if not d:
                continue
            som = {s: sum(r[s + "_s"] for r in d) for s in soorten}
            x_max = max((r["grijs_s"] / r["ref_s"] for r in d if r["ref_s"] > 0), default=None)
            mb = {s: "%5.1f %5.1f" % (mediaan([r[s + "_mb"] for r in d]), max(r[s + "_mb"] for r in d)) for s in soorten}
            print("%-14s %4d %4d %7.1f %7.1f %7.1f %5s %5s %5s %11s %11s %11s" % (
                producent[:14], dpi, len(d), 1000 * som["ons"] / len(d), 1000 * som["grijs"] / len(d),
                1000 * som["ref"] / len(d), fmt(som["ons"] / som["ref"] if som["ref"] else None, "%.2f"),
                fmt(som["grijs"] / som["ref"] if som["ref"] else None, "%.2f"), fmt(x_max, "%.2f"), mb["ons"],
                mb["grijs"], mb["ref"]))
    return 0


def korpus_lijst():
    sys.path.insert(0, os.path.join(WORTEL, "bench"))
    import korpus
    return [(i.maker, korpus.pdf_pad(i)) for i in korpus.aanwezig()]


def fmt(x, vorm="%.3f"):
    return "-" if x is None else vorm % x


def pdfium_kolommen(rijen):
    """PDFium's ink agreement with pdftoppm on the same pages, and the share of PDFium's ink that the engine inks."""
    met = [u for u in rijen if u["gedekt_pdfium"] is not None]
    g, t = sum(u["gedekt_pdfium"] for u in met), sum(u["totaal"] for u in met)
    g_o, t_o = sum(u["gedekt_van_pdfium"] for u in met), sum(u["totaal_pdfium"] for u in met)
    return " %8s %8s" % (fmt(g / t if t else None), fmt(g_o / t_o if t_o else None))


def main():
    a = argparse.ArgumentParser(description="Drawn text of the PDF engine beside pdftoppm and Tesseract.")
    a.add_argument("--korpus", action="store_true", help="the real-PDF corpus of tests/pdfmotor/korpus.tsv")
    a.add_argument("--lijst", help="a file of lines producer<TAB>path")
    a.add_argument("--per-pdf", type=int, default=5, help="pages per PDF, spread evenly (default 5)")
    a.add_argument("--alle", action="store_true", help="every page of every PDF")
    a.add_argument("--ocr-per-pdf", type=int, default=5, help="pages per PDF that Tesseract reads (default 5)")
    a.add_argument("--pdfium", action="store_true", help="also set PDFium's own rendering beside pdftoppm's")
    a.add_argument("--ocr-dpi", type=int, default=300)
    a.add_argument("--banen", type=int, default=2, help="pages measured side by side (default 2)")
    a.add_argument("--uitvoer", default=os.path.join(WORTEL, "build", "pdfmotor_teken_bench", "uitslag"))
    a.add_argument("--bouw", default=os.path.join(WORTEL, "build", "pdfmotor_teken_bench", "bouw"))
    a.add_argument("--geen-bouw", action="store_true")
    a.add_argument("--alleen-tijdscripts", action="store_true", help="write the timing scripts and measure nothing")
    a.add_argument("--cpu", action="store_true", help="CPU and memory per page at 100 and 300 dpi beside pdftoppm")
    a.add_argument("--herhaal", type=int, default=3, help="runs per page and program for --cpu (the median)")
    a.add_argument("pdfs", nargs="*")
    args = a.parse_args()
    bouwmap = os.path.abspath(args.bouw)
    if not args.geen_bouw:
        bouw(bouwmap)
    programma = os.path.join(bouwmap, "bench", "pdfmotor_teken_bench")
    uitvoer = os.path.abspath(args.uitvoer)
    if args.korpus:
        lijst = korpus_lijst()
    elif args.lijst:
        lijst = lees_lijst(args.lijst)
    else:
        lijst = standaard_lijst(os.path.join(uitvoer, "invoer"))
    lijst += [("eigen", os.path.abspath(p)) for p in args.pdfs]

    taken, per_producent = [], collections.OrderedDict()
    for producent, pdf in lijst:
        if not os.path.exists(pdf):
            print("ontbreekt: %s (%s)" % (pdf, producent), file=sys.stderr)
            continue
        n = paginatal(pdf)
        ocr = set(steekproef(n, args.ocr_per_pdf)) if args.ocr_per_pdf > 0 else set()
        for p in steekproef(n, 0 if args.alle else args.per_pdf):
            taken.append((producent, pdf, p, p in ocr))
            per_producent.setdefault(producent, []).append((pdf, p))
    schrijf_tijdscripts(os.path.join(uitvoer, "tijd"), programma, per_producent)
    if args.alleen_tijdscripts:
        print(os.path.join(uitvoer, "tijd"))
        return 0
    if args.cpu:
        return meet_kosten(programma, taken, args.herhaal, uitvoer)

    uitslagen = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.banen)) as pool:
        toekomst = [pool.submit(meet_pagina, programma, pdf, p, args.ocr_dpi, ocr, args.pdfium) for _, pdf, p, ocr in taken]
        for i, ((producent, pdf, p, _), f) in enumerate(zip(taken, toekomst), start=1):
            uitslagen.append((producent, pdf, p, f.result()))
            print("\r%d/%d pagina's" % (i, len(taken)), end="", file=sys.stderr, flush=True)
    print(file=sys.stderr)

    os.makedirs(uitvoer, exist_ok=True)
    with open(os.path.join(uitvoer, "paginas.tsv"), "w", encoding="utf-8") as f:
        f.write("producent\tpdf\tpagina\tinkt\twoorden\twoorden_poppler\tons_s\tpoppler_s\n")
        for producent, pdf, p, u in uitslagen:
            f.write("\t".join([producent, pdf, str(p), fmt(u["inkt"]), fmt(u["woorden"]), fmt(u["woorden_ref"]),
                               fmt(u["ons_s"], "%.4f"),
                               fmt(u["poppler_s"], "%.4f")]) + "\n")

    print("%-24s %5s %5s %7s %6s %6s %8s %8s %8s %8s %6s%s" % (
        "producent", "pdfs", "pag.", "inkt", "<0.95", "tekst", "woorden", "(poppler)", "ons ms", "popp. ms", "x",
        " %8s %8s" % ("(pdfium)", "~pdfium") if args.pdfium else ""))
    for producent in per_producent:
        rijen = [u for pr, _, _, u in uitslagen if pr == producent]
        pdfs = len({pdf for pr, pdf, _, _ in uitslagen if pr == producent})
        gedekt, totaal = sum(u["gedekt"] for u in rijen), sum(u["totaal"] for u in rijen)
        onder = sum(1 for u in rijen if u["inkt"] is not None and u["inkt"] < 0.95)
        tekst = [u for u in rijen if u["woorden"] is not None]
        gevonden, verwacht = sum(u["gevonden"] for u in tekst), sum(u["verwacht"] for u in tekst)
        gevonden_ref = sum(u["gevonden_ref"] for u in tekst)
        beide = [u for u in rijen if u["ons_s"] is not None and u["poppler_s"] is not None]
        ons_ms = 1000 * sum(u["ons_s"] for u in beide) / len(beide) if beide else None
        pop_ms = 1000 * sum(u["poppler_s"] for u in beide) / len(beide) if beide else None
        print("%-24s %5d %5d %7s %6d %6d %8s %8s %8s %8s %6s%s" % (
            producent[:24], pdfs, len(rijen), fmt(gedekt / totaal if totaal else None), onder, len(tekst),
            fmt(gevonden / verwacht if verwacht else None), fmt(gevonden_ref / verwacht if verwacht else None),
            fmt(ons_ms, "%.1f"), fmt(pop_ms, "%.1f"),
            fmt(ons_ms / pop_ms if ons_ms and pop_ms else None, "%.2f"), pdfium_kolommen(rijen) if args.pdfium else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
