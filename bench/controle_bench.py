#!/usr/bin/python3
"""Benchmark of the accessibility checks next to other programs that read the
same files.

  bench/controle_bench.py [--map MAP] [--herhalingen N] [--geen-bouw]

Makes a 300-page tagged PDF and a 300-page DOCX with LibreOffice (soffice,
package libreoffice-writer-nogui) from one generated flat ODT in MAP (default
build/controle_bench/invoer): per page a heading, paragraphs, a table with a
header row and a described picture. Builds the program and its PDF engine in
a release build without sanitizers (build/controle_bench/bouw), then times
"--proef-controleren" on both files beside `pdfinfo -struct-text` and the
PDFium oracle (node tests/orakels/pdfium_feiten.mjs) on the PDF and
`docx2txt` on the DOCX. Prints the fastest wall time and the largest resident
set size (GNU time) of N runs (default 3)."""
import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile

WORTEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# controle_odt.py, shared with the checks' fixture maker beside it.
sys.path.insert(0, os.path.join(WORTEL, "tests", "controle"))


def fodt(paginas):
    from controle_odt import fodt_document, png
    plaatje = base64.b64encode(png(16, 16, (40, 90, 160))).decode()
    delen = []
    for p in range(1, paginas + 1):
        delen.append(f'<text:h text:style-name="Heading_20_1" text:outline-level="1">Hoofdstuk {p}</text:h>')
        for a in range(3):
            delen.append('<text:p text:style-name="Standard">' + " ".join(
                f"Dit is zin {z} van alinea {a} in hoofdstuk {p} van het verslag." for z in range(6)) + '</text:p>')
        delen.append(f'<text:p text:style-name="Standard"><draw:frame draw:name="Beeld {p}" text:anchor-type="as-char" '
                     f'svg:width="1cm" svg:height="1cm"><draw:image><office:binary-data>{plaatje}</office:binary-data>'
                     f'</draw:image><svg:desc>Grafiek {p}</svg:desc></draw:frame></text:p>')
        cel = '<table:table-cell office:value-type="string"><text:p>{}</text:p></table:table-cell>'
        rijen = "".join('<table:table-row>' + cel.format(f"Post {r}") + cel.format(f"{r * p} euro") + '</table:table-row>'
                        for r in range(4))
        delen.append(f'<table:table table:name="T{p}"><table:table-column table:number-columns-repeated="2"/>'
                     '<table:table-header-rows><table:table-row>' + cel.format("Post") + cel.format("Bedrag") +
                     '</table:table-row></table:table-header-rows>' + rijen + '</table:table>')
        delen.append('<text:p text:style-name="Breuk"/>')
    return fodt_document("Verslag van driehonderd pagina's", "".join(delen),
                            '<style:style style:name="Breuk" style:family="paragraph">'
                            '<style:paragraph-properties fo:break-after="page"/></style:style>')


def maak_invoer(map_):
    os.makedirs(map_, exist_ok=True)
    pdf, docx = os.path.join(map_, "verslag300.pdf"), os.path.join(map_, "verslag300.docx")
    if os.path.exists(pdf) and os.path.exists(docx):
        return pdf, docx
    if not shutil.which("soffice"):
        sys.exit("soffice ontbreekt: installeer libreoffice-writer-nogui")
    with tempfile.TemporaryDirectory() as werk:
        bron = os.path.join(werk, "verslag300.fodt")
        with open(bron, "w", encoding="utf-8") as f:
            f.write(fodt(300))
        profiel = "-env:UserInstallation=file://" + os.path.join(werk, "profiel")
        for filter_ in ('pdf:writer_pdf_Export:{"UseTaggedPDF":{"type":"boolean","value":"true"}}', "docx:MS Word 2007 XML"):
            subprocess.run(["soffice", profiel, "--headless", "--convert-to", filter_, "--outdir", map_, bron],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return pdf, docx


def bouw(map_):
    subprocess.run(["cmake", "-S", WORTEL, "-B", map_, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUORVEL_SANITIZERS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", map_, "--target", "Quorvel", "pdfium", "-j", "2"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(map_, "quorvel")


def meet(opdracht, herhalingen, werkmap):
    beste, piek = None, 0
    for _ in range(herhalingen):
        with tempfile.NamedTemporaryFile() as uit:
            subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", uit.name] + opdracht, cwd=werkmap,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            tijd, kb = open(uit.name).read().split()[-2:]
        beste = float(tijd) if beste is None else min(beste, float(tijd))
        piek = max(piek, int(kb))
    return beste, piek


def meet_rijen(rijen, herhalingen):
    """Times each (name, command) in a throw-away folder and prints a table."""
    with tempfile.TemporaryDirectory() as werk:
        print(f"{'programma':24} {'tijd (s)':>9} {'piek (MB)':>10}")
        for naam, opdracht in rijen:
            tijd, kb = meet(opdracht, herhalingen, werk)
            print(f"{naam:24} {tijd:9.2f} {kb / 1024:10.1f}")


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--map", default=os.path.join(WORTEL, "build", "controle_bench", "invoer"))
    a.add_argument("--herhalingen", type=int, default=3)
    a.add_argument("--geen-bouw", action="store_true")
    args = a.parse_args()
    pdf, docx = maak_invoer(args.map)
    bouwmap = os.path.join(WORTEL, "build", "controle_bench", "bouw")
    quorvel = os.path.join(bouwmap, "quorvel") if args.geen_bouw else bouw(bouwmap)
    orakel = os.path.join(WORTEL, "tests", "orakels", "pdfium_feiten.mjs")
    meet_rijen([
        ("Quorvel, PDF", [quorvel, "--proef-controleren", pdf, "r.txt"]),
        ("pdfinfo -struct-text", ["pdfinfo", "-struct-text", pdf]),
        ("PDFium (node)", ["node", orakel, pdf]),
        ("Quorvel, DOCX", [quorvel, "--proef-controleren", docx, "r.txt"]),
        ("docx2txt", ["docx2txt", docx, "-"]),
    ], args.herhalingen)


if __name__ == "__main__":
    main()
