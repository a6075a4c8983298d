#!/usr/bin/env python3
"""Makes the image fixtures of the bitmap tests (standard library only).

    python3 tests/documenten/maak_beeld_fixtures.py

- exif_1.jpg .. exif_8.jpg: one picture of 3 x 2 coloured blocks (24 x 16
  pixels as seen), stored turned or mirrored for each EXIF orientation, with
  that orientation in an APP1 Exif block (odd values little-endian, even
  values big-endian). Loaded upright, all eight look the same.
- drie_paginas.tif: three uncompressed pages with their own sizes and the
  orientations 1, 6 and 3.
- doorzichtig.png: four pixels with alpha 255, 0, 128 and 51.
- twee_frames.gif: a 4 x 3 frame with a transparent colour, then an
  interlaced 2 x 5 frame; each frame is read at its own size.
- palet.bmp: 8-bit palette, bottom-up, 3 x 2; boven_neer.bmp: 32-bit,
  top-down (negative height), 2 x 2.
- groot.png, groot.jpg, groot.bmp, groot.gif, groot.tif, groot.webp: headers
  that declare pictures far past the size limit, with hardly any data.
"""
import struct
import zlib
from pathlib import Path

MAP = Path(__file__).resolve().parent / "fixtures" / "beeld"

# The picture as seen: 3 x 2 blocks of 8 x 8 pixels.
KLEUREN = [
    [(255, 0, 0), (0, 160, 0), (0, 0, 255)],
    [(255, 255, 0), (0, 0, 0), (255, 255, 255)],
]
BLOK = 8


