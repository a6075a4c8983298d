#!/usr/bin/python3
"""Makes tests/pdfmotor/fixtures/tekenen/icc_beelden.pdf: one page of images
that carry an ICC profile in their own file, each 32 by 32 samples of flat
patches drawn 5 pixels a sample at 100 dpi:
  - JPEG (ImageMagick) with the profile in APP2 "ICC_PROFILE" segments
    under /DeviceRGB: RGB of Adobe primaries and gamma 1.8, in one segment
    and split over three, a profile of tables only, and one cut short;
    grey of gamma 1.8 under /DeviceGray;
  - JPEG 2000 (opj_compress) whose JP2 header holds the profile in a
    colour box of method 2: RGB and grey without /ColorSpace, RGB under
    /DeviceRGB, a profile cut short, one of tables only;
  - the RGB samples uncompressed in an ICCBased space of the same profile;
    JPEGs under ICCBased spaces (RGB without and with their own profile,
    grey), under /DeviceRGB with /Decode [1 0 1 0 1 0], and the JPEG 2000
    file under the ICCBased space.
PDFium leaves a profile inside the image file unused (measured: the
samples are shown as plain sRGB or grey), and applies the dictionary's
ICCBased space. A JPEG without /ColorSpace is left out: PDFium does not
draw it as a picture.
The file is committed; run this again only to change it. Needs ImageMagick
(convert) and opj_compress (libopenjp2-tools). A copy goes to the fuzz
seeds (fuzz/zaden/pdfmotor)."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

hier = os.path.dirname(os.path.abspath(__file__))
doel = os.path.join(hier, "fixtures", "tekenen", "icc_beelden.pdf")
zaad = os.path.join(hier, "..", "..", "fuzz", "zaden", "pdfmotor", "icc_beelden.pdf")

VLAKKEN = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255),
           (255, 0, 255), (128, 128, 128), (200, 100, 50), (30, 60, 90), (64, 200, 160), (100, 20, 220),
           (240, 180, 200), (16, 16, 16), (180, 230, 40)]
ADOBE = [(0.6097, 0.3111, 0.0195), (0.2053, 0.6257, 0.0609), (0.1492, 0.0632, 0.7446)]


def samples(grijs=False):
    d = bytearray()
    for y in range(32):
        for x in range(32):
            v = VLAKKEN[(y // 8) * 4 + x // 8]
            d += bytes([(v[0] * 3 + v[1] * 5 + v[2] * 2) // 10]) if grijs else bytes(v)
    return bytes(d)


def vast(v):
    return struct.pack(">i", round(v * 65536))


def gamma(g):
    return b"curv" + struct.pack(">IIHH", 0, 1, round(g * 256), 0)


def xyz(v):
    return b"XYZ " + b"\0" * 4 + b"".join(vast(x) for x in v)


def profiel(ruimte, tags):
    kop = bytearray(128)
    kop[12:16], kop[16:20], kop[20:24], kop[36:40] = b"mntr", ruimte, b"XYZ ", b"acsp"
    kop[8:12] = bytes([2, 0x10, 0, 0])
    tabel, data = struct.pack(">I", len(tags)), b""
    begin = 128 + 4 + 12 * len(tags)
    for naam, t in tags:
        tabel += naam + struct.pack(">II", begin + len(data), len(t))
        data += t + b"\0" * (-len(t) % 4)
    uit = bytearray(bytes(kop) + tabel + data)
    uit[0:4] = struct.pack(">I", len(uit))
    return bytes(uit)


def rgb_profiel():
    return profiel(b"RGB ", [(b"rXYZ", xyz(ADOBE[0])), (b"gXYZ", xyz(ADOBE[1])), (b"bXYZ", xyz(ADOBE[2])),
                             (b"rTRC", gamma(1.8)), (b"gTRC", gamma(1.8)), (b"bTRC", gamma(1.8))])


def grijs_profiel():
    return profiel(b"GRAY", [(b"kTRC", gamma(1.8))])


def tabel_profiel():
    # An 8-bit table from device RGB to XYZ (mft1): a 2-point grid that swaps
    # the channels; no matrix and no curves beside it.
    lut = b"mft1" + b"\0" * 4 + bytes([3, 3, 2, 0])
    lut += b"".join(vast(1 if i % 4 == 0 else 0) for i in range(9))
    lut += bytes(range(256)) * 3
    for r in (0, 1):
        for g in (0, 1):
            for b in (0, 1):
                lut += bytes([255 * b, 255 * r, 255 * g])
    lut += bytes(range(256)) * 3
    return profiel(b"RGB ", [(b"A2B0", lut)])


def met_app2(jpeg, icc, delen):
    """The JPEG with its own APP2 segments left out and the profile in `delen` segments after SOI."""
    assert jpeg[:2] == b"\xff\xd8"
    p, rest = 2, b""
    while jpeg[p] == 0xFF and jpeg[p + 1] != 0xDA:
        lengte = struct.unpack(">H", jpeg[p + 2:p + 4])[0]
        if jpeg[p + 1] != 0xE2:
            rest += jpeg[p:p + 2 + lengte]
        p += 2 + lengte
    rest += jpeg[p:]
    stuk = -(-len(icc) // delen)
    segmenten = b""
    for i in range(delen):
        inhoud = b"ICC_PROFILE\0" + bytes([i + 1, delen]) + icc[i * stuk:(i + 1) * stuk]
        segmenten += b"\xff\xe2" + struct.pack(">H", len(inhoud) + 2) + inhoud
    return b"\xff\xd8" + segmenten + rest


def met_colr(jp2, icc):
    """The JP2 with its colour box replaced by one of method 2 (a restricted profile)."""
    h = jp2.find(b"jp2h") - 4
    hl = struct.unpack(">I", jp2[h:h + 4])[0]
    c = jp2.find(b"colr", h) - 4
    cl = struct.unpack(">I", jp2[c:c + 4])[0]
    nieuw = b"colr" + bytes([2, 0, 0]) + icc
    nieuw = struct.pack(">I", len(nieuw) + 4) + nieuw
    hoofd = jp2[h:c] + nieuw + jp2[c + cl:h + hl]
    hoofd = struct.pack(">I", len(hoofd)) + hoofd[4:]
    return jp2[:h] + hoofd + jp2[h + hl:]


def maak(map_):
    uit = []
    for grijs in (False, True):
        n = 1 if grijs else 3
        ruw = samples(grijs)
        naam = os.path.join(map_, "r%d" % n)
        with open(naam + ".raw", "wb") as f:
            f.write(ruw)
        subprocess.run(["convert", "-size", "32x32", "-depth", "8", ("gray:" if grijs else "rgb:") + naam + ".raw",
                        "-quality", "100", "-sampling-factor", "1x1", naam + ".jpg"], check=True)
        with open(naam + "_v.raw", "wb") as f:
            f.write(b"".join(bytes(ruw[k::n]) for k in range(n)))
        subprocess.run(["opj_compress", "-i", naam + "_v.raw", "-o", naam + ".jp2", "-F", "32,32,%d,8,u" % n],
                       check=True, capture_output=True)
        uit.append((ruw, open(naam + ".jpg", "rb").read(), open(naam + ".jp2", "rb").read()))
    (ruw, jpg, jp2), (_, jpg1, jp21) = uit
    rgb, grijs, tabel = rgb_profiel(), grijs_profiel(), tabel_profiel()
    kort = rgb[:len(rgb) - 40]
    dct, jpx, rgb_cs = "/Filter /DCTDecode ", "/Filter /JPXDecode ", "/ColorSpace /DeviceRGB "
    icc_cs = "/ColorSpace [/ICCBased {rgb} 0 R] "
    icc_grijs = "/ColorSpace [/ICCBased {grijs} 0 R] "
    return [
        (met_app2(jpg, rgb, 1), dct + rgb_cs),
        (met_app2(jpg, rgb, 3), dct + rgb_cs),
        (met_app2(jpg1, grijs, 1), dct + "/ColorSpace /DeviceGray "),
        (met_app2(jpg, tabel, 1), dct + rgb_cs),
        (met_app2(jpg, kort, 1), dct + rgb_cs),
        (met_colr(jp2, rgb), jpx),
        (met_colr(jp21, grijs), jpx),
        (met_colr(jp2, rgb), jpx + rgb_cs),
        (met_colr(jp2, kort), jpx),
        (met_colr(jp2, tabel), jpx),
        (ruw, icc_cs),
        (jpg, dct + icc_cs),
        (met_app2(jpg, rgb, 1), dct + icc_cs),
        (jpg1, dct + icc_grijs),
        (jpg, dct + rgb_cs + "/Decode [1 0 1 0 1 0] "),
        (met_colr(jp2, rgb), jpx + icc_cs),
    ], rgb, grijs


def pdf(beelden, icc, icc_grijs):
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"]
    xo = " ".join("/I%d %d 0 R" % (k, 5 + k) for k in range(len(beelden)))
    inhoud = "".join("q 115.2 0 0 115.2 %.1f %.1f cm /I%d Do Q\n" % (7.2 + (k % 4) * 122.4, 7.2 + (k // 4) * 122.4, k)
                     for k in range(len(beelden))).encode()
    objs.append(("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 496.8 496.8] /Contents 4 0 R "
                 "/Resources << /XObject << %s >> >> >>" % xo).encode())
    objs.append(b"<< /Length %d >>\nstream\n" % len(inhoud) + inhoud + b"\nendstream")
    for data, extra in beelden:
        extra = extra.format(rgb=5 + len(beelden), grijs=6 + len(beelden))
        objs.append(("<< /Type /XObject /Subtype /Image /Width 32 /Height 32 /BitsPerComponent 8 %s/Length %d >>\nstream\n"
                     % (extra, len(data))).encode() + data + b"\nendstream")
    objs.append(b"<< /N 3 /Alternate /DeviceRGB /Length %d >>\nstream\n" % len(icc) + icc + b"\nendstream")
    objs.append(b"<< /N 1 /Alternate /DeviceGray /Length %d >>\nstream\n" % len(icc_grijs) + icc_grijs + b"\nendstream")
    return pdf_bytes(objs, kop=b"%PDF-1.4\n")


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as t:
        data = pdf(*maak(t))
    with open(doel, "wb") as f:
        f.write(data)
    shutil.copyfile(doel, zaad)
    print(doel, len(data))
