#!/usr/bin/env python3
"""Benchmark of the document readers next to Debian's converters.

  python3 bench/documenten_bench.py [--map MAP] [--bouw MAP] [--herhalingen N]
                                      [--geen-bouw] [--alleen NAAM ...] [--zonder-codes]
                                      [--echt [--echt-map MAP] [--echt-extra PDF ...]]

Makes large documents in MAP (default build/documenten_bench/invoer): a
300-page DOCX, a 50-sheet XLSX, a 2 MB HTML page, a 500-chapter EPUB, a large
RTF, a large Word 97 .doc, a large ODT and a 300-page PDF; builds the
program's reader benchmark (bench/documenten_bench.cpp) and the PDF engine in
a release build without sanitizers (--bouw, default build/documenten_bench/bouw);
then opens every file with it and with the Debian converter for the format
(docx2txt, xlsx2csv, odt2txt, catdoc, w3m -dump, pdftotext) and prints a table of wall
time and peak memory (maximum resident set size of the process). Each command
runs N times (default 3); the fastest run counts. --alleen keeps the inputs
whose file name contains one of the given texts (--alleen pdf: the PDF only).
--zonder-codes opens them without the code reader, which otherwise searches
the first pages of a PDF for barcodes and QR codes as the program does.
Install the converters with scripts/setup.sh.

--echt measures real documents instead: the PDFs listed in
tests/pdfmotor/korpus.tsv (Debian's documentation, of many producers) and the
LibreOffice conversions of Debian documents that bench/documenten_maak_echt.py
writes into --echt-map (made first when missing); --echt-pdfs N keeps the
first N PDFs (default 30). Every file is opened by the
program and by its format's converter; the table gives per file both times,
both peaks and their ratios, then per format the median, lowest and highest
time ratio and the highest memory ratio, and the five files with the highest
time ratio. Then the headings: per document, those of its RTF and Word 97
conversions against those of its DOCX or ODT conversion (the truth, in text
and order; the Word 97 reader's headings of further stories, such as
"Comments", left out), with per format the documents that match, the
headings of the truth and those read, and the five files that differ most.
Every PDF with pages that go to the text recognition is opened N times more
with each page picture timed and written out; Tesseract's own command
(`tesseract page.png -`, its engine on one thread as the program's is) reads the same
picture, and the table gives per page both times and their ratio (the
fastest of N runs on each side) and both processor times (all the
program's threads; Tesseract's user and system time), then the five pages
with the highest ratio and the highest peak of such a file.
--echt-extra PDF ... adds PDFs of one's own to the real ones.
"""

import argparse
import difflib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

# The readers' fixture maker writes the parts of the large documents too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "documenten"))
import maak_fixtures as fx  # noqa: E402

WORTEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

WOORDEN = ("de het een brief gemeente betaling datum voor naar van met over bij aanvraag belasting "
           "toeslag zorg bericht afspraak nummer rekening wij u uw graag vriendelijke groet").split()


def zin(r, n):
    return " ".join(r.choice(WOORDEN) for _ in range(n)).capitalize() + "."


def alinea(r):
    return " ".join(zin(r, r.randint(6, 16)) for _ in range(r.randint(3, 6)))


def maak_docx(pad, r):
    delen = []
    for p in range(300):
        delen.append(fx.w_alinea(f"Hoofdstuk {p + 1}", stijl="Heading1"))
        for _ in range(10):
            delen.append(fx.w_alinea(alinea(r)))
        rijen = "".join("<w:tr>" + "".join(f"<w:tc><w:p><w:r><w:t>{r.choice(WOORDEN)} {i}</w:t></w:r></w:p></w:tc>"
                                           for i in range(4)) + "</w:tr>" for _ in range(5))
        delen.append(f"<w:tbl>{rijen}</w:tbl>")
        delen.append('<w:p><w:r><w:br w:type="page"/></w:r></w:p>')
    fx.zip_schrijf(pad, [("[Content_Types].xml", "<Types/>"), ("word/document.xml", fx.w_document("".join(delen)))])


