#!/usr/bin/env python3
"""Benchmark of the PDF engine's text layer over every page of the corpus
(tests/pdfmotor/korpus.tsv) beside PDFium itself (tests/orakels/
pdfium_tekst.mjs under node) and pdftotext.

  python3 bench/pdfmotor_tekst_bench.py [--bouw MAP | --programma PAD] [--opdrachten] [--details]

Builds bench/pdfmotor_tekst_bench.cpp in a release build without sanitizers
(--bouw, default build/pdfmotor_tekst_bench/bouw) unless --programma names a
built one, prints every page's text layer with it and with PDFium, and
prints per producer family:
  woorden   the share of PDFium's words that the engine gives in the same
            order (the longest common subsequence of the two pages' words,
            added up over the pages);
  begrensd  the same for the text of FPDFText_GetBoundedText over the page;
  gemaakt   the share of PDFium's generated characters (spaces, line breaks)
            that the engine generates between the same characters; "extra"
            counts the engine's generated characters PDFium has not;
  gelijmd   words of the engine that are two to four of pdftotext's words
            run together (and for comparison PDFium's own count).
--opdrachten prints instead the three commands that read the whole corpus
(the engine, PDFium, pdftotext), to time them side by side with a benchmark
tool; divide by the page count printed with them.
"""

import argparse
import collections
import json
import os
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import korpus  # noqa: E402

WORTEL = korpus.REPO
ORAKEL = os.path.join(WORTEL, "tests", "orakels", "pdfium_tekst.mjs")

# What parts words: control characters, spaces (also no-break and
# ideographic ones).
SCHEIDING = set(range(0x00, 0x21)) - {0x02} | {0xA0, 0x3000, 0xFFFE}


def lees_print(tekst):
    """{file: {page: (characters [(code, generated)], bounded text)}} from the
    lines of the engine's bench program or the oracle (--alle)."""
    uit = {}
    bestand = pagina = None
    for regel in tekst.split("\n"):
        if regel.startswith("bestand "):
            bestand = regel[8:]
            uit[bestand] = {}
            pagina = None
        elif regel.startswith("pagina "):
            nummer = int(regel.split()[1])
            pagina = ([], "")
            uit[bestand][nummer] = pagina
        elif regel.startswith(" U+") and pagina is not None:
            delen = regel.split()
            code = int(delen[0][2:], 16)
            # PDFium gives a character beyond U+FFFF as its two UTF-16
            # halves, the engine as one character.
            if 0xDC00 <= code <= 0xDFFF and pagina[0] and 0xD800 <= pagina[0][-1][0] <= 0xDBFF:
                hoog, gemaakt = pagina[0].pop()
                code = 0x10000 + ((hoog - 0xD800) << 10) + (code - 0xDC00)
                pagina[0].append((code, gemaakt))
                continue
            pagina[0].append((code, delen[1] == "g=1"))
        elif regel.startswith("begrensd=") and pagina is not None:
            uit[bestand][nummer] = (pagina[0], json.loads(regel[9:]))
    return uit


def woorden_van_codes(codes):
    woorden, nu = [], []
    for c in codes:
        if c in SCHEIDING:
            if nu:
                woorden.append("".join(map(chr, nu)))
                nu = []
        else:
            nu.append(c)
    if nu:
        woorden.append("".join(map(chr, nu)))
    return woorden


def woorden_van_tekst(s):
    # The bounded text is UTF-16 read as JavaScript prints it; a lone
    # surrogate stays one code unit.
    return woorden_van_codes([ord(c) for c in s])


def lcs(a, b):
    """Length of the longest common subsequence of two word lists (bit-parallel,
    Hyyrö's form of Allison and Dix)."""
    if not a or not b:
        return 0
    if len(a) < len(b):
        a, b = b, a
    masker = (1 << len(b)) - 1
    plaatsen = collections.defaultdict(int)
    for i, w in enumerate(b):
        plaatsen[w] |= 1 << i
    v = masker
    for w in a:
        u = v & plaatsen.get(w, 0)
        v = ((v + u) | (v - u)) & masker
    return len(b) - bin(v).count("1")