def gezien():
    """Rows of (r, g, b) of the upright picture."""
    return [[KLEUREN[y // BLOK][x // BLOK] for x in range(3 * BLOK)] for y in range(2 * BLOK)]


def opgeslagen(beeld, orientatie):
    """The stored raster that shows as `beeld` under the EXIF orientation."""
    h, w = len(beeld), len(beeld[0])
    # Stored (x, y) of a W' x H' raster goes to the seen position below.
    if orientatie in (5, 6, 7, 8):
        sw, sh = h, w
    else:
        sw, sh = w, h

    def plek(x, y):
        return {
            1: (x, y),
            2: (sw - 1 - x, y),
            3: (sw - 1 - x, sh - 1 - y),
            4: (x, sh - 1 - y),
            5: (y, x),
            6: (sh - 1 - y, x),
            7: (sh - 1 - y, sw - 1 - x),
            8: (y, sw - 1 - x),
        }[orientatie]

    uit = []
    for y in range(sh):
        rij = []
        for x in range(sw):
            gx, gy = plek(x, y)
            rij.append(beeld[gy][gx])
        uit.append(rij)
    return uit


# ---------------------------------------------------------------------------
# A baseline JPEG of blocks of one colour each: only DC coefficients, a
# quantisation table of ones, YCbCr without subsampling.

DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_WAARDEN = list(range(12))


def huffman_codes(bits, waarden):
    codes, code, k = {}, 0, 0
    for lengte in range(1, 17):
        for _ in range(bits[lengte - 1]):
            codes[waarden[k]] = (code, lengte)
            code += 1
            k += 1
        code <<= 1
    return codes


class Bits:
    def __init__(self):
        self.uit = bytearray()
        self.acc = 0
        self.n = 0

    def schrijf(self, waarde, lengte):
        for i in range(lengte - 1, -1, -1):
            self.acc = (self.acc << 1) | ((waarde >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.uit.append(self.acc)
                if self.acc == 0xFF:
                    self.uit.append(0)
                self.acc = self.n = 0

    def klaar(self):
        while self.n:
            self.schrijf(1, 1)
        return bytes(self.uit)


def segment(marker, data):
    return struct.pack(">BBH", 0xFF, marker, len(data) + 2) + data


def exif_blok(orientatie):
    intel = orientatie % 2 == 1
    e = "<" if intel else ">"
    tiff = (b"II" if intel else b"MM") + struct.pack(e + "HI", 42, 8)
    # IFD0: one entry, Orientation SHORT 1 (value left-aligned), no next IFD.
    tiff += struct.pack(e + "H", 1) + struct.pack(e + "HHIH", 274, 3, 1, orientatie) + b"\0\0" + struct.pack(e + "I", 0)
    return b"Exif\0\0" + tiff


def jpeg(raster, orientatie=None):
    h, w = len(raster), len(raster[0])
    assert w % BLOK == 0 and h % BLOK == 0
    uit = b"\xFF\xD8"
    if orientatie is not None:
        uit += segment(0xE1, exif_blok(orientatie))
    uit += segment(0xDB, b"\x00" + bytes([1] * 64))
    uit += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    uit += segment(0xC4, b"\x00" + bytes(DC_BITS) + bytes(DC_WAARDEN))
    # AC table: only end-of-block, as the one code "0".
    uit += segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    uit += segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00")
    dc = huffman_codes(DC_BITS, DC_WAARDEN)
    bits = Bits()
    vorige = [0, 0, 0]
    for by in range(h // BLOK):
        for bx in range(w // BLOK):
            r, g, b = raster[by * BLOK][bx * BLOK]
            ycc = (
                0.299 * r + 0.587 * g + 0.114 * b,
                -0.168736 * r - 0.331264 * g + 0.5 * b + 128,
                0.5 * r - 0.418688 * g - 0.081312 * b + 128,
            )
            for c in range(3):
                waarde = round(8 * (ycc[c] - 128))
                verschil = waarde - vorige[c]
                vorige[c] = waarde
                klasse = abs(verschil).bit_length()
                code, lengte = dc[klasse]
                bits.schrijf(code, lengte)
                if klasse:
                    bits.schrijf(verschil if verschil > 0 else verschil + (1 << klasse) - 1, klasse)
                bits.schrijf(0, 1)  # end of block
    uit += bits.klaar() + b"\xFF\xD9"
    return uit


# ---------------------------------------------------------------------------
# TIFF, uncompressed RGB, little-endian.

def tiff(paginas):
    """paginas: list of (raster, orientation)."""
    data = bytearray(b"II" + struct.pack("<HI", 42, 0))
    vorige_volgende = 4
    for raster, orientatie in paginas:
        h, w = len(raster), len(raster[0])
        pixels = bytes(v for rij in raster for p in rij for v in p)
        pix_pos = len(data)
        data += pixels
        if len(data) % 2:
            data += b"\0"
        bps_pos = len(data)
        data += struct.pack("<HHH", 8, 8, 8)
        ifd_pos = len(data)
        struct.pack_into("<I", data, vorige_volgende, ifd_pos)
        velden = [
            (256, 4, 1, w),
            (257, 4, 1, h),
            (258, 3, 3, bps_pos),
            (259, 3, 1, 1),
            (262, 3, 1, 2),
            (273, 4, 1, pix_pos),
            (274, 3, 1, orientatie),
            (277, 3, 1, 3),
            (278, 4, 1, h),
            (279, 4, 1, len(pixels)),
            (284, 3, 1, 1),
        ]
        data += struct.pack("<H", len(velden))
        for tag, soort, aantal, waarde in velden:
            if soort == 3 and aantal == 1:
                data += struct.pack("<HHIHH", tag, soort, aantal, waarde, 0)
            else:
                data += struct.pack("<HHII", tag, soort, aantal, waarde)
        vorige_volgende = len(data)
        data += struct.pack("<I", 0)
    return bytes(data)


# ---------------------------------------------------------------------------
# PNG

def png_blok(soort, data):
    return struct.pack(">I", len(data)) + soort + data + struct.pack(">I", zlib.crc32(soort + data) & 0xFFFFFFFF)


def png(breedte, hoogte, kleurtype, rijen):
    uit = b"\x89PNG\r\n\x1a\n" + png_blok(b"IHDR", struct.pack(">IIBBBBB", breedte, hoogte, 8, kleurtype, 0, 0, 0))
    ruw = b"".join(b"\0" + r for r in rijen)
    return uit + png_blok(b"IDAT", zlib.compress(ruw)) + png_blok(b"IEND", b"")


# ---------------------------------------------------------------------------
# GIF without real compression: every pixel its own code, a clear code before
# the code width would grow.

def gif_lzw(indexen, min_code=2):
    clear, eind = 1 << min_code, (1 << min_code) + 1
    breedte = min_code + 1
    codes = [clear]
    for i, v in enumerate(indexen):
        if i and i % ((1 << min_code) - 2) == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(eind)
    acc = n = 0
    uit = bytearray()
    for c in codes:
        acc |= c << n
        n += breedte
        while n >= 8:
            uit.append(acc & 0xFF)
            acc >>= 8
            n -= 8
    if n:
        uit.append(acc)
    blokken = bytearray([min_code])
    for i in range(0, len(uit), 255):
        deel = uit[i:i + 255]
        blokken += bytes([len(deel)]) + deel
    return bytes(blokken) + b"\0"


def gif_twee_frames():
    palet = [(0, 0, 0), (255, 0, 0), (0, 128, 255), (250, 250, 10)]
    uit = b"GIF89a" + struct.pack("<HHBBB", 6, 6, 0x81, 0, 0) + b"".join(bytes(k) for k in palet)
    # Frame 1: 4 x 3, colour 3 transparent.
    uit += b"\x21\xF9\x04\x01\x00\x00\x03\x00"
    eerste = [1, 2, 3, 0, 3, 3, 1, 2, 0, 1, 2, 3]
    uit += b"\x2C" + struct.pack("<HHHHB", 0, 0, 4, 3, 0) + gif_lzw(eerste)
    # Frame 2: 2 x 5 at (1, 1), interlaced: rows stored in the order 0, 4, 2, 1, 3.
    rijen = [[1, 2], [2, 1], [0, 0], [3, 3], [1, 1]]
    volgorde = [0, 4, 2, 1, 3]
    tweede = [v for r in volgorde for v in rijen[r]]
    uit += b"\x2C" + struct.pack("<HHHHB", 1, 1, 2, 5, 0x40) + gif_lzw(tweede)
    return uit + b"\x3B"


def bmp_palet():
    palet = [(10, 20, 30), (200, 100, 50), (0, 255, 0)]  # RGB
    rijen = [[0, 1, 2], [2, 2, 1]]  # top row first, as seen
    data = b""
    for rij in reversed(rijen):
        data += bytes(rij) + b"\0"  # padded to 4 bytes
    kleuren = b"".join(bytes((b, g, r, 0)) for r, g, b in palet)
    kop = struct.pack("<IiiHHIIiiII", 40, 3, 2, 1, 8, 0, len(data), 3780, 3780, 3, 0)
    begin = 14 + len(kop) + len(kleuren)
    return b"BM" + struct.pack("<IHHI", begin + len(data), 0, 0, begin) + kop + kleuren + data


def bmp_boven_neer():
    pixels = [(1, 2, 3, 255), (40, 50, 60, 255), (70, 80, 90, 255), (200, 210, 220, 255)]  # BGRA
    data = b"".join(bytes(p) for p in pixels)
    kop = struct.pack("<IiiHHIIiiII", 40, 2, -2, 1, 32, 0, len(data), 3780, 3780, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) + kop + data


def schrijf(naam, data):
    (MAP / naam).write_bytes(data)


def main():
    MAP.mkdir(exist_ok=True)
    beeld = gezien()
    for o in range(1, 9):
        schrijf(f"exif_{o}.jpg", jpeg(opgeslagen(beeld, o), o))

    pagina1 = [[(10 * x, 20 * y, 100) for x in range(3)] for y in range(2)]
    pagina2 = [[(200, 10 * x, 30 * y) for x in range(2)] for y in range(5)]
    pagina3 = [[(x * 60, y * 60, 255 - x * 60) for x in range(4)] for y in range(4)]
    schrijf("drie_paginas.tif", tiff([(pagina1, 1), (opgeslagen(pagina2, 6), 6), (opgeslagen(pagina3, 3), 3)]))

    schrijf("doorzichtig.png", png(4, 1, 6, [bytes([255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 128, 10, 20, 30, 51])]))

    schrijf("twee_frames.gif", gif_twee_frames())
    schrijf("palet.bmp", bmp_palet())
    schrijf("boven_neer.bmp", bmp_boven_neer())

    # Hostile sizes.
    schrijf("groot.png", png(100000, 100000, 2, [b"\0\0\0"]))
    groot_jpeg = b"\xFF\xD8" + segment(0xDB, b"\x00" + bytes([1] * 64))
    groot_jpeg += segment(0xC0, struct.pack(">BHHB", 8, 65000, 65000, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    groot_jpeg += segment(0xC4, b"\x00" + bytes(DC_BITS) + bytes(DC_WAARDEN))
    groot_jpeg += segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    groot_jpeg += segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00") + b"\x00" * 16 + b"\xFF\xD9"
    schrijf("groot.jpg", groot_jpeg)
    schrijf("groot.bmp", b"BM" + struct.pack("<IHHI", 54 + 16, 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, 100000, 100000, 1, 24, 0, 0, 3780, 3780, 0, 0) + b"\0" * 16)
    gif = b"GIF89a" + struct.pack("<HHBBB", 65535, 65535, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
    gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, 65535, 65535, 0) + b"\x02\x02\x44\x01\x00\x3B"
    schrijf("groot.gif", gif)
    groot_tiff = bytearray(tiff([([[(0, 0, 0)]], 1)]))
    # Width and height of the one page: 100000 x 100000.
    for tag in (256, 257):
        i = groot_tiff.index(struct.pack("<HHI", tag, 4, 1))
        struct.pack_into("<I", groot_tiff, i + 8, 100000)
    schrijf("groot.tif", bytes(groot_tiff))
    # A lossless WebP header of 16384 x 16384.
    vp8l = b"\x2F" + struct.pack("<I", (16383) | (16383 << 14)) + b"\0" * 8
    schrijf("groot.webp", b"RIFF" + struct.pack("<I", 4 + 8 + len(vp8l)) + b"WEBP" + b"VP8L"
            + struct.pack("<I", len(vp8l)) + vp8l)


if __name__ == "__main__":
    main()