def maak_xlsx(pad, r):
    """A workbook of 50 sheets with the parts and relationship types that
    office programs write, so that xlsx2csv reads it too."""
    gedeeld = WOORDEN
    hoofd = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    relaties = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    soorten = "application/vnd.openxmlformats-officedocument.spreadsheetml"
    ss = f'<sst xmlns="{hoofd}">' + "".join(f"<si><t>{w}</t></si>" for w in gedeeld) + "</sst>"
    rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + "".join(f'<Relationship Id="rId{i}" Type="{relaties}/worksheet" Target="worksheets/sheet{i}.xml"/>'
                      for i in range(1, 51))
            + f'<Relationship Id="rId99" Type="{relaties}/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    wb = (f'<workbook xmlns="{hoofd}" xmlns:r="{relaties}"><sheets>'
          + "".join(f'<sheet name="Blad {i}" sheetId="{i}" r:id="rId{i}"/>' for i in range(1, 51)) + "</sheets></workbook>")
    typen = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             f'<Override PartName="/xl/workbook.xml" ContentType="{soorten}.sheet.main+xml"/>'
             f'<Override PartName="/xl/sharedStrings.xml" ContentType="{soorten}.sharedStrings+xml"/>'
             + "".join(f'<Override PartName="/xl/worksheets/sheet{i}.xml" ContentType="{soorten}.worksheet+xml"/>'
                       for i in range(1, 51)) + "</Types>")
    pakket = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
              f'<Relationship Id="rId1" Type="{relaties}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    delen = [("[Content_Types].xml", typen), ("_rels/.rels", pakket), ("xl/workbook.xml", wb),
             ("xl/_rels/workbook.xml.rels", rels), ("xl/sharedStrings.xml", ss)]
    for i in range(1, 51):
        rijen = []
        for rij in range(1, 1001):
            cellen = "".join(f'<c r="{k}{rij}" t="s"><v>{r.randrange(len(gedeeld))}</v></c>' for k in "ABCD")
            cellen += "".join(f'<c r="{k}{rij}"><v>{r.randint(0, 99999) / 100}</v></c>' for k in "EFGH")
            rijen.append(f'<row r="{rij}">{cellen}</row>')
        delen.append((f"xl/worksheets/sheet{i}.xml",
                      f'<worksheet xmlns="{hoofd}"><sheetData>' + "".join(rijen) + "</sheetData></worksheet>"))
    fx.zip_schrijf(pad, delen)


def html_pagina(r, doel):
    stukken, grootte = [], 0
    while grootte < doel:
        s = f"<h2>{zin(r, 4)}</h2><p>{alinea(r)} &amp; <b>{zin(r, 5)}</b></p><ul><li>{zin(r, 6)}</li></ul>"
        if r.random() < 0.2:
            s += "<table>" + "".join(f"<tr><td>{zin(r, 2)}</td><td>{r.randint(1, 999)}</td></tr>" for _ in range(4)) + "</table>"
        stukken.append(s)
        grootte += len(s)
    return "".join(stukken)


def maak_html(pad, r):
    inhoud = ("<!DOCTYPE html><html><head><title>Groot</title><style>p{margin:0}</style>"
              "<script>var x = '<p>niet</p>';</script></head><body>" + html_pagina(r, 2 * 1024 * 1024) + "</body></html>")
    open(pad, "w", encoding="utf-8").write(inhoud)


def maak_epub(pad, r):
    container = ('<?xml version="1.0"?><container><rootfiles><rootfile full-path="OEBPS/content.opf"/>'
                 '</rootfiles></container>')
    items = "".join(f'<item id="h{i}" href="h{i}.xhtml"/>' for i in range(500))
    spine = "".join(f'<itemref idref="h{i}"/>' for i in range(500))
    opf = f'<package><metadata><dc:title xmlns:dc="dc">Groot boek</dc:title></metadata><manifest>{items}</manifest><spine>{spine}</spine></package>'
    delen = [("mimetype", "application/epub+zip"), ("META-INF/container.xml", container), ("OEBPS/content.opf", opf)]
    for i in range(500):
        delen.append((f"OEBPS/h{i}.xhtml", f"<html><body><h1>Hoofdstuk {i + 1}</h1>{html_pagina(r, 6000)}</body></html>"))
    fx.zip_schrijf(pad, delen)


