#!/usr/bin/python3
"""Makes tests/invullen/fixtures/gemengd.pdf: a form of two pages as an
office scans part of a letter in. Page 1 is text as reportlab draws it;
page 2 is the same form drawn at 300 dpi by pdftoppm and put in as a grey
picture, without any text. Both have drawn squares with their options
(Ja and Nee after "Heeft u kinderen?", Auto and Fiets after "Vervoer:"),
leader dots after Naam and a colon label Woonplaats. The file is committed;
run this again only to change it. Needs python3-reportlab, python3-pil and
poppler-utils.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image
from reportlab.lib.pagesizes import A4
from reportlab.lib.utils import ImageReader
from reportlab.pdfgen import canvas

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)


def formulier(c):
    c.setFont("Helvetica-Bold", 16)
    c.drawString(72, 780, "Aanmelding buurthuis")
    c.setFont("Helvetica", 12)
    c.drawString(72, 730, "Naam " + "." * 55)
    c.drawString(72, 700, "Woonplaats:")
    c.setLineWidth(1)
    for y, vraag, opties in ((660, "Heeft u kinderen?", ("Ja", "Nee")), (630, "Vervoer:", ("Auto", "Fiets"))):
        c.drawString(72, y, vraag)
        x = 200
        for optie in opties:
            c.rect(x, y - 1, 10, 10)
            c.drawString(x + 15, y, optie)
            x += 80


with tempfile.TemporaryDirectory() as tijdelijk:
    bron = os.path.join(tijdelijk, "bron.pdf")
    c = canvas.Canvas(bron, pagesize=A4)
    formulier(c)
    c.showPage()
    c.save()
    subprocess.run(["pdftoppm", "-r", "300", "-gray", "-singlefile", "-png", bron, os.path.join(tijdelijk, "scan")],
                   check=True)
    scan = Image.open(os.path.join(tijdelijk, "scan.png")).convert("L")

    c = canvas.Canvas(os.path.join(doel, "gemengd.pdf"), pagesize=A4)
    c.setTitle("Aanmelding")
    formulier(c)
    c.showPage()
    c.drawImage(ImageReader(scan), 0, 0, width=A4[0], height=A4[1])
    c.showPage()
    c.save()
