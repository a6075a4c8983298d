#!/usr/bin/python3
"""Makes tests/invullen/fixtures/tabellen.pdf, the sample form of the tables
self-test (--proef-tabellen), with reportlab: 81 fields on two pages.

Page 1: ten questions about the applicant (seven already filled in by the
form), then a table of care providers, 15 rows of "Zorgverlener n" and
"Bedrag n". Page 2: a table of children, 15 rows of "Naam kind n" and
"Geboortedatum n" at other columns, then eleven questions (six filled in).
Smart mode with two rows per table asks the 8 cells of those rows and the
8 empty questions outside the tables: 16 questions.

The file is committed; run this again only to change it. Needs
python3-reportlab.
"""
import os
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)

c = canvas.Canvas(os.path.join(doel, "tabellen.pdf"), pagesize=A4)
c.setTitle("Aanvraag vergoeding zorgkosten")
vorm = c.acroForm


def vraag(naam, label, x, y, waarde="", breedte=200):
    c.setFont("Helvetica", 10)
    c.drawString(x - 150, y + 5, label)
    vorm.textfield(name=naam, tooltip=label, x=x, y=y, width=breedte, height=16, value=waarde, borderWidth=1)


# Page 1.
c.setFont("Helvetica-Bold", 14)
c.drawString(60, 800, "Aanvraag vergoeding zorgkosten")
eerste = [
    ("voorletters", "Voorletters", "J."), ("achternaam", "Achternaam", "Jansen"), ("straat", "Straat", "Dorpsstraat 1"),
    ("postcode", "Postcode", "1234 AB"), ("woonplaats", "Woonplaats", "Utrecht"), ("geboren", "Geboortedatum", "01-02-1950"),
    ("bsn", "Burgerservicenummer", "123456782"), ("telefoon", "Telefoonnummer", ""), ("email", "E-mailadres", ""),
    ("iban", "Rekeningnummer", ""),
]
y = 770
for naam, label, waarde in eerste:
    vraag(naam, label, 220, y, waarde)
    y -= 22
c.setFont("Helvetica-Bold", 10)
c.drawString(60, 535, "Zorgverlener")
c.drawString(330, 535, "Bedrag in euro")
y = 510
for r in range(1, 16):
    vorm.textfield(name="zorg.naam%d" % r, tooltip="Zorgverlener %d" % r, x=60, y=y, width=250, height=16, borderWidth=1)
    vorm.textfield(name="zorg.bedrag%d" % r, tooltip="Bedrag %d" % r, x=330, y=y, width=100, height=16, borderWidth=1)
    y -= 24
c.showPage()

# Page 2.
c.setFont("Helvetica-Bold", 10)
c.drawString(80, 800, "Naam kind")
c.drawString(300, 800, "Geboortedatum")
y = 775
for r in range(1, 16):
    vorm.textfield(name="kind.naam%d" % r, tooltip="Naam kind %d" % r, x=80, y=y, width=200, height=16, borderWidth=1)
    vorm.textfield(name="kind.geboren%d" % r, tooltip="Geboortedatum kind %d" % r, x=300, y=y, width=100, height=16,
                   borderWidth=1)
    y -= 24
laatste = [
    ("huisarts", "Naam huisarts", "Dr. Bakker"), ("verzekeraar", "Zorgverzekeraar", "Zilveren"), ("polis", "Polisnummer", "998877"),
    ("inkomen", "Inkomen per maand", "1500"), ("vermogen", "Vermogen", "0"), ("partner", "Naam partner", "Piet"),
    ("reden", "Reden van de aanvraag", ""), ("toelichting", "Toelichting", ""), ("datum", "Datum", ""),
    ("plaats", "Plaats van ondertekening", ""), ("handtekening", "Handtekening", ""),
]
y = 400
for naam, label, waarde in laatste:
    vraag(naam, label, 220, y, waarde)
    y -= 28
c.showPage()
c.save()