def maak_rtf(pad, r):
    delen = [b"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}}\n"]
    grootte = 0
    while grootte < 8 * 1024 * 1024:
        s = ("{\\s1 " + zin(r, 4) + "\\par}\\pard " + alinea(r).replace("e", "\\'e9", 3) + "\\par\n"
             "\\b " + zin(r, 5) + "\\b0\\par A\\cell B\\cell C\\cell\\row\n").encode("latin-1")
        delen.append(s)
        grootte += len(s)
    delen.append(b"}")
    open(pad, "wb").write(b"".join(delen))


def maak_doc(pad, r):
    tekst = []
    grootte = 0
    while grootte < 3 * 1024 * 1024:
        s = alinea(r) + "\r"
        if r.random() < 0.1:
            s += "naam\x07waarde\x07\x07"
        tekst.append(s)
        grootte += len(s)
    acht = "".join(tekst).encode("cp1252")
    open(pad, "wb").write(fx.cfb_word97([(acht, True)]))


def maak_odt(pad, r):
    delen = []
    for p in range(300):
        delen.append(f'<text:h text:outline-level="1">Hoofdstuk {p + 1}</text:h>')
        delen += [f"<text:p>{alinea(r)}</text:p>" for _ in range(10)]
    inhoud = ('<office:document-content xmlns:office="o" xmlns:text="t"><office:body><office:text>'
              + "".join(delen) + "</office:text></office:body></office:document-content>")
    fx.zip_schrijf(pad, [("mimetype", "application/vnd.oasis.opendocument.text"), ("content.xml", inhoud)])


def pdf_tekst(t):
    return t.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def maak_pdf(pad, r):
    """A report of 300 A4 pages: a bold heading on every page, then
    paragraphs of 11-point Helvetica wrapped at about 90 characters, in
    compressed content streams, as office programs write them."""
    objecten = [b"<< /Type /Catalog /Pages 2 0 R >>", b"",
                b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"]
    kinderen = []
    for p in range(300):
        inhoud = [f"BT /F2 16 Tf 72 770 Td (Hoofdstuk {p + 1}: {pdf_tekst(zin(r, 3))}) Tj ET"]
        y = 740
        while y > 100:
            regel = ""
            for woord in alinea(r).split():
                if len(regel) + 1 + len(woord) > 90:
                    inhoud.append(f"BT /F1 11 Tf 72 {y} Td ({pdf_tekst(regel)}) Tj ET")
                    y -= 14
                    regel = woord
                else:
                    regel = f"{regel} {woord}" if regel else woord
            inhoud.append(f"BT /F1 11 Tf 72 {y} Td ({pdf_tekst(regel)}) Tj ET")
            y -= 24
        stroom = zlib.compress("\n".join(inhoud).encode("latin-1"))
        nummer = len(objecten) + 1
        kinderen.append(f"{nummer} 0 R")
        objecten.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R "
                        f"/F2 4 0 R >> >> /Contents {nummer + 1} 0 R >>".encode())
        objecten.append(b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(stroom) + stroom + b"\nendstream")
    objecten[1] = f"<< /Type /Pages /Kids [{' '.join(kinderen)}] /Count {len(kinderen)} >>".encode()
    uit = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    posities = []
    for i, body in enumerate(objecten, start=1):
        posities.append(len(uit))
        uit += b"%d 0 obj\n" % i + body + b"\nendobj\n"
    xref = len(uit)
    uit += b"xref\n0 %d\n0000000000 65535 f\r\n" % (len(objecten) + 1)
    for positie in posities:
        uit += b"%010d 00000 n\r\n" % positie
    uit += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objecten) + 1, xref)
    open(pad, "wb").write(uit)


