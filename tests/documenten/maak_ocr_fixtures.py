#!/usr/bin/python3
"""Draws the page images of the text-recognition tests with a Debian font:
a letter (heading, paragraphs, a hyphenated word) and an envelope.
and a form part with leader dots after its labels.
Writes tests/documenten/fixtures/ocr/brief.png and envelop.png (grey PNG, 150 dpi)
and stippels.png (300 dpi)."""
import os
import sys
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


map_ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "ocr")
brief(f"{map_}/brief.png")
envelop(f"{map_}/envelop.png")
stippels(f"{map_}/stippels.png")
