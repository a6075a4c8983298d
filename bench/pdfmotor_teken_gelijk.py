#!/usr/bin/env python3
"""Checks that two builds of the PDF engine draw the same pixels: renders the
first pages of the PDFs of tests/pdfmotor/korpus.tsv (those on this machine)
with both builds' pdfmotor_teken_bench and compares the pages byte for byte.

  python3 bench/pdfmotor_teken_gelijk.py OLD_BENCH NEW_BENCH [--paginas N] [-r DPI] [--alle NAME ...]
                                         [--grijs | --kleur] [--beelden]

OLD_BENCH and NEW_BENCH are pdfmotor_teken_bench executables of the two
builds (a release build each). --paginas N takes the first N pages of every
PDF (default 1); --alle NAME draws every page of the PDFs whose file name
contains NAME. Prints each differing page and the count; exits 1 when any
page differs. --grijs draws into grey bitmaps, --kleur compares colour pages
in full colour (rather than their grey); --beelden also compares every
picture's bytes as FPDFImageObj_GetBitmap gives them, asked for before its
page is drawn as the reader does.
"""
import argparse
import gzip
import os
import subprocess
import sys
import tempfile

WORTEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def korpus():
    with open(os.path.join(WORTEL, "tests", "pdfmotor", "korpus.tsv"), encoding="utf-8") as f:
        for regel in f.read().splitlines()[1:]:
            velden = regel.split("\t")
            if len(velden) > 1 and os.path.exists(velden[1]):
                yield velden[1]


def teken(bench, pdf, map_, dpi, eerste, laatste, opties):
    os.makedirs(map_, exist_ok=True)
    args = [bench, "-r", str(dpi), "-f", str(eerste)] + (["-l", str(laatste)] if laatste else []) + opties + [pdf, map_]
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    return {n: open(os.path.join(map_, n), "rb").read() for n in os.listdir(map_)}


def main():
    a = argparse.ArgumentParser()
    a.add_argument("oud")
    a.add_argument("nieuw")
    a.add_argument("--paginas", type=int, default=1)
    a.add_argument("-r", type=int, default=150)
    a.add_argument("--alle", nargs="*", default=[])
    soort = a.add_mutually_exclusive_group()
    soort.add_argument("--grijs", action="store_true")
    soort.add_argument("--kleur", action="store_true")
    a.add_argument("--beelden", action="store_true")
    args = a.parse_args()
    opties = (["-grijs"] if args.grijs else []) + (["-kleur"] if args.kleur else []) + (["-beelden"] if args.beelden else [])
    verschil = pagina_tal = 0
    with tempfile.TemporaryDirectory() as tmp:
        for i, pad in enumerate(korpus()):
            pdf = pad
            if pad.endswith(".gz"):
                pdf = os.path.join(tmp, "%d.pdf" % i)
                with gzip.open(pad) as g, open(pdf, "wb") as f:
                    f.write(g.read())
            alles = any(n in os.path.basename(pad) for n in args.alle)
            laatste = None if alles else args.paginas
            oud = teken(args.oud, pdf, os.path.join(tmp, "oud%d" % i), args.r, 1, laatste, opties)
            nieuw = teken(args.nieuw, pdf, os.path.join(tmp, "nieuw%d" % i), args.r, 1, laatste, opties)
            for naam in sorted(set(oud) | set(nieuw)):
                pagina_tal += 1
                if oud.get(naam) != nieuw.get(naam):
                    verschil += 1
                    print("verschilt: %s %s" % (pad, naam), flush=True)
    print("%d van %d pagina's en beelden verschillen" % (verschil, pagina_tal))
    sys.exit(1 if verschil else 0)


if __name__ == "__main__":
    main()
