#!/usr/bin/python3
"""Makes a bundle of scanned letters: a PDF whose pages are only pictures,
as a scanner's "scan to PDF" writes them.

  bench/documenten_maak_scanbundel.py UITVOER.pdf [--paginas N] [--dpi D] [--zaad S]

Every page (default 300 pages at 300 dpi, A4) is a grey letter drawn with a
Debian font, then made to look scanned: a slightly grey paper, noise, a
small skew, a soft focus, and stored as a JPEG. Each page is written as soon
as it is drawn, so the script holds one page at a time (about 4 minutes of
processor time for 300 pages; the file is about 250 MB). Needs python3-pil.

The bundle is for the memory benchmark of pages without text: every page is
rendered and recognised, and the document keeps each page's image until it
is closed. Open it the way the reading window does, without a window, with
the readers' benchmark program (a release build, see documenten_bench.py)
and measure the whole process:

  bench/documenten_maak_scanbundel.py build/scanbundel/scanbundel-300.pdf
  cmake --build build/documenten_bench/bouw --target documenten_bench
  /usr/bin/time -v build/documenten_bench/bouw/bench/documenten_bench build/scanbundel/scanbundel-300.pdf

or with the program's own reading self-test, which also saves the page
images as a PDF and a picture: quorvel --proef-lezen BUNDLE REPORT.
Recognition takes some seconds a page, so 300 pages take most of an hour;
--paginas 10 or 30 gives a quick comparison.
"""
import argparse
import io
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
VET = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"

WOORDEN = ("de het een brief gemeente betaling datum voor naar van met over bij aanvraag belasting "
           "toeslag zorg bericht afspraak nummer rekening wij u uw graag vriendelijke groet").split()


def zin(r, n):
    return " ".join(r.choice(WOORDEN) for _ in range(n)).capitalize() + "."


def regels_van(r, breedte_tekens):
    """The lines of a letter body: a few paragraphs wrapped at breedte_tekens."""
    regels = []
    for _ in range(r.randint(3, 5)):
        woorden = " ".join(zin(r, r.randint(6, 14)) for _ in range(r.randint(2, 4))).split()
        regel = ""
        for w in woorden:
            if len(regel) + len(w) + 1 > breedte_tekens:
                regels.append(regel)
                regel = w
            else:
                regel = (regel + " " + w).strip()
        regels.append(regel)
        regels.append("")
    return regels


def pagina(r, nummer, dpi):
    b, h = round(8.27 * dpi), round(11.69 * dpi)
    img = Image.new("L", (b, h), 246)
    d = ImageDraw.Draw(img)
    pt = dpi / 72
    gewoon = ImageFont.truetype(FONT, round(11 * pt))
    kop = ImageFont.truetype(VET, round(16 * pt))
    x, y = round(b * 0.12), round(h * 0.06)
    stap = round(16 * pt)
    for t in ("Gemeente Voorbeeld", "Postbus %d" % r.randint(1, 999), "9999 ZZ Voorbeeld"):
        d.text((x, y), t, font=gewoon, fill=20)
        y += stap
    y += 3 * stap
    d.text((x, y), "Brief %d: %s" % (nummer, r.choice(WOORDEN)), font=kop, fill=15)
    y += 3 * stap
    d.text((x, y), "Geachte heer of mevrouw,", font=gewoon, fill=20)
    y += 2 * stap
    for regel in regels_van(r, 70):
        d.text((x, y), regel, font=gewoon, fill=20)
        y += stap
    y += stap
    d.text((x, y), "Met vriendelijke groet,", font=gewoon, fill=20)
    # Scanned: noise around the drawn grey, a small skew, a soft focus.
    ruis = Image.effect_noise((b, h), 10)
    img = ImageChops.add(img, ruis, 1.0, -128)
    img = img.rotate(r.uniform(-0.6, 0.6), resample=Image.BILINEAR, fillcolor=246)
    return img.filter(ImageFilter.GaussianBlur(0.7))


def schrijf_pdf(uit, paginas, dpi, r):
    """A PDF of one JPEG picture a page, written page by page."""
    posities = []

    def object_begin():
        posities.append(uit.tell())
        uit.write(b"%d 0 obj\n" % len(posities))

    uit.write(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    # Objects 1 and 2 are the catalog and the page tree; page n has the
    # objects 3n, 3n+1 and 3n+2 (page, contents, picture).
    kinderen = " ".join("%d 0 R" % (3 * (n + 1)) for n in range(paginas))
    object_begin()
    uit.write(b"<< /Type /Catalog /Pages 2 0 R >>\nendobj\n")
    object_begin()
    uit.write(b"<< /Type /Pages /Kids [%s] /Count %d >>\nendobj\n" % (kinderen.encode(), paginas))
    for n in range(paginas):
        img = pagina(r, n + 1, dpi)
        jpeg = io.BytesIO()
        img.save(jpeg, "JPEG", quality=75)
        jpeg = jpeg.getvalue()
        bw, bh = img.size[0] * 72 / dpi, img.size[1] * 72 / dpi
        eerste = 3 * (n + 1)
        inhoud = b"q %.2f 0 0 %.2f 0 0 cm /Im0 Do Q" % (bw, bh)
        object_begin()
        uit.write(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Contents %d 0 R "
                  b"/Resources << /XObject << /Im0 %d 0 R >> >> >>\nendobj\n" % (bw, bh, eerste + 1, eerste + 2))
        object_begin()
        uit.write(b"<< /Length %d >>\nstream\n%s\nendstream\nendobj\n" % (len(inhoud), inhoud))
        object_begin()
        uit.write(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                  b"/BitsPerComponent 8 /Filter /DCTDecode /Length %d >>\nstream\n" % (img.size[0], img.size[1], len(jpeg)))
        uit.write(jpeg)
        uit.write(b"\nendstream\nendobj\n")
    xref = uit.tell()
    uit.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(posities) + 1))
    for p in posities:
        uit.write(b"%010d 00000 n \n" % p)
    uit.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(posities) + 1, xref))


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("uitvoer")
    a.add_argument("--paginas", type=int, default=300)
    a.add_argument("--dpi", type=int, default=300)
    a.add_argument("--zaad", type=int, default=29)
    args = a.parse_args()
    r = random.Random(args.zaad)
    with open(args.uitvoer, "wb") as uit:
        schrijf_pdf(uit, args.paginas, args.dpi, r)
    return 0


if __name__ == "__main__":
    sys.exit(main())
