#!/usr/bin/env python3
"""Draws the program icon (a white open ring with a tail, a "Q", on a blue
rounded square) and writes it with PNG images of 16, 32, 48 and 256 pixels:
    python3 kern/bronnen/maak_pictogram.py kern/bronnen/quorvel.ico"""
import math
import struct
import sys
import zlib


def teken(n):
    rijen = []
    for y in range(n):
        rij = bytearray()
        for x in range(n):
            # 4x4 supersampling for smooth edges
            r = g = b = a = 0.0
            for sy in range(4):
                for sx in range(4):
                    px = (x + (sx + 0.5) / 4) / n
                    py = (y + (sy + 0.5) / 4) / n
                    # rounded square
                    hoek = 0.18
                    dx = max(abs(px - 0.5) - (0.5 - hoek), 0)
                    dy = max(abs(py - 0.5) - (0.5 - hoek), 0)
                    if dx * dx + dy * dy > hoek * hoek:
                        continue
                    kleur = (0x1F, 0x4E, 0x9C)
                    d = math.hypot(px - 0.47, py - 0.47)
                    ring = 0.19 < d < 0.29
                    staart = abs((px - 0.62) - (py - 0.62)) < 0.06 and 0.58 < px < 0.80 and 0.58 < py < 0.80
                    if ring or staart:
                        kleur = (0xFF, 0xFF, 0xFF)
                    r += kleur[0]; g += kleur[1]; b += kleur[2]; a += 255
            if a:
                k = a / 255
                rij += bytes((int(r / k), int(g / k), int(b / k), int(a / 16)))
            else:
                rij += bytes(4)
        rijen.append(b"\0" + bytes(rij))
    def brok(soort, data):
        return struct.pack(">I", len(data)) + soort + data + struct.pack(">I", zlib.crc32(soort + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + brok(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
            brok(b"IDAT", zlib.compress(b"".join(rijen), 9)) + brok(b"IEND", b""))


def main():
    maten = [16, 32, 48, 256]
    beelden = [teken(n) for n in maten]
    kop = struct.pack("<HHH", 0, 1, len(maten))
    plek = 6 + 16 * len(maten)
    mappen = b""
    for n, data in zip(maten, beelden):
        mappen += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), plek)
        plek += len(data)
    open(sys.argv[1], "wb").write(kop + mappen + b"".join(beelden))


main()
