#!/usr/bin/python3
"""Makes tests/invullen/fixtures/postcode.pdf, an A5 form without form
fields whose answers go one character in a box, as reportlab draws it:
"Postcode" with box characters in DejaVu Sans (four, a space, two),
"Geboortedatum:" with drawn squares a little apart in groups of two, two
and four parted by dashes, and "Telefoonnummer" with ten squares that touch
(a rectangle divided by lines). Beside them check boxes that stay check
boxes: "Rookt u?" with two box characters each before its option, and
"Vervoer:" with one drawn square before "Auto". The file is committed; run
this again only to change it. Needs python3-reportlab and fonts-dejavu-core.
"""
import os
import sys

from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)
pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))

c = canvas.Canvas(os.path.join(doel, "postcode.pdf"), pagesize=(420, 595))
c.setTitle("Adreswijziging")
c.setFont("Helvetica-Bold", 14)
c.drawString(36, 540, "Adreswijziging")

c.setFont("Helvetica", 11)
c.drawString(36, 500, "Postcode")
c.setFont("DejaVu", 12)
c.drawString(150, 500, "\u2610\u2610\u2610\u2610 \u2610\u2610")

c.setFont("Helvetica", 11)
c.drawString(36, 460, "Geboortedatum:")
c.setLineWidth(1)
x = 150
for groep, n in enumerate([2, 2, 4]):
    if groep:
        c.drawString(x + 2, 460, "-")
        x += 10
    for k in range(n):
        c.rect(x, 457, 14, 14)
        x += 16 if k + 1 < n else 14

c.drawString(36, 420, "Telefoonnummer")
c.rect(150, 417, 140, 14)
for k in range(1, 10):
    c.line(150 + 14 * k, 417, 150 + 14 * k, 431)

c.drawString(36, 380, "Rookt u?")
c.setFont("DejaVu", 11)
c.drawString(150, 380, "\u2610 Ja")
c.drawString(210, 380, "\u2610 Nee")
c.setFont("Helvetica", 11)
c.drawString(36, 340, "Vervoer:")
c.rect(150, 339, 9, 9)
c.drawString(164, 340, "Auto")
c.showPage()
c.save()
