#!/usr/bin/env python3
"""Scores the program's reading road on the PDF set of vector codes
(bench/codes_maak_pdf_bench.py): every PDF is read with `quorvel
--proef-lezen`, and the codes it tells (per page, the codes found and their
texts in the report) are held against the truth.

Usage: bench/codes_pdf_bench.py QUORVEL MAP

Prints per kind the codes found and missed, the false ones (codes told on a page
beyond those of its truth found there), the wall time of the whole set, the codes missed (file, page,
kind, module, angle) and the pages with false ones.
"""
import collections
import json
import os
import re
import subprocess
import sys
import tempfile
import time

SOORTEN = ["QR Code", "Aztec", "Data Matrix", "PDF417", "Code 128", "EAN-13", "Code 39"]


def per_pagina(quorvel, pdf, map_):
    """Per page number, the report's text of that page and how many codes it tells."""
    rapport = os.path.join(map_, "rapport.txt")
    subprocess.run([quorvel, "--proef-lezen", pdf, rapport], capture_output=True, timeout=600)
    with open(rapport, encoding="utf-8-sig", errors="replace") as f:
        tekst = f.read().split("\n----", 1)[-1]
    uit = {}
    delen = re.split(r"^(?:Pagina|Page) (\d+) (?:van|of) \d+\r?$", tekst, flags=re.M)
    for i in range(1, len(delen) - 1, 2):
        deel = delen[i + 1]
        uit[int(delen[i])] = (deel, len(re.findall(r"^(?:Gevonden|Found): ", deel, flags=re.M)))
    return uit


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    quorvel, map_ = sys.argv[1], sys.argv[2]
    per_soort = collections.defaultdict(lambda: [0, 0])
    vals, gemist, valse = 0, [], []
    begin = time.monotonic()
    with open(os.path.join(map_, "waarheid.jsonl")) as f, tempfile.TemporaryDirectory() as werk:
        for regel in f:
            w = json.loads(regel)
            paginas = per_pagina(quorvel, os.path.join(map_, w["bestand"]), werk)
            over = {p: n for p, (_, n) in paginas.items()}
            for c in w["codes"]:
                deel = paginas.get(c["pagina"], ("", 0))[0]
                # An EAN-13 of a leading 0 is a UPC-A, told without it.
                teksten = [c["tekst"]] + ([c["tekst"][1:]] if c["soort"] == "EAN-13" and c["tekst"][0] == "0" else [])
                if over.get(c["pagina"], 0) > 0 and any(t in deel for t in teksten):
                    over[c["pagina"]] -= 1
                    per_soort[c["soort"]][0] += 1
                else:
                    per_soort[c["soort"]][1] += 1
                    gemist.append("%s p%d %s module %.2f hoek %.1f" % (w["bestand"], c["pagina"], c["soort"],
                                                                      c["module"], c["hoek"]))
            for p, n in sorted(over.items()):
                if n > 0:
                    vals += n
                    valse.append("%s p%d: %d" % (w["bestand"], p, n))
    duur = time.monotonic() - begin
    goed = sum(v[0] for v in per_soort.values())
    totaal = goed + sum(v[1] for v in per_soort.values())
    print("%-12s %6s %6s" % ("soort", "goed", "gemist"))
    for s in SOORTEN:
        if s in per_soort:
            print("%-12s %6d %6d" % (s, per_soort[s][0], per_soort[s][1]))
    print("gevonden %d van %d (%.1f %%), vals %d, %.1f s" % (goed, totaal, 100.0 * goed / max(totaal, 1), vals, duur))
    for g in gemist:
        print("gemist: " + g)
    for v in valse:
        print("vals: " + v)


if __name__ == "__main__":
    main()
