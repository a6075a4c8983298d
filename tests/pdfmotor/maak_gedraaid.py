#!/usr/bin/python3
"""Makes tests/pdfmotor/fixtures/tekenen/gedraaide_beelden.pdf: small
pictures of sharp edges drawn turned by 30 and by 7 degrees, each smaller
and larger than its own pixels, with /Interpolate false and true, and a
stencil mask turned the same ways. Written by hand (no producer turns a
picture by an angle of our choosing); the file is committed."""
import math
import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "tekenen")
os.makedirs(doel, exist_ok=True)
N = 24


def kleurbeeld():
    kleuren = [(220, 30, 30), (30, 60, 200), (250, 220, 40), (0, 0, 0)]
    uit = bytearray()
    for y in range(N):
        for x in range(N):
            uit += bytes((255, 255, 255)) if x == 12 or y == 5 else bytes(kleuren[(x // 6 + y // 6) % 4])
    return bytes(uit)


def maskerbeeld():
    # A ring and a diagonal bar; 0 paints.
    uit = bytearray()
    for y in range(N):
        rij = 0
        for x in range(N):
            r = math.hypot(x - 11.5, y - 11.5)
            verf = 7 <= r <= 10.5 or abs(x - y) <= 1
            rij = (rij << 1) | (0 if verf else 1)
        uit += rij.to_bytes(3, "big")
    return bytes(uit)


def main():
    objecten = []

    def voeg(o):
        objecten.append(o)
        return len(objecten)

    def stroom(data, dict_=""):
        z = zlib.compress(data, 9)
        return b"<< /Length %d /Filter /FlateDecode%s >>\nstream\n" % (len(z), dict_.encode()) + z + b"\nendstream"

    voeg(b"<< /Type /Catalog /Pages 2 0 R >>")
    voeg(b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
    voeg(None)  # the page, once its contents are known
    kleur = kleurbeeld()
    im_hard = voeg(stroom(kleur, " /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                                 "/BitsPerComponent 8 /Interpolate false" % (N, N)))
    im_glad = voeg(stroom(kleur, " /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                                 "/BitsPerComponent 8 /Interpolate true" % (N, N)))
    im_masker = voeg(stroom(maskerbeeld(), " /Type /XObject /Subtype /Image /Width %d /Height %d /ImageMask true "
                                           "/BitsPerComponent 1" % (N, N)))
    inhoud = []
    plaatsen = []
    for rij, (hoek, naam) in enumerate([(30, "Ih"), (7, "Ih"), (30, "Ig"), (7, "Ig"), (30, "M"), (7, "M")]):
        for kol, maat in enumerate([12, 50, 9.5, 37]):
            plaatsen.append((hoek, naam, maat, 20 + kol * 95 + (20 if maat < 20 else 0), 15 + rij * 80))
    for hoek, naam, maat, x, y in plaatsen:
        c, s = math.cos(math.radians(hoek)) * maat, math.sin(math.radians(hoek)) * maat
        vul = "0.1 0.5 0.2 rg " if naam == "M" else ""
        inhoud.append("q %s%.4f %.4f %.4f %.4f %.3f %.3f cm /%s Do Q" % (vul, c, s, -s, c, x + maat * 0.3, y, naam))
    inh = voeg(stroom("\n".join(inhoud).encode()))
    objecten[2] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Contents %d 0 R "
                   b"/Resources << /XObject << /Ih %d 0 R /Ig %d 0 R /M %d 0 R >> >> >>" % (inh, im_hard, im_glad, im_masker))
    uit = pdf_bytes(objecten, kop=b"%PDF-1.4\n")
    with open(os.path.join(doel, "gedraaide_beelden.pdf"), "wb") as f:
        f.write(uit)


main()