INVOER = [
    ("DOCX, 300 pagina's", "groot.docx", maak_docx, ["docx2txt", "{}", "-"]),
    ("XLSX, 50 bladen", "groot.xlsx", maak_xlsx, ["xlsx2csv", "--all", "{}"]),
    ("HTML, 2 MB", "groot.html", maak_html, ["w3m", "-dump", "-T", "text/html", "{}"]),
    ("EPUB, 500 hoofdstukken", "groot.epub", maak_epub, None),
    ("RTF, 8 MB", "groot.rtf", maak_rtf, ["catdoc", "{}"]),
    ("Word 97, 3 MB tekst", "groot.doc", maak_doc, ["catdoc", "{}"]),
    ("ODT, 300 hoofdstukken", "groot.odt", maak_odt, ["odt2txt", "{}"]),
    ("PDF, 300 pagina's", "groot.pdf", maak_pdf, ["pdftotext", "{}", "-"]),
]


def meet(opdracht, herhalingen):
    """Fastest wall time, peak memory (MB) of that run, stdout and exit code.
    GNU time reports the peak: a child's own maximum resident set starts from
    its parent's at fork, so the small time process keeps it honest."""
    beste = None
    for _ in range(herhalingen):
        with tempfile.NamedTemporaryFile("r") as geheugen:
            begin = time.perf_counter()
            proces = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", geheugen.name] + opdracht,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            duur = time.perf_counter() - begin
            regels = geheugen.read().split()
        kb = int(regels[-1]) if regels and regels[-1].isdigit() else 0
        if beste is None or duur < beste[0]:
            beste = (duur, kb / 1024, proces.stdout, proces.returncode)
    return beste


OMZETTERS = {
    "pdf": ["pdftotext", "{}", "-"],
    "rtf": ["catdoc", "{}"],
    "doc": ["catdoc", "{}"],
    "odt": ["odt2txt", "{}"],
    "docx": ["docx2txt", "{}", "-"],
    "html": ["w3m", "-dump", "{}"],
}

# The headings the Word 97 reader gives the stories after the main text, in
# English as the benchmark program speaks it: not headings of the document.
VERHAALKOPPEN = {"Footnotes", "Headers and footers", "Comments", "Endnotes", "Text boxes"}


def echte_invoer(echt_map, pdfs):
    """(format, path) of the real documents: the first `pdfs` corpus PDFs on
    this machine, then the conversions."""
    uit = []
    with open(os.path.join(WORTEL, "tests", "pdfmotor", "korpus.tsv"), encoding="utf-8") as f:
        for regel in f.read().splitlines()[1:]:
            velden = regel.split("\t")
            if len(velden) > 1 and os.path.exists(velden[1]) and len(uit) < pdfs:
                uit.append(("pdf", velden[1]))
    if not os.path.isdir(echt_map) or not os.listdir(echt_map):
        subprocess.run([sys.executable, os.path.join(WORTEL, "bench", "documenten_maak_echt.py"), echt_map],
                       check=True, stdout=subprocess.DEVNULL)
    for naam in sorted(os.listdir(echt_map)):
        soort = os.path.splitext(naam)[1].lstrip(".").lower()
        if soort in OMZETTERS:
            uit.append((soort, os.path.join(echt_map, naam)))
    return uit


