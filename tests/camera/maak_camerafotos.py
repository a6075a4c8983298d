#!/usr/bin/env python3
"""Draws the ten test photos of the camera self-test ("--proef-camera"):
a letter on a table as a camera would see it, well in view and in each of the
ways the advice speaks of. 640 x 480 pixels, PNG, no libraries needed.

  maak_camerafotos.py FOLDER
"""
import os
import struct
import sys
import zlib

B, H = 320, 240  # drawn at this size, written twice as large
TAFEL, PAPIER, INKT = 70, 230, 10


def leeg(waarde):
    return [[waarde] * B for _ in range(H)]


def vlak(beeld, x0, y0, x1, y1, waarde):
    for y in range(max(y0, 0), min(y1, H)):
        rij = beeld[y]
        for x in range(max(x0, 0), min(x1, B)):
            rij[x] = waarde


def druk(beeld, x0, y0, x1, y1):
    """Lines of print: two rows of ink every six rows, broken into letters."""
    for y in range(max(y0, 0), min(y1, H)):
        if (y - y0) % 6 >= 2:
            continue
        rij = beeld[y]
        for x in range(max(x0, 0), min(x1, B)):
            if (x - x0) % 3 != 2:
                rij[x] = INKT


def brief(dx=0, dy=0, schaal=1.0, met_tekst=True, tafel=TAFEL, papier=PAPIER):
    """A sheet of 200 x 180 (times schaal) around the middle, moved by dx, dy."""
    beeld = leeg(tafel)
    bw, bh = int(200 * schaal), int(180 * schaal)
    x0, y0 = (B - bw) // 2 + dx, (H - bh) // 2 + dy
    vlak(beeld, x0, y0, x0 + bw, y0 + bh, papier)
    if met_tekst:
        druk(beeld, x0 + 20, y0 + 20, x0 + bw - 20, y0 + bh - 20)
    return beeld


def vervaag(beeld, keer=3, r=3):
    """A box blur of 2r+1 in each direction, keer times (out of focus)."""
    for _ in range(keer):
        tussen = []
        for rij in beeld:
            som = [0]
            for v in rij:
                som.append(som[-1] + v)
            tussen.append([(som[min(x + r + 1, B)] - som[max(x - r, 0)]) // (min(x + r + 1, B) - max(x - r, 0))
                           for x in range(B)])
        uit = [[0] * B for _ in range(H)]
        for x in range(B):
            som = [0]
            for y in range(H):
                som.append(som[-1] + tussen[y][x])
            for y in range(H):
                a, b = max(y - r, 0), min(y + r + 1, H)
                uit[y][x] = (som[b] - som[a]) // (b - a)
        beeld = uit
    return beeld


def schrijf_png(pad, beeld):
    rijen = bytearray()
    for rij in beeld:
        groot = bytearray()
        for v in rij:
            groot += bytes((v, v, v)) * 2
        for _ in range(2):
            rijen += b"\x00" + groot

    def blok(soort, data):
        return struct.pack(">I", len(data)) + soort + data + struct.pack(">I", zlib.crc32(soort + data) & 0xFFFFFFFF)

    kop = struct.pack(">IIBBBBB", 2 * B, 2 * H, 8, 2, 0, 0, 0)
    with open(pad, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + blok(b"IHDR", kop) + blok(b"IDAT", zlib.compress(bytes(rijen), 9)) +
                blok(b"IEND", b""))


FOTOS = {
    "goed": lambda: brief(),
    "links-uit": lambda: brief(dx=-120),
    "rechts-uit": lambda: brief(dx=120),
    "boven-uit": lambda: brief(dy=-100),
    "onder-uit": lambda: brief(dy=100),
    "dichtbij": lambda: brief(schaal=1.8),
    "donker": lambda: brief(tafel=10, papier=40),
    "wazig": lambda: vervaag(brief()),
    "leeg": lambda: leeg(TAFEL),
    "achterkant": lambda: brief(met_tekst=False),
}


def main(map_):
    os.makedirs(map_, exist_ok=True)
    for naam, teken in FOTOS.items():
        schrijf_png(os.path.join(map_, f"camera-{naam}.png"), teken())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
