#!/usr/bin/python3
"""Draws the page images of the text-recognition tests with Debian fonts:
a letter (heading, paragraphs, a hyphenated word), an envelope, a form part
with leader dots after its labels, and three sparse pages that a reading of
vertical text could take for pages on their side: a form of seven places on
an A4 page, a note of three lines on A5 and an envelope with a stamp.
Writes tests/documenten/fixtures/ocr/brief.png, envelop.png, briefje.png and
envelop_zegel.png (grey PNG, 150 dpi), stippels.png and formulier.png
(300 dpi; the form through reportlab and pdftoppm, as a scanned PDF form)."""
import os
import subprocess
import sys
import tempfile
from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
VET = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def brief(pad):
    img = Image.new("L", (1240, 1754), 255)
    d = ImageDraw.Draw(img)
    gewoon = ImageFont.truetype(FONT, 28)
    kop = ImageFont.truetype(VET, 52)
    y = 150
    d.text((120, y), "Gemeente Voorbeeld", font=gewoon, fill=0); y += 40
    d.text((120, y), "Postbus 10", font=gewoon, fill=0); y += 40
    d.text((120, y), "9999 ZZ Voorbeeld", font=gewoon, fill=0); y += 120
    d.text((120, y), "Aanslag belasting", font=kop, fill=0); y += 110
    regels = [
        "Geachte heer Jansen,",
        "",
        "Wij sturen u deze brief over de aanslag van dit jaar. U kunt het",
        "bedrag van 125,50 euro betalen voor 1 maart. Wij vragen u om de verbin-",
        "ding met uw bank te controleren en het nummer van de aanslag te",
        "noemen bij de betaling.",
        "",
        "Met vriendelijke groet,",
        "",
        "De afdeling belastingen",
    ]
    for r in regels:
        if r:
            d.text((120, y), r, font=gewoon, fill=0)
        y += 46
    img.save(pad, optimize=True)


def envelop(pad):
    img = Image.new("L", (1650, 900), 255)
    d = ImageDraw.Draw(img)
    f = ImageFont.truetype(FONT, 34)
    y = 80
    for r in ["Gemeente Voorbeeld", "Postbus 10", "9999 ZZ Voorbeeld"]:
        d.text((80, y), r, font=f, fill=0)
        y += 48
    y = 480
    for r in ["Mevrouw J. de Vries", "Kerkstraat 12", "1234 AB Plaats"]:
        d.text((800, y), r, font=f, fill=0)
        y += 50
    img.save(pad, optimize=True)


def stippels(pad):
    img = Image.new("L", (2480, 1400), 255)
    d = ImageDraw.Draw(img)
    f = ImageFont.truetype(FONT, 46)
    d.text((150, 80), "Aanvraag van een parkeervergunning", font=ImageFont.truetype(VET, 70), fill=0)
    d.text((150, 220), "Vul uw gegevens in en stuur het formulier naar de gemeente.", font=f, fill=0)
    y = 380
    for label, punten in [("Beroep", 48), ("Naam", 52), ("Postcode", 40), ("Datum", 50)]:
        d.text((150, y), label + " " + "." * punten, font=f, fill=0)
        y += 150
    d.text((150, y + 60), "Wij sturen u binnen zes weken een antwoord.", font=f, fill=0)
    img.save(pad, optimize=True)


SERIF = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"


def formulier(pad):
    """17 words on an A4 page, drawn with reportlab and rendered by pdftoppm
    at 300 dpi: leader dots, a colon label, two box characters, two drawn
    squares and a signature line."""
    from reportlab.lib.pagesizes import A4
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    from reportlab.pdfgen import canvas
    pdfmetrics.registerFont(TTFont("DejaVu", FONT))
    with tempfile.TemporaryDirectory() as tijdelijk:
        pdf = os.path.join(tijdelijk, "formulier.pdf")
        c = canvas.Canvas(pdf, pagesize=A4)
        c.setFont("Helvetica-Bold", 16)
        c.drawString(72, 770, "Aanmelding buurthuis")
        c.setFont("Helvetica", 11)
        c.drawString(72, 700, "Naam " + "." * 50)
        c.drawString(72, 640, "Geboortedatum:")
        c.setFont("DejaVu", 11)
        c.drawString(72, 580, "\u2610 Man   \u2610 Vrouw")
        c.setFont("Helvetica", 11)
        for x, woord in [(72, "Ja"), (130, "Nee")]:
            c.rect(x, 519, 9, 9)
            c.drawString(x + 14, 520, woord)
        c.drawString(72, 440, "Handtekening")
        c.line(150, 438, 350, 438)
        c.save()
        subprocess.run(["pdftoppm", "-gray", "-r", "300", "-png", "-singlefile", pdf, pad[:-4]], check=True)
    Image.open(pad).save(pad, optimize=True)


def briefje(pad):
    """A note of three lines at the top of an A5 sheet."""
    img = Image.new("L", (874, 1240), 255)
    d = ImageDraw.Draw(img)
    f = ImageFont.truetype(SERIF, 30)
    for i, regel in enumerate(["Beste buurman,", "Het pakket staat in de schuur.", "Groeten van Marieke"]):
        d.text((90, 120 + 52 * i), regel, font=f, fill=0)
    img.save(pad, optimize=True)


def envelop_zegel(pad):
    """A DL envelope: a return address, a stamp and the address block."""
    img = Image.new("L", (1299, 650), 255)
    d = ImageDraw.Draw(img)
    klein = ImageFont.truetype(FONT, 20)
    d.text((60, 50), "Retour: Postbus 77, 2500 AA Den Haag", font=klein, fill=0)
    # The stamp: a frame with a picture in it.
    d.rectangle((1080, 40, 1230, 210), outline=0, width=3)
    for k in range(6):
        d.arc((1100, 70 + 14 * k, 1210, 130 + 14 * k), 180, 360, fill=60, width=3)
    d.ellipse((1125, 120, 1185, 180), fill=90)
    f = ImageFont.truetype(FONT, 30)
    for i, regel in enumerate(["Familie de Jong", "Dorpsstraat 5", "1234 AB Ergens"]):
        d.text((560, 360 + 46 * i), regel, font=f, fill=0)
    img.save(pad, optimize=True)


map_ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "ocr")
brief(f"{map_}/brief.png")
envelop(f"{map_}/envelop.png")
stippels(f"{map_}/stippels.png")
formulier(f"{map_}/formulier.png")
briefje(f"{map_}/briefje.png")
envelop_zegel(f"{map_}/envelop_zegel.png")