def mediaan(getallen):
    g = sorted(getallen)
    n = len(g)
    return (g[n // 2] if n % 2 else (g[n // 2 - 1] + g[n // 2]) / 2) if n else float("nan")


def koppen(programma, pad):
    uit = subprocess.run([programma, pad, "--koppen"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    regels = uit.decode("utf-8", errors="replace").split("\n")[:-1]
    terug = {"r": "\r", "n": "\n", "\\": "\\"}
    return [re.sub(r"\\(.)", lambda m: terug.get(m.group(1), m.group(1)), r) for r in regels]


def verschil(a, b):
    """Headings added and dropped to make b of a."""
    m = difflib.SequenceMatcher(a=a, b=b, autojunk=False)
    return sum(max(i2 - i1, j2 - j1) for op, i1, i2, j1, j2 in m.get_opcodes() if op != "equal")


def koppen_vergelijken(programma, echt_map):
    print()
    print("koppen naast die van de DOCX- of ODT-omzetting:")
    stammen = sorted({os.path.splitext(n)[0] for n in os.listdir(echt_map)
                      if os.path.splitext(n)[1] in (".docx", ".odt")})
    telling = {}
    verschillen = []
    for stam in stammen:
        waarheden = [koppen(programma, os.path.join(echt_map, stam + "." + e)) for e in ("docx", "odt")
                     if os.path.exists(os.path.join(echt_map, stam + "." + e))]
        for soort in ("rtf", "doc"):
            pad = os.path.join(echt_map, stam + "." + soort)
            if not os.path.exists(pad):
                continue
            gelezen = koppen(programma, pad)
            if soort == "doc":
                while gelezen and gelezen[-1] in VERHAALKOPPEN:
                    gelezen.pop()
            waarheid = min(waarheden, key=lambda w: verschil(w, gelezen))
            v = verschil(waarheid, gelezen)
            t = telling.setdefault(soort, [0, 0, 0, 0])
            t[0] += 1
            t[1] += v == 0
            t[2] += len(waarheid)
            t[3] += len(gelezen)
            verschillen.append((v, soort, stam, len(waarheid), len(gelezen)))
    print(f"{'soort':5} {'documenten':>10} {'gelijk':>6} {'koppen waarheid':>15} {'gelezen':>7}")
    for soort, (n, gelijk, waar, gelezen) in telling.items():
        print(f"{soort:5} {n:10} {gelijk:6} {waar:15} {gelezen:7}")
    print("meeste verschil (koppen erbij en eraf):")
    slechtste = sorted((x for x in verschillen if x[0] > 0), key=lambda x: (-x[0], x[2], x[1]))[:5]
    for v, soort, stam, waar, gelezen in slechtste:
        print(f"  {soort:5} {stam:44} {v:5} (waarheid {waar}, gelezen {gelezen})")
    if not slechtste:
        print("  geen: elk document gelijk")


def herkenning_meten(programma, pad, herhalingen):
    """(page, program's seconds, Tesseract's seconds, Tesseract's MB,
    program's processor seconds, Tesseract's processor seconds) for every
    page of the file that goes to the recognition. Both sides run N times;
    per page the fastest wall time counts, with the processor time of that
    run (of all the program's threads, Tesseract's user and system time)."""
    uit = []
    with tempfile.TemporaryDirectory() as map_:
        gemeten = {}
        for _ in range(herhalingen):
            proces = subprocess.run([programma, pad, "--herkenning", map_], stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL)
            for regel in proces.stdout.decode(errors="replace").splitlines():
                m = re.match(r"herkend=(\d+) seconden=([\d.]+)(?: cpu=([\d.]+))?", regel)
                if m:
                    pagina, q, q_cpu = int(m.group(1)), float(m.group(2)), float(m.group(3) or "nan")
                    if pagina not in gemeten or q < gemeten[pagina][0]:
                        gemeten[pagina] = (q, q_cpu)
        omgeving = dict(os.environ, OMP_THREAD_LIMIT="1")
        for pagina, (q, q_cpu) in sorted(gemeten.items()):
            beeld = os.path.join(map_, f"pagina-{pagina}.png")
            beste = None
            for _ in range(herhalingen):
                with tempfile.NamedTemporaryFile("r") as geheugen:
                    begin = time.perf_counter()
                    subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", geheugen.name, "tesseract", beeld, "-"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=omgeving)
                    duur = time.perf_counter() - begin
                    velden = geheugen.read().split()
                try:
                    mb, cpu = int(velden[-3]) / 1024, float(velden[-2]) + float(velden[-1])
                except (IndexError, ValueError):
                    mb, cpu = 0, float("nan")
                if beste is None or duur < beste[0]:
                    beste = (duur, mb, cpu)
            uit.append((pagina, q, beste[0], beste[1], q_cpu, beste[2]))
    return uit


def echt(args, programma):
    rijen = []
    herkend = []
    print(f"{'soort':5} {'bestand':44} | {'Quorvel s':>9} {'MB':>6} | {'omzetter':10} {'s':>7} {'MB':>6} | {'tijd x':>6} {'geheugen x':>10}")
    invoer = echte_invoer(os.path.abspath(args.echt_map), args.echt_pdfs)
    invoer += [("pdf", os.path.abspath(p)) for p in args.echt_extra]
    for soort, pad in invoer:
        if args.alleen and not any(a in os.path.basename(pad) for a in args.alleen):
            continue
        duur, mb, uit, code = meet([programma, pad] + (["--zonder-codes"] if args.zonder_codes else []), args.herhalingen)
        velden = dict(v.split("=", 1) for v in uit.decode(errors="replace").split() if "=" in v)
        omzetter = OMZETTERS[soort]
        o_duur, o_mb, _, o_code = meet([x.format(pad) for x in omzetter], args.herhalingen)
        tijd = duur / o_duur if o_duur > 0 else float("inf")
        geheugen = mb / o_mb if o_mb > 0 else float("inf")
        naam = os.path.basename(pad)
        merk = ("" if code == 0 else f" (Quorvel code {code})") + ("" if o_code == 0 else f" ({omzetter[0]} code {o_code})")
        print(f"{soort:5} {naam[:44]:44} | {duur:9.3f} {mb:6.1f} | {omzetter[0]:10} {o_duur:7.3f} {o_mb:6.1f} | "
              f"{tijd:6.2f} {geheugen:10.2f} codes={velden.get('codes', '?')} inhoud={velden.get('inhoud', '?')}{merk}",
              flush=True)
        rijen.append((soort, naam, tijd, geheugen))
        if soort == "pdf" and shutil.which("tesseract"):
            for pagina, q, t, t_mb, q_cpu, t_cpu in herkenning_meten(programma, pad, args.herhalingen):
                herkend.append((naam, pagina, q, t, t_mb, mb, q_cpu, t_cpu))
                print(f"      herkenning {naam[:36]:36} pagina {pagina:3} | {q:7.3f} s | tesseract {t:7.3f} s "
                      f"{t_mb:6.1f} MB | {q / t if t > 0 else float('inf'):6.2f} x | processor {q_cpu:7.3f} s "
                      f"tegen {t_cpu:7.3f} s {q_cpu / t_cpu if t_cpu > 0 else float('inf'):6.2f} x", flush=True)
    print()
    print(f"{'soort':5} {'bestanden':>9} {'mediaan x':>9} {'laagste':>8} {'hoogste':>8} {'geheugen mediaan':>16} {'hoogste':>8}")
    for soort in OMZETTERS:
        r = [x for x in rijen if x[0] == soort]
        if not r:
            continue
        t = [x[2] for x in r]
        g = [x[3] for x in r]
        print(f"{soort:5} {len(r):9} {mediaan(t):9.2f} {min(t):8.2f} {max(t):8.2f} {mediaan(g):16.2f} {max(g):8.2f}")
    print()
    print("traagste vijf (tijd x):")
    for soort, naam, tijd, geheugen in sorted(rijen, key=lambda x: (-x[2], x[1]))[:5]:
        print(f"  {soort:5} {naam:50} {tijd:6.2f} (geheugen {geheugen:.2f})")
    if herkend:
        print()
        verhoudingen = [q / t if t > 0 else float("inf") for _, _, q, t, _, _, _, _ in herkend]
        processor = [q_cpu / t_cpu if t_cpu > 0 else float("inf") for *_, q_cpu, t_cpu in herkend]
        print(f"herkenning: {len(herkend)} pagina's, mediaan {mediaan(verhoudingen):.2f} x tesseract, "
              f"hoogste {max(verhoudingen):.2f} x (processortijd: mediaan {mediaan(processor):.2f} x, "
              f"hoogste {max(processor):.2f} x); hoogste piek van zo'n bestand "
              f"{max(x[5] for x in herkend):.1f} MB (tesseract {max(x[4] for x in herkend):.1f} MB)")
        print("traagste vijf pagina's (tijd x tesseract):")
        for naam, pagina, q, t, t_mb, mb, _, _ in sorted(herkend, key=lambda x: (-(x[2] / x[3] if x[3] > 0 else 1e9), x[0]))[:5]:
            print(f"  {naam:40} pagina {pagina:3} {q:7.3f} s tegen {t:7.3f} s ({q / t:5.2f} x), piek {mb:.1f} MB")
    koppen_vergelijken(programma, os.path.abspath(args.echt_map))


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--map", default=os.path.join(WORTEL, "build", "documenten_bench", "invoer"))
    a.add_argument("--bouw", default=os.path.join(WORTEL, "build", "documenten_bench", "bouw"))
    a.add_argument("--herhalingen", type=int, default=3)
    a.add_argument("--geen-bouw", action="store_true")
    a.add_argument("--alleen", nargs="+", default=[])
    a.add_argument("--zonder-codes", action="store_true")
    a.add_argument("--echt", action="store_true")
    a.add_argument("--echt-pdfs", type=int, default=30)
    a.add_argument("--echt-extra", nargs="+", default=[])
    a.add_argument("--echt-map", default=os.path.join(WORTEL, "build", "documenten_bench", "echt"))
    args = a.parse_args()
    os.makedirs(args.map, exist_ok=True)

    bouw = os.path.abspath(args.bouw)
    if not args.geen_bouw:
        subprocess.run(["cmake", "-S", WORTEL, "-B", bouw, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DQUORVEL_SANITIZERS=OFF"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", bouw, "-j", "4", "--target", "documenten_bench"], check=True,
                       stdout=subprocess.DEVNULL)
    programma = os.path.join(bouw, "bench", "documenten_bench")
    if not os.access(programma, os.X_OK):
        sys.exit(f"{programma} is er niet: bouw het doel documenten_bench in {bouw}, of laat --geen-bouw weg")
    if args.echt:
        echt(args, programma)
        return

    print(f"{'invoer':26} {'grootte':>9} | {'Quorvel s':>9} {'MB':>7} {'tekst':>9} | {'omzetter':10} {'s':>7} {'MB':>7} {'tekst':>9}")
    for naam, bestand, maak, omzetter in INVOER:
        if args.alleen and not any(a in bestand for a in args.alleen):
            continue
        pad = os.path.join(args.map, bestand)
        if not os.path.exists(pad):
            maak(pad, random.Random(17))
        grootte = f"{os.path.getsize(pad) / 1e6:.1f} MB"
        duur, mb, uit, code = meet([programma, pad] + (["--zonder-codes"] if args.zonder_codes else []),
                                   args.herhalingen)
        regel = uit.decode(errors="replace").strip()
        velden = dict(v.split("=", 1) for v in regel.split() if "=" in v) if code == 0 else {}
        tekst = f"{int(velden.get('tekstbytes', 0)) / 1e6:.1f} MB" if velden else regel[:20]
        kant = f"{'—':10} {'':>7} {'':>7} {'':>9}"
        if omzetter and shutil.which(omzetter[0]):
            o_duur, o_mb, o_uit, o_code = meet([x.format(pad) for x in omzetter], args.herhalingen)
            kant = f"{omzetter[0]:10} {o_duur:7.2f} {o_mb:7.1f} {len(o_uit) / 1e6:7.1f} MB" + ("" if o_code == 0 else f" (code {o_code})")
        elif omzetter:
            kant = f"{omzetter[0] + '?':10} (niet geïnstalleerd)"
        print(f"{naam:26} {grootte:>9} | {duur:9.2f} {mb:7.1f} {tekst:>9} | {kant}")


if __name__ == "__main__":
    main()
