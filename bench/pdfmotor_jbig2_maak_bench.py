#!/usr/bin/env python3
"""Makes the JBIG2 benchmark's 300-dpi A4 letter pages with the tests' encoder.

Two pages, each as its own embedded stream: "tekst" as an office copier
writes a page of print (a symbol dictionary in the globals and one text
region placing about 4,000 letters), and "generiek" as a plain scanner does
(one arithmetic generic region, template 0 with typical prediction, over the
whole page). Both are checked with jbig2dec by the encoder.

    python3 bench/pdfmotor_jbig2_maak_bench.py OUT_FOLDER

Slow (the generic page takes minutes in Python); the output is not committed.
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "pdfmotor"))
import maak_jbig2 as j  # noqa: E402

B, H = 2480, 3508


def letters(zaad, n):
    """Letter-sized glyphs for 300 dpi: 18 to 34 pixels high."""
    rnd = random.Random(zaad)
    uit = []
    for _ in range(n):
        w, h = rnd.randint(10, 26), rnd.choice([18, 24, 24, 24, 34])
        uit.append([[1 if (rnd.random() < 0.45 or x in (0, 1, w - 1) or y >= h - 2) else 0 for x in range(w)]
                    for y in range(h)])
    return uit


def regels(gl, zaad):
    rnd = random.Random(zaad)
    uit = []
    t = 200
    while t + 40 < H - 200:
        s = 200
        while True:
            i = rnd.randrange(len(gl))
            if s + len(gl[i][0]) >= B - 200:
                break
            uit.append((s, t, i))
            s += len(gl[i][0]) + rnd.randint(3, 8) + (14 if rnd.random() < 0.18 else 0)
        t += 52
    return uit


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    j.UIT = sys.argv[1]
    os.makedirs(j.UIT, exist_ok=True)
    gl = letters(11, 90)
    j.zet_glyfen(gl)
    inst = regels(gl, 12)
    wb, volgorde = j.symbool_wb_arith(gl)
    globalen = j.segment(0, 0, wb, pagina=0)
    codelengte = (len(gl) - 1).bit_length()
    st = (j.segment(1, 48, j.pagina_info(B, H)) +
          j.segment(2, 6, j.tekst_regio_arith(B, H, inst, volgorde, codelengte), verwijzingen=[0]) +
          j.segment(3, 49, b""))
    beeld = j.teken(B, H, gl, inst)
    j.schrijf("tekst", st, beeld, globalen=globalen, pdf_ook=False, zaad_ook=False)
    st = j.segment(0, 48, j.pagina_info(B, H)) + j.segment(1, 38, j.generiek_segment(beeld, 0, True)) + j.segment(2, 49, b"")
    j.schrijf("generiek", st, beeld, pdf_ook=False, zaad_ook=False)


if __name__ == "__main__":
    main()
