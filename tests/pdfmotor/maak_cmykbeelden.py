#!/usr/bin/python3
"""Makes tests/pdfmotor/fixtures/tekenen/cmyk_beelden.pdf: one page of CMYK
images in the ways producers store them, each 32 by 32 samples of flat
patches drawn 5 pixels a sample at 100 dpi:
  - JPEG written by ImageMagick (Adobe APP14, transform 2: YCCK), plain and
    with /Decode [1 0 1 0 1 0 1 0];
  - the same file claiming transform 0 (plain CMYK), and without APP14;
  - JPEG 2000 by opj_compress: a JP2 whose header says CMYK, without and
    with /ColorSpace and /Decode, and a bare codestream with /DeviceCMYK;
  - the samples uncompressed, for comparison.
The file is committed; run this again only to change it. Needs ImageMagick
(convert) and opj_compress (libopenjp2-tools). A copy goes to the fuzz
seeds (fuzz/zaden/pdfmotor)."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

hier = os.path.dirname(os.path.abspath(__file__))
doel = os.path.join(hier, "fixtures", "tekenen", "cmyk_beelden.pdf")
zaad = os.path.join(hier, "..", "..", "fuzz", "zaden", "pdfmotor", "cmyk_beelden.pdf")

VLAKKEN = [(0, 0, 0, 0), (255, 0, 0, 0), (0, 255, 0, 0), (0, 0, 255, 0), (0, 0, 0, 255), (128, 64, 32, 16),
           (200, 100, 50, 25), (30, 60, 90, 120), (255, 255, 0, 0), (0, 128, 255, 64), (64, 64, 64, 64),
           (10, 200, 10, 200), (180, 20, 220, 40), (90, 90, 200, 0), (0, 0, 0, 128), (255, 255, 255, 255)]


def samples():
    d = bytearray()
    for y in range(32):
        for x in range(32):
            d += bytes(VLAKKEN[(y // 8) * 4 + x // 8])
    return bytes(d)


def maak(map_):
    ruw = samples()
    with open(os.path.join(map_, "ruw.cmyk"), "wb") as f:
        f.write(ruw)
    jpg = os.path.join(map_, "b.jpg")
    subprocess.run(["convert", "-size", "32x32", "-depth", "8", "cmyk:" + os.path.join(map_, "ruw.cmyk"), "-quality",
                    "100", "-sampling-factor", "1x1", jpg], check=True)
    ycck = open(jpg, "rb").read()
    i = ycck.find(b"Adobe\0")
    assert i > 0 and ycck[i + 11] == 2, "ImageMagick wrote no YCCK"
    cmyk0 = ycck[:i + 11] + b"\0" + ycck[i + 12:]
    a = ycck.find(b"\xff\xee")
    geen_app14 = ycck[:a] + ycck[a + 2 + ((ycck[a + 2] << 8) | ycck[a + 3]):]
    vlak = os.path.join(map_, "v.raw")
    with open(vlak, "wb") as f:
        f.write(b"".join(bytes(ruw[k::4]) for k in range(4)))
    for uit in ("j.jp2", "j.j2k"):
        subprocess.run(["opj_compress", "-i", vlak, "-o", os.path.join(map_, uit), "-F", "32,32,4,8,u"], check=True,
                       capture_output=True)
    jp2 = open(os.path.join(map_, "j.jp2"), "rb").read()
    c = jp2.find(b"colr") + 7  # method, precedence, approximation, then the enumerated space
    jp2 = jp2[:c] + (12).to_bytes(4, "big") + jp2[c + 4:]  # CMYK
    j2k = open(os.path.join(map_, "j.j2k"), "rb").read()
    cs, dct, jpx, inv = "/ColorSpace /DeviceCMYK ", "/Filter /DCTDecode ", "/Filter /JPXDecode ", "/Decode [1 0 1 0 1 0 1 0] "
    return [(ruw, cs), (ycck, cs + dct), (ycck, cs + dct + inv), (cmyk0, cs + dct), (geen_app14, cs + dct),
            (jp2, jpx), (jp2, jpx + cs + inv), (j2k, jpx + cs)]


def pdf(beelden):
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"]
    xo = " ".join("/I%d %d 0 R" % (k, 5 + k) for k in range(len(beelden)))
    inhoud = "".join("q 115.2 0 0 115.2 %.1f %.1f cm /I%d Do Q\n" % (7.2 + (k % 3) * 122.4, 7.2 + (k // 3) * 122.4, k)
                     for k in range(len(beelden))).encode()
    objs.append(("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 374.4 374.4] /Contents 4 0 R "
                 "/Resources << /XObject << %s >> >> >>" % xo).encode())
    objs.append(b"<< /Length %d >>\nstream\n" % len(inhoud) + inhoud + b"\nendstream")
    for data, extra in beelden:
        objs.append(("<< /Type /XObject /Subtype /Image /Width 32 /Height 32 /BitsPerComponent 8 %s/Length %d >>\nstream\n"
                     % (extra, len(data))).encode() + data + b"\nendstream")
    return pdf_bytes(objs, kop=b"%PDF-1.4\n")


with tempfile.TemporaryDirectory() as t:
    data = pdf(maak(t))
with open(doel, "wb") as f:
    f.write(data)
shutil.copyfile(doel, zaad)
print(doel, len(data))
