#!/usr/bin/env python3
"""Writes pdfmotor/glyphdekking_tabel.inc: how dark the reference renderer
(tests/orakels/pdfium_teken.mjs, after npm ci there) shows a pixel of a small
glyph for each share of the pixel that the glyph's outline covers. It shows
them darker than their area (about a power of 0.9 at half cover, the same
below and less towards full cover), so our small text, drawn with exact
areas, was some 7 % lighter than the reference's.

    maak_glyphdekking.py [OUTPUT]

Draws, at 72 dpi, an embedded TrueType program of 256 glyphs, each a
rectangle 6 pixels wide whose top edge cuts a pixel row at k/256 of its
height (2048 units to the em at 8 points: a unit is 1/256 of a pixel), and
reads the middle of that row, where the smoothing across has nothing to mix.
The reference puts outline points on a grid of 1/64 pixel, so only every
fourth glyph gives a new level; the table interpolates between those.
Committed with its output; run it again only to change the table.
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

WORTEL = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
UIT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(WORTEL, "pdfmotor", "glyphdekking_tabel.inc")
PER_RIJ = 32
GROOTTE = 8  # points, and pixels to the em at 72 dpi
RIJ = 12  # points between baselines


def rechthoek(x0, y0, x1, y1):
    g = struct.pack(">hhhhh", 1, x0, y0, x1, y1) + struct.pack(">HH", 3, 0) + b"\x01" * 4
    g += struct.pack(">hhhh", x0, x1 - x0, 0, x0 - x1) + struct.pack(">hhhh", y0, 0, y1 - y0, 0)
    return g + b"\0" * (-len(g) % 4)


def lettertype(glyphs):
    """A TrueType program: 2048 units to the em, glyph c + 1 for code 0xF000 + c."""
    n = len(glyphs)
    glyf, loca = b"", b""
    for g in glyphs:
        loca += struct.pack(">I", len(glyf))
        glyf += g
    loca += struct.pack(">I", len(glyf))
    head = bytearray(54)
    struct.pack_into(">I", head, 12, 0x5F0F3CF5)
    struct.pack_into(">H", head, 18, 2048)
    struct.pack_into(">h", head, 50, 1)  # long loca offsets
    maxp = struct.pack(">IH", 0x00005000, n)
    hhea = bytearray(36)
    struct.pack_into(">Ihh", hhea, 0, 0x00010000, 1638, -410)
    struct.pack_into(">H", hhea, 34, n)
    hmtx = b"".join(struct.pack(">Hh", 2048, 0) for _ in range(n))
    segmenten = [(0xF000, 0xF000 + n - 2, (1 - 0xF000) & 0xFFFF), (0xFFFF, 0xFFFF, 1)]
    s = len(segmenten)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * s, 0, 2 * s, 0, 0, 0)
    sub += b"".join(struct.pack(">H", e) for _, e, _ in segmenten) + b"\0\0"
    sub += b"".join(struct.pack(">H", b) for b, _, _ in segmenten)
    sub += b"".join(struct.pack(">H", d) for _, _, d in segmenten) + b"\0\0" * s
    cmap = struct.pack(">HHHHI", 0, 1, 3, 0, 12) + sub
    tabellen = sorted({b"cmap": cmap, b"glyf": glyf, b"head": bytes(head), b"hhea": bytes(hhea), b"hmtx": hmtx,
                       b"loca": loca, b"maxp": maxp}.items())
    kop = struct.pack(">IHHHH", 0x00010000, len(tabellen), 0, 0, 0)
    plek = 12 + 16 * len(tabellen)
    data = b""
    for naam, t in tabellen:
        kop += naam + struct.pack(">III", 0, plek + len(data), len(t))
        data += t + b"\0" * (-len(t) % 4)
    return kop + data


def main():
    # Glyph k + 1 rises 2 + k/256 pixels: its top row is covered k/256.
    glyphs = [b""] + [rechthoek(0, 0, 1536, 512 + k) for k in range(256)]
    rijen = 256 // PER_RIJ
    b, h = PER_RIJ * GROOTTE + 16, rijen * RIJ + 16
    inhoud = b"BT /F1 %d Tf\n" % GROOTTE
    for r in range(rijen):
        codes = bytes(r * PER_RIJ + i for i in range(PER_RIJ))
        inhoud += b"1 0 0 1 8 %d Tm <%s> Tj\n" % (h - 8 - RIJ * (r + 1), codes.hex().encode())
    inhoud += b"ET\n"
    programma = lettertype(glyphs)
    objecten = [
        b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"
        % (b, h),
        b"<< /Length %d >>\nstream\n" % len(inhoud) + inhoud + b"\nendstream",
        b"<< /Type /Font /Subtype /TrueType /BaseFont /Dekking /FirstChar 0 /LastChar 255 /Widths [" +
        b" 1000" * 256 + b"] /FontDescriptor 6 0 R >>",
        b"<< /Type /FontDescriptor /FontName /Dekking /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 "
        b"/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
        b"<< /Length %d >>\nstream\n" % len(programma) + programma + b"\nendstream",
    ]
    with tempfile.TemporaryDirectory() as tmp:
        invoer = os.path.join(tmp, "dekking.pdf")
        with open(invoer, "wb") as f:
            f.write(pdf_bytes(objecten))
        subprocess.run(["node", os.path.join(WORTEL, "tests", "orakels", "pdfium_teken.mjs"), invoer, "72",
                        os.path.join(tmp, "p"), "1"], check=True)
        with open(os.path.join(tmp, "p-1.pgm"), "rb") as f:
            data = f.read()
    velden = data.split(maxsplit=4)
    breed = int(velden[1])
    pixels = velden[4]
    gemeten = []
    for k in range(256):
        r, i = divmod(k, PER_RIJ)
        basis = h - 8 - RIJ * (r + 1)  # in points from the bottom, also pixels
        y = h - basis - 3  # the row the top edge cuts, counted from the top
        x = 8 + GROOTTE * i + 3
        gemeten.append(255 - pixels[y * breed + x])
    # The reference places outlines on a grid of 1/64 pixel, so its ink
    # steps every fourth glyph; the steps themselves (k = 4j, cover j/64)
    # are exact. Per level of cover (in 255ths) the table interpolates
    # between them, never falling below the level before.
    stappen = [gemeten[4 * j] for j in range(64)] + [255]
    tabel = []
    for v in range(256):
        t = v / 255 * 64
        j = min(int(t), 63)
        waarde = round(stappen[j] + (stappen[j + 1] - stappen[j]) * (t - j))
        tabel.append(max(waarde, tabel[-1] if tabel else 0))
    with open(UIT, "w") as f:
        f.write("// Generated by pdfmotor/maak_glyphdekking.py; do not edit.\n")
        f.write("// The ink of a small glyph's pixel for each cover of it, both in 255ths.\n")
        f.write("static const unsigned char glyphdekking_tabel[256] = {\n")
        for r in range(0, 256, 16):
            f.write("  " + ", ".join(str(t) for t in tabel[r:r + 16]) + ",\n")
        f.write("};\n")


if __name__ == "__main__":
    main()
