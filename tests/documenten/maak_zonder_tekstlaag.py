#!/usr/bin/python3
"""Draws PDFs whose pages have no text layer, for the cost of recognising them:
- logo.pdf: one page with a drawn logo (a swirl of filled curves, a ring and
  a band) and not a word on it;
- kopregels.pdf: 8 pages (or as many as asked) that hold only a rule under
  an empty header;
- kleine_scan.pdf: one A4 page scanned at 200 dpi holding fine print (4.5
  points), small enough that it is read enlarged as well.
Writes them into tests/documenten/fixtures/pdf, or the folder given
(reportlab, Pillow and the DejaVu fonts of Debian):

  maak_zonder_tekstlaag.py [MAP [PAGINAS]]"""
import io
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont
from reportlab.lib.pagesizes import A4
from reportlab.lib.utils import ImageReader
from reportlab.pdfgen import canvas

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
HIER = os.path.dirname(os.path.abspath(__file__))


def nieuw(pad):
    # The same bytes on every run: no date, no random identifier.
    return canvas.Canvas(pad, pagesize=A4, pageCompression=1, invariant=1)


def logo(pad):
    c = nieuw(pad)
    b, h = A4
    c.setFillColorRGB(0.8, 0.1, 0.3)
    p = c.beginPath()
    p.moveTo(b / 2, h / 2 + 150)
    p.curveTo(b / 2 + 220, h / 2 + 160, b / 2 + 200, h / 2 - 180, b / 2, h / 2 - 150)
    p.curveTo(b / 2 - 150, h / 2 - 120, b / 2 - 160, h / 2 + 60, b / 2 - 20, h / 2 + 80)
    p.curveTo(b / 2 + 80, h / 2 + 90, b / 2 + 60, h / 2 - 60, b / 2 - 10, h / 2 - 40)
    p.curveTo(b / 2 + 120, h / 2 - 120, b / 2 + 150, h / 2 + 120, b / 2, h / 2 + 150)
    p.close()
    c.drawPath(p, fill=1, stroke=0)
    c.setStrokeColorRGB(0.1, 0.2, 0.5)
    c.setLineWidth(12)
    c.circle(b / 2, h / 2, 230, stroke=1, fill=0)
    c.setFillColorRGB(0.1, 0.2, 0.5)
    c.rect(80, 120, b - 160, 40, stroke=0, fill=1)
    c.showPage()
    c.save()


def kopregels(pad, paginas):
    c = nieuw(pad)
    b, h = A4
    for _ in range(paginas):
        c.setLineWidth(0.5)
        c.line(72, h - 60, b - 72, h - 60)
        c.showPage()
    c.save()


WOORDEN = ("de het een brief gemeente betaling datum voor naar van met over bij aanvraag belasting "
           "toeslag zorg bericht afspraak nummer rekening wij u uw graag vriendelijke groet").split()


def kleine_scan(pad):
    r = random.Random(71)
    dpi = 200
    breed, hoog = int(8.27 * dpi), int(11.69 * dpi)
    img = Image.new("L", (breed, hoog), 245)
    d = ImageDraw.Draw(img)
    letter = ImageFont.truetype(FONT, round(4.5 / 72 * dpi))
    y = dpi
    while y < hoog - dpi:
        regel = " ".join(r.choice(WOORDEN) for _ in range(24))
        d.text((dpi, y), regel, font=letter, fill=30)
        y += round(6 / 72 * dpi)
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    c = nieuw(pad)
    c.drawImage(ImageReader(io.BytesIO(buf.getvalue())), 0, 0, *A4)
    c.showPage()
    c.save()


def main():
    doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HIER, "fixtures", "pdf")
    os.makedirs(doel, exist_ok=True)
    logo(os.path.join(doel, "logo.pdf"))
    kopregels(os.path.join(doel, "kopregels.pdf"), int(sys.argv[2]) if len(sys.argv) > 2 else 8)
    kleine_scan(os.path.join(doel, "kleine_scan.pdf"))


if __name__ == "__main__":
    main()
