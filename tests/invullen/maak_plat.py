#!/usr/bin/python3
"""Makes tests/invullen/fixtures/plat.pdf, a form without form fields as
reportlab draws it: leader dots, a colon label with room after it, a drawn
signature line with its label on the left, check-box glyphs in DejaVu Sans
and drawn squares with words. The file is committed; run this again only to
change it. Needs python3-reportlab and fonts-dejavu-core. Every blank is
meant to be found: Naam and Woonplaats (text), Ja and Nee after "Heeft u
kinderen?" and Auto and Fiets (check boxes), Handtekening (text).
"""
import os
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)
pdfmetrics.registerFont(TTFont("DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))

c = canvas.Canvas(os.path.join(doel, "plat.pdf"), pagesize=A4)
c.setTitle("Aanmelding")
c.setFont("Helvetica-Bold", 16)
c.drawString(72, 780, "Aanmelding buurthuis")

c.setFont("Helvetica", 11)
c.drawString(72, 730, "Naam " + "." * 60)
c.drawString(72, 700, "Woonplaats:")

# Check boxes as glyphs, then as drawn squares with their words.
c.drawString(72, 660, "Heeft u kinderen?")
c.setFont("DejaVu", 11)
c.drawString(200, 660, "\u2610 Ja")
c.drawString(260, 660, "\u2610 Nee")
c.setFont("Helvetica", 11)
c.drawString(72, 630, "Vervoer:")
c.setLineWidth(1)
c.rect(122, 629, 9, 9)
c.drawString(136, 630, "Auto")
c.rect(180, 629, 9, 9)
c.drawString(194, 630, "Fiets")

# A drawn line to sign on, its label on the left.
c.drawString(72, 560, "Handtekening")
c.line(160, 558, 400, 558)
c.showPage()
c.save()
