#!/usr/bin/env python3
"""Makes the hostile JBIG2 fixtures: tiny streams that ask for far more work
than any real page, each one a way in which a few bytes once cost seconds.

    python3 tests/pdfmotor/maak_jbig2_zwaar.py

Writes fixtures/jbig2/zwaar_*.jb2, a one-page PDF (zwaar.pdf) that shows
three of them beside the real halftone picture, and each stream as a seed of
the fuzz target. Needs nothing beyond Python: no decoder is asked, as every
one of them is to be refused.
"""
import os
import struct
import sys

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HIER)
sys.path.insert(0, os.path.join(HIER, "../../scripts"))
from maak_jbig2 import UIT, pagina_info, regio_info, segment  # noqa: E402
from pdf_opbouw import pdf_bytes  # noqa: E402


def patronen(pw, ph, graymax, mmr=False, data=b""):
    return bytes([1 if mmr else 0, pw, ph]) + struct.pack(">I", graymax) + data


def halftoon(b, h, gw, gh, mmr=False, skip=False, data=b""):
    vlaggen = (1 if mmr else 0) | (8 if skip else 0)
    return regio_info(b, h) + bytes([vlaggen]) + struct.pack(">IIiiHH", gw, gh, 0, 0, 256, 0) + data


def met_patronen(pd, ht, soort=22):
    return (segment(0, 16, pd) + segment(1, 48, pagina_info(64, 64)) + segment(2, soort, ht, verwijzingen=[0]) +
            segment(3, 49, b""))


STROMEN = {
    # A grid of no columns and 2^31 - 1 rows, with 65536 patterns (16
    # grey-scale planes in MMR) and the cells to skip: no pixel, yet every
    # plane walks all its rows.
    "zwaar_rooster_leeg": met_patronen(patronen(1, 1, 65535), halftoon(64, 64, 0, 0x7FFFFFFF, mmr=True, skip=True)),
    # 36 million one-pixel cells over a region as large, one pattern.
    "zwaar_rooster_groot": met_patronen(patronen(1, 1, 0), halftoon(6000, 6000, 6000, 6000), soort=20),
    # A million cells in 16 grey-scale planes.
    "zwaar_vlakken": met_patronen(patronen(1, 1, 65535), halftoon(1024, 1024, 1024, 1024), soort=20),
    # A generic region of 36 million pixels with adaptive pixels far away,
    # each found on its own.
    "zwaar_generiek": (segment(0, 48, pagina_info(6000, 6000)) +
                       segment(1, 38, regio_info(6000, 6000) + bytes([0]) + bytes([0x9C, 0xFE] * 4) + b"\x12\x34" * 20) +
                       segment(2, 49, b"")),
}


def pdf(namen):
    """A page of 160 x 80 points: the real halftone picture, then the hostile ones over it."""
    with open(os.path.join(UIT, "halftoon.jb2"), "rb") as f:
        echt = f.read()
    beelden = [("Echt", echt, 160, 80)] + [("Zw%d" % i, STROMEN[n], 64, 64) for i, n in enumerate(namen)]
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", None]
    inhoud = b""
    hulpbronnen = b""
    for naam, st, b, h in beelden:
        nummer = len(objs) + 1
        objs.append(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                    b"/BitsPerComponent 1 /Filter /JBIG2Decode /Length %d >>\nstream\n" % (b, h, len(st)) + st +
                    b"\nendstream")
        hulpbronnen += b"/%s %d 0 R " % (naam.encode(), nummer)
        # The real picture fills the page; the others lie over its right half.
        inhoud += (b"q 160 0 0 80 0 0 cm /Echt Do Q " if naam == "Echt" else b"q 40 0 0 40 100 20 cm /%s Do Q " % naam.encode())
    objs.append(b"<< /Length %d >>\nstream\n" % len(inhoud) + inhoud + b"\nendstream")
    objs[2] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 160 80] /Resources << /XObject << %s>> >> /Contents %d 0 R >>"
               % (hulpbronnen, len(objs)))
    return pdf_bytes(objs, kop=b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")


def main():
    zaden = os.path.join(HIER, "..", "..", "fuzz", "zaden", "jbig2")
    for naam, st in STROMEN.items():
        with open(os.path.join(UIT, naam + ".jb2"), "wb") as f:
            f.write(st)
        with open(os.path.join(zaden, naam), "wb") as f:
            f.write(struct.pack(">H", 0) + st)
        print(naam, len(st), "bytes")
    with open(os.path.join(UIT, "zwaar.pdf"), "wb") as f:
        f.write(pdf(["zwaar_rooster_leeg", "zwaar_vlakken", "zwaar_generiek"]))


if __name__ == "__main__":
    main()
