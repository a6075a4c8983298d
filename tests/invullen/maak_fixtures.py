#!/usr/bin/python3
"""Makes the fixtures of the form-filling tests in tests/invullen/fixtures/:
PDF forms made with reportlab's AcroForm support and a scanned signature.
The files are committed; run this again only to change them. Needs
python3-reportlab and python3-pil. The Writer form comes from
maak_writer_formulier.py (LibreOffice)."""
import math
import os
import sys

from PIL import Image, ImageDraw
from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)


def pad(naam):
    return os.path.join(doel, naam)


def label(c, x, y, tekst, grootte=11):
    c.setFont("Helvetica", grootte)
    c.drawString(x, y, tekst)


# 1. An application form of two pages: every kind of field, labels printed
#    left of, right of and above the fields, a tooltip, a required and a
#    read-only field, and a question for the signature on the second page.
c = canvas.Canvas(pad("aanvraag.pdf"), pagesize=A4)
c.setTitle("Aanvraag")
label(c, 72, 790, "Aanvraag bijzondere bijstand", 16)
label(c, 72, 745, "Voorletters:")
c.acroForm.textfield(name="aanvrager.voorletters", x=200, y=740, width=120, height=20, maxlen=10)
label(c, 72, 715, "Achternaam:")
c.acroForm.textfield(name="aanvrager.achternaam", x=200, y=710, width=250, height=20, fieldFlags="required")
label(c, 72, 685, "Geboortedatum:")
c.acroForm.textfield(name="aanvrager.geboren", x=200, y=680, width=120, height=20)
label(c, 72, 655, "E-mail:")
c.acroForm.textfield(name="Text1", tooltip="Uw e-mailadres", x=200, y=650, width=250, height=20)
label(c, 72, 625, "Toelichting")
c.acroForm.textfield(name="toelichting", x=72, y=560, width=400, height=55, fieldFlags="multiline")
c.acroForm.checkbox(name="akkoord", x=72, y=530, size=14, checked=False)
label(c, 92, 533, "Ik ga akkoord met de voorwaarden")
c.acroForm.checkbox(name="kopie", x=72, y=505, size=14, checked=True)
label(c, 92, 508, "Stuur mij een kopie")
label(c, 72, 478, "Hoe wilt u het geld ontvangen?")
for i, (waarde, tekst) in enumerate([("maand", "Per maand"), ("kwartaal", "Per kwartaal"), ("jaar", "Per jaar")]):
    c.acroForm.radio(name="betaling", value=waarde, x=72 + 130 * i, y=452, size=14, selected=False)
    label(c, 90 + 130 * i, 455, tekst)
label(c, 72, 425, "Gemeente:")
c.acroForm.choice(name="gemeente", options=["Amsterdam", "Utrecht", "Zwolle"], value="Amsterdam",
                  x=200, y=420, width=150, height=20)
label(c, 72, 395, "Zorgverzekeraar:")
c.acroForm.listbox(name="verzekeraar", options=["Achmea", "CZ", "Menzis", "VGZ"], value="CZ",
                   x=200, y=330, width=150, height=75)
label(c, 72, 300, "Dossiernummer:")
c.acroForm.textfield(name="dossier", x=200, y=295, width=120, height=20, value="D-2026-17", fieldFlags="readOnly")
c.showPage()
label(c, 72, 780, "Ondertekening", 14)
label(c, 72, 745, "Plaats en datum:")
c.acroForm.textfield(name="plaats_datum", x=200, y=740, width=200, height=20)
label(c, 72, 705, "Handtekening aanvrager:")
c.acroForm.textfield(name="ondertekening", x=200, y=660, width=200, height=50)
c.save()

# 2. A postcode of six cells: a comb field with MaxLen 6.
c = canvas.Canvas(pad("kam.pdf"), pagesize=A4)
label(c, 72, 745, "Postcode:")
c.acroForm.textfield(name="postcode", x=200, y=738, width=150, height=24, maxlen=6, fieldFlags="comb")
c.save()


# 3. A signature written with a dark blue pen on white paper, scanned at
#    150 dpi: a loop of strokes in the lower half of an A5 sheet.
breedte, hoogte = 1240, 874
scan = Image.new("RGB", (breedte, hoogte), (250, 250, 247))
teken = ImageDraw.Draw(scan)
punten = []
for i in range(600):
    t = i / 599
    x = 380 + 420 * t + 30 * math.sin(t * 31)
    y = 560 + 55 * math.sin(t * 17) * (1 - t * 0.4) - 40 * t
    punten.append((x, y))
teken.line(punten, fill=(28, 34, 92), width=6, joint="curve")
teken.line([(400, 640), (830, 625)], fill=(28, 34, 92), width=4)
# Paper noise and a faint edge shadow that the extraction leaves out.
teken.rectangle([0, 0, breedte - 1, 8], fill=(150, 150, 150))
scan.save(pad("pen_scan.png"))
