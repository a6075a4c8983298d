#!/usr/bin/python3
"""How closely the office readers' text follows LibreOffice's own conversion
of the same files: the word-sequence similarity (difflib's ratio over the
words, case kept) per file, for one or more builds of the program.

  /usr/bin/python3 bench/office_gelijkenis.py [--map MAP] NAAM=QUORVEL [NAAM=QUORVEL ...]

QUORVEL is a Linux build's `quorvel` (its --proef-lezen mode is run); MAP
holds the documents (default tests/documenten/fixtures). LibreOffice (Debian's
libreoffice-*-nogui) converts text documents to plain text, spreadsheets to
CSV (every sheet) and presentations to PDF, read by pdftotext. Files that
LibreOffice or the program cannot open are listed as such and not scored.
"""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

TEKST = {".docx", ".odt", ".doc", ".rtf", ".dotm", ".ott"}
REKENBLAD = {".xlsx", ".ods", ".ots", ".xltx"}
PRESENTATIE = {".pptx", ".odp", ".otp", ".pptm", ".potx"}
WOORD = re.compile(r"\w+", re.UNICODE)


def woorden(tekst):
    return WOORD.findall(tekst)


def libreoffice(pad, werkmap):
    """LibreOffice's text of the file, or None when it converts nothing."""
    ext = os.path.splitext(pad)[1].lower()
    profiel = "file://" + os.path.join(werkmap, "profiel")
    if ext in TEKST:
        filter_, uit_ext = "txt:Text (encoded):UTF8", ".txt"
    elif ext in REKENBLAD:
        filter_, uit_ext = 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1', ".csv"
    elif ext in PRESENTATIE:
        filter_, uit_ext = "pdf", ".pdf"
    else:
        return None
    uitmap = os.path.join(werkmap, "uit")
    shutil.rmtree(uitmap, ignore_errors=True)
    os.makedirs(uitmap)
    subprocess.run(["soffice", f"-env:UserInstallation={profiel}", "--headless", "--convert-to", filter_,
                    "--outdir", uitmap, pad], capture_output=True, timeout=180)
    delen = sorted(f for f in os.listdir(uitmap) if f.lower().endswith(uit_ext))
    if not delen:
        return None
    tekst = ""
    for deel in delen:
        p = os.path.join(uitmap, deel)
        if uit_ext == ".pdf":
            tekst += subprocess.run(["pdftotext", "-enc", "UTF-8", p, "-"], capture_output=True,
                                    timeout=120).stdout.decode("utf-8", "replace")
        else:
            with open(p, encoding="utf-8", errors="replace") as f:
                tekst += f.read() + "\n"
    return tekst


def programma(quorvel, pad, werkmap):
    """The program's text of the file (after the report's header), or None."""
    uit = os.path.join(werkmap, "quorvel.txt")
    if os.path.exists(uit):
        os.remove(uit)
    subprocess.run([quorvel, "--proef-lezen", pad, uit], capture_output=True, timeout=300)
    if not os.path.exists(uit):
        return None
    with open(uit, encoding="utf-8-sig", errors="replace", newline="") as f:
        verslag = f.read()
    kop, scheiding, tekst = verslag.partition("----\r\n")
    if not scheiding or re.search(r"^FOUT", kop, re.M) and not tekst.strip():
        return None
    return tekst


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("--map", default=os.path.join(os.path.dirname(__file__), "..", "tests", "documenten", "fixtures"))
    a.add_argument("bouwen", nargs="+", metavar="NAAM=QUORVEL")
    args = a.parse_args()
    bouwen = [b.split("=", 1) for b in args.bouwen]
    alle = TEKST | REKENBLAD | PRESENTATIE
    bestanden = sorted(f for f in os.listdir(args.map) if os.path.splitext(f)[1].lower() in alle)
    print("file\t" + "\t".join(naam for naam, _ in bouwen))
    with tempfile.TemporaryDirectory() as werkmap:
        for naam in bestanden:
            pad = os.path.abspath(os.path.join(args.map, naam))
            lo = libreoffice(pad, werkmap)
            if lo is None or not woorden(lo):
                print(f"{naam}\tLibreOffice gives no text")
                continue
            cellen = []
            for _, quorvel in bouwen:
                tekst = programma(quorvel, pad, werkmap)
                if tekst is None:
                    cellen.append("not read")
                else:
                    cellen.append(f"{difflib.SequenceMatcher(None, woorden(lo), woorden(tekst), autojunk=False).ratio():.3f}")
            print(naam + "\t" + "\t".join(cellen))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
