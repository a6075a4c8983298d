"""Reads a Word document of maak_docx back with readers nobody here wrote.

lees_docx.py DOCX VERWACHT.json WERKMAP

VERWACHT holds "alineas", "titel", "taal". Checked: python3-docx (paragraphs,
title, language, creator, A4 page and margins), LibreOffice's text export
(the lines), docx2txt (the texts in order: it only sees paragraph ends of
paragraphs with attributes, as Word writes them) and zipinfo (entry order,
deflate, 1980-01-01 00:00:00). Exits 1 with the differences on stderr.
"""
import json
import os
import subprocess
import sys

import docx

pad, verwacht_pad, werkmap = sys.argv[1:4]
with open(verwacht_pad, encoding="utf-8") as f:
    verwacht = json.load(f)
fouten = []


def vergelijk(wie, kreeg, wilde):
    if kreeg != wilde:
        fouten.append(f"{wie}: {kreeg!r:.300} in plaats van {wilde!r:.300}")


d = docx.Document(pad)
vergelijk("python-docx alinea's", [p.text for p in d.paragraphs], verwacht["alineas"])
c = d.core_properties
vergelijk("python-docx titel", c.title, verwacht["titel"])
vergelijk("python-docx taal", c.language, verwacht["taal"])
vergelijk("python-docx maker", c.author, "Quorvel")
s = d.sections[0]
vergelijk("python-docx pagina", (s.page_width, s.page_height), (11906 * 635, 16838 * 635))
vergelijk("python-docx marges", (s.top_margin, s.left_margin, s.header_distance), (1418 * 635, 1418 * 635, 709 * 635))

# LibreOffice, with a profile of its own in the work folder.
uit = os.path.join(werkmap, "uit")
omgeving = dict(os.environ, HOME=werkmap)
subprocess.run(["soffice", "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", uit, pad],
               check=True, env=omgeving, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
naam = os.path.splitext(os.path.basename(pad))[0] + ".txt"
with open(os.path.join(uit, naam), encoding="utf-8-sig", newline="") as f:
    tekst = f.read()
# Every paragraph ends in a line feed.
vergelijk("LibreOffice regels", tekst.split("\n"), verwacht["alineas"] + [""])

# docx2txt: every text in order.
tekst = subprocess.run(["docx2txt", pad, "-"], check=True, capture_output=True).stdout.decode("utf-8")
pos = 0
for alinea in verwacht["alineas"]:
    if not alinea.strip() or not alinea.isascii():
        continue
    gevonden = tekst.find(alinea, pos)
    if gevonden < 0:
        fouten.append(f"docx2txt: {alinea!r:.100} ontbreekt na positie {pos}")
        break
    pos = gevonden + len(alinea)

regels = subprocess.run(["zipinfo", "-T", pad], check=True, capture_output=True, text=True).stdout.splitlines()
delen = [r.split() for r in regels if r.startswith("-") or r.startswith("?")]
vergelijk("zipinfo namen", [r[-1] for r in delen],
          ["[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/styles.xml",
           "docProps/core.xml", "word/document.xml"])
vergelijk("zipinfo methode en tijd", {(r[5], r[6]) for r in delen}, {("defN", "19800101.000000")})
vergelijk("zipinfo vaste groottes", [r[3] for r in delen[:3]], ["670", "442", "282"])

for f in fouten:
    print(f, file=sys.stderr)
sys.exit(1 if fouten else 0)