def gemaakte_plekken(tekens, omgeving=5):
    """Each generated character (CR LF counted once) with the real characters
    around it, as a multiset: comparable without aligning the pages."""
    echt = []  # real characters, and after each the generated ones that follow it
    na = []
    for code, gemaakt in tekens:
        if gemaakt:
            if code == 0x0A and na and na[-1] and na[-1][-1] == 0x0D:
                continue
            if not echt:
                echt.append(None)
                na.append([])
            na[-1].append(code)
        else:
            echt.append(code)
            na.append([])
    plekken = collections.Counter()
    for i, lijst in enumerate(na):
        for code in lijst:
            voor = tuple(echt[max(0, i - omgeving + 1):i + 1])
            achter = tuple(echt[i + 1:i + 1 + omgeving])
            plekken[(voor, code, achter)] += 1
    return plekken


def gelijmd(woorden, pdftotext_woorden):
    bekend = set(pdftotext_woorden)
    samen = set()
    for n in (2, 3, 4):
        for i in range(len(pdftotext_woorden) - n + 1):
            samen.add("".join(pdftotext_woorden[i:i + n]))
    return sum(1 for w in woorden if w.replace("\x02", "") not in bekend and w.replace("\x02", "") in samen)


def pdftotext_paginas(pad):
    r = subprocess.run(["pdftotext", "-enc", "UTF-8", pad, "-"], capture_output=True, text=True, errors="replace")
    return [woorden_van_tekst(p) for p in r.stdout.split("\f")]


def bouw_programma(bouw):
    subprocess.run(["cmake", "-S", WORTEL, "-B", bouw, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", bouw, "-j", "2", "--target", "pdfmotor_tekst_bench"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(bouw, "bench", "pdfmotor_tekst_bench")


class Telling:
    def __init__(self):
        self.bestanden = set()
        self.paginas = 0
        self.woorden = self.woorden_goed = 0
        self.begrensd = self.begrensd_goed = 0
        self.gemaakt = self.gemaakt_goed = self.gemaakt_extra = 0
        self.gelijmd = self.gelijmd_pdfium = 0
        self.slechtste = []  # (share, file, page)


def vergelijk(invoer, eigen, pdfium, tellingen, details):
    t = tellingen[invoer.maker]
    t.bestanden.add(invoer.pad)
    t.unicode = getattr(t, "unicode", True) and invoer.unicode
    tekst = pdftotext_paginas(korpus.pdf_pad(invoer))
    for nummer, (p_tekens, p_begrensd) in sorted(pdfium.items()):
        e_tekens, e_begrensd = eigen.get(nummer, ([], ""))
        t.paginas += 1
        pw = woorden_van_codes([c for c, _ in p_tekens])
        ew = woorden_van_codes([c for c, _ in e_tekens])
        goed = lcs(pw, ew)
        t.woorden += len(pw)
        t.woorden_goed += goed
        pb, eb = woorden_van_tekst(p_begrensd), woorden_van_tekst(e_begrensd)
        t.begrensd += len(pb)
        t.begrensd_goed += lcs(pb, eb)
        pg, eg = gemaakte_plekken(p_tekens), gemaakte_plekken(e_tekens)
        samen = sum((pg & eg).values())
        t.gemaakt += sum(pg.values())
        t.gemaakt_goed += samen
        t.gemaakt_extra += sum(eg.values()) - samen
        tw = tekst[nummer - 1] if nummer - 1 < len(tekst) else []
        t.gelijmd += gelijmd(ew, tw)
        t.gelijmd_pdfium += gelijmd(pw, tw)
        if pw:
            t.slechtste.append((goed / len(pw), invoer.pad, nummer))
    if details:
        t.slechtste.sort()


def aandeel(goed, totaal):
    return f"{goed / totaal:.4f}" if totaal else "-"


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("--bouw", default=os.path.join(WORTEL, "build", "pdfmotor_tekst_bench", "bouw"))
    a.add_argument("--programma", help="a built pdfmotor_tekst_bench (no build)")
    a.add_argument("--opdrachten", action="store_true", help="print the commands to time, nothing else")
    a.add_argument("--details", action="store_true", help="also the worst pages of each producer")
    a.add_argument("--maker", help="only this producer family")
    args = a.parse_args()

    invoer = [i for i in korpus.aanwezig() if not args.maker or i.maker == args.maker]
    paden = [korpus.pdf_pad(i) for i in invoer]
    programma = args.programma or bouw_programma(os.path.abspath(args.bouw))
    if args.opdrachten:
        paginas = 0
        for p in paden:
            r = subprocess.run(["pdfinfo", p], capture_output=True, text=True, errors="replace")
            paginas += next((int(r.split()[1]) for r in r.stdout.splitlines() if r.startswith("Pages:")), 0)
        print(f"# {len(paden)} files, {paginas} pages")
        print(shlex.join([programma] + paden))
        print(shlex.join(["node", ORAKEL, "--alle"] + paden))
        print(shlex.join(["sh", "-c", 'for f in "$@"; do pdftotext -enc UTF-8 "$f" - ; done', "pdftotext"] + paden))
        return 0

    eigen = lees_print(subprocess.run([programma] + paden, capture_output=True, text=True, errors="replace",
                                      check=True).stdout)
    pdfium = lees_print(subprocess.run(["node", ORAKEL, "--alle"] + paden, capture_output=True, text=True,
                                       errors="replace", check=True).stdout)
    tellingen = collections.defaultdict(Telling)
    for i, p in zip(invoer, paden):
        if p not in pdfium:
            print(f"PDFium read nothing of {i.pad}", file=sys.stderr)
            continue
        vergelijk(i, eigen.get(p, {}), pdfium[p], tellingen, args.details)

    kop = f"{'maker':<12} {'uni':>3} {'best':>4} {'pag':>5} {'woorden':>8} {'aandeel':>7} {'begrensd':>8} " \
          f"{'gemaakt':>7} {'aandeel':>7} {'extra':>6} {'gelijmd':>7} {'PDFium':>6}"
    print(kop)
    totaal = Telling()
    for maker in sorted(tellingen, key=str.lower):
        t = tellingen[maker]
        print(f"{maker:<12} {'ja' if t.unicode else 'nee':>3} {len(t.bestanden):>4} {t.paginas:>5} {t.woorden:>8} "
              f"{aandeel(t.woorden_goed, t.woorden):>7} {aandeel(t.begrensd_goed, t.begrensd):>8} {t.gemaakt:>7} "
              f"{aandeel(t.gemaakt_goed, t.gemaakt):>7} {t.gemaakt_extra:>6} {t.gelijmd:>7} {t.gelijmd_pdfium:>6}")
        for veld in ("paginas", "woorden", "woorden_goed", "begrensd", "begrensd_goed", "gemaakt", "gemaakt_goed",
                     "gemaakt_extra", "gelijmd", "gelijmd_pdfium"):
            setattr(totaal, veld, getattr(totaal, veld) + getattr(t, veld))
        totaal.bestanden |= t.bestanden
    print(f"{'alles':<12} {'':>3} {len(totaal.bestanden):>4} {totaal.paginas:>5} {totaal.woorden:>8} "
          f"{aandeel(totaal.woorden_goed, totaal.woorden):>7} {aandeel(totaal.begrensd_goed, totaal.begrensd):>8} "
          f"{totaal.gemaakt:>7} {aandeel(totaal.gemaakt_goed, totaal.gemaakt):>7} {totaal.gemaakt_extra:>6} "
          f"{totaal.gelijmd:>7} {totaal.gelijmd_pdfium:>6}")
    if args.details:
        for maker in sorted(tellingen, key=str.lower):
            for aand, pad, nummer in tellingen[maker].slechtste[:5]:
                if aand < 1:
                    print(f"  {maker}: {aand:.3f} {pad} page {nummer}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
