#!/usr/bin/python3
"""Makes the JPEG 2000 fixtures in tests/pdfmotor/fixtures/jpx/: small
images encoded with opj_compress across its options, each with the samples
opj_decompress gets from it (<name>.ref). The files are committed; run this
again only to change them. Needs libopenjp2-tools.

A .ref file: the line "JPXREF <components>", then per component a line
"<width> <height> <bits> <signed 0|1>" and width*height samples as
big-endian 16-bit integers (two's complement when signed)."""
import math
import os
import struct
import subprocess
import sys
import tempfile

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "jpx")
os.makedirs(doel, exist_ok=True)
werk = tempfile.mkdtemp()


def monster(x, y, k, b, h, maxv):
    """A picture with smooth parts, edges and fine detail, per channel k."""
    v = (x * 3 + y * 2 + k * 40) / (3 * b + 2 * h + 80)
    v += 0.25 * math.sin((x + 7 * k) / 5.0) * math.cos(y / 7.0)
    if (x // 9 + y // 11 + k) % 3 == 0:
        v = 1.0 - v
    if abs(x - y - k * 5) < 2:
        v = 0.05
    v = min(1.0, max(0.0, v))
    return int(round(v * maxv))


def pnm(naam, b, h, kanalen, maxv):
    """A PGM/PPM/PAM file with `kanalen` channels (2 and 4: with alpha)."""
    pad = os.path.join(werk, naam)
    data = bytearray()
    for y in range(h):
        for x in range(b):
            for k in range(kanalen):
                if kanalen in (2, 4) and k == kanalen - 1:
                    v = maxv if (x - b / 2) ** 2 + (y - h / 2) ** 2 < (b / 3) ** 2 else (x * maxv) // (2 * b)
                else:
                    v = monster(x, y, k, b, h, maxv)
                data += struct.pack(">H", v) if maxv > 255 else bytes([v])
    if kanalen in (1, 3):
        kop = b"P%d\n%d %d\n%d\n" % (5 if kanalen == 1 else 6, b, h, maxv)
    else:
        soort = b"GRAYSCALE_ALPHA" if kanalen == 2 else b"RGB_ALPHA"
        kop = b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL %d\nTUPLTYPE %s\nENDHDR\n" % (b, h, kanalen, maxv, soort)
    with open(pad, "wb") as f:
        f.write(kop + data)
    return pad


def raw(naam, b, h, comps, bits, signed):
    """Raw planar samples for opj_compress -F; comps: list of (dx, dy)."""
    pad = os.path.join(werk, naam)
    data = bytearray()
    maxv = (1 << bits) - 1
    for k, (dx, dy) in enumerate(comps):
        cb, ch = (b + dx - 1) // dx, (h + dy - 1) // dy
        for y in range(ch):
            for x in range(cb):
                v = monster(x * dx, y * dy, k, b, h, maxv)
                if signed:
                    v -= 1 << (bits - 1)
                if bits > 8:
                    data += struct.pack(">h" if signed else ">H", v)
                else:
                    data += struct.pack("b" if signed else "B", v)
    with open(pad, "wb") as f:
        f.write(data)
    return pad


def lees_pgx(pad):
    with open(pad, "rb") as f:
        d = f.read()
    eind = d.index(b"\n")
    delen = d[:eind].split()
    # "PG ML + 8 64 64" (sign and depth may be written together: "+8")
    rest = b" ".join(delen[2:]).replace(b"+", b"+ ").replace(b"-", b"- ").split()
    teken = rest[0] == b"-"
    bits, b, h = int(rest[1]), int(rest[2]), int(rest[3])
    groot = 1 if bits <= 8 else (2 if bits <= 16 else 4)
    fmt = {1: "b" if teken else "B", 2: "h" if teken else "H", 4: "i" if teken else "I"}[groot]
    endian = ">" if delen[1] == b"ML" else "<"
    w = list(struct.unpack(endian + fmt * (b * h), d[eind + 1 : eind + 1 + groot * b * h]))
    return b, h, bits, teken, w


def maak(naam, bron, opties, ext="j2k"):
    uit = os.path.join(doel, naam + "." + ext)
    subprocess.run(["opj_compress", "-i", bron, "-o", uit] + opties, check=True, capture_output=True)
    tijd = os.path.join(werk, naam)
    os.makedirs(tijd, exist_ok=True)
    subprocess.run(["opj_decompress", "-i", uit, "-o", os.path.join(tijd, "c.pgx")], check=True, capture_output=True)
    delen = sorted((f for f in os.listdir(tijd) if f.endswith(".pgx")), key=lambda f: int(f[2:-4]))
    ref = bytearray(b"JPXREF %d\n" % len(delen))
    for f in delen:
        b, h, bits, teken, w = lees_pgx(os.path.join(tijd, f))
        ref += b"%d %d %d %d\n" % (b, h, bits, 1 if teken else 0)
        ref += struct.pack(">%dH" % len(w), *[v & 0xFFFF for v in w])
    with open(os.path.join(doel, naam + ".ref"), "wb") as f:
        f.write(ref)


grijs = pnm("grijs.pgm", 61, 47, 1, 255)
kleur = pnm("kleur.ppm", 64, 64, 3, 255)
groot = pnm("groot.ppm", 100, 88, 3, 255)
een_bit = pnm("een.pgm", 40, 33, 1, 1)
twaalf = pnm("twaalf.pgm", 48, 40, 1, 4095)
zestien = pnm("zestien.pgm", 45, 38, 1, 65535)
alfa = pnm("alfa.pam", 50, 44, 4, 255)
grijs_alfa = pnm("grijs_alfa.pam", 41, 30, 2, 255)

maak("omkeerbaar", kleur, [])
maak("onomkeerbaar", kleur, ["-I"])
maak("grijs", grijs, [], "jp2")
maak("grijs_onomkeerbaar", grijs, ["-I", "-r", "8"], "jp2")
for v in ["LRCP", "RLCP", "RPCL", "PCRL", "CPRL"]:
    maak("volgorde_" + v.lower(), groot, ["-p", v, "-c", "[32,32],[16,16]", "-r", "30,10,1", "-t", "64,48"])
maak("tegels", groot, ["-t", "40,36", "-TP", "R", "-d", "3,5", "-T", "1,2"])
maak("precincten_lagen", groot, ["-I", "-c", "[64,64],[32,32],[16,16]", "-b", "16,16", "-r", "40,20,10"])
maak("niveaus_0", kleur, ["-n", "1"])
maak("niveaus_7", groot, ["-n", "7", "-I"])
maak("bypass", kleur, ["-M", "1"])
maak("reset_termall", kleur, ["-M", "6"])
maak("causaal_segsym", kleur, ["-M", "40", "-I"])
maak("alle_stijlen", groot, ["-M", "63", "-r", "20,5,1", "-b", "32,16"])
maak("sop_eph", kleur, ["-SOP", "-EPH", "-p", "RPCL"])
maak("plt_tlm", groot, ["-PLT", "-TLM", "-t", "64,64"])
maak("roi", kleur, ["-ROI", "c=0,U=2"])
maak("poc", groot, ["-POC", "T1=0,0,1,3,3,CPRL/T1=0,0,1,8,3,LRCP", "-n", "6"])
maak("zonder_mct", kleur, ["-mct", "0", "-I"])
maak("een_bit", een_bit, [])
maak("twaalf_bit", twaalf, ["-I"])
maak("zestien_bit", zestien, [])
maak("met_alfa", alfa, [], "jp2")
maak("grijs_met_alfa", grijs_alfa, ["-I", "-n", "4"], "jp2")
# Four components: with three, opj_decompress takes them for YCbCr and
# converts them to RGB itself.
maak("onderbemonsterd", raw("ycc.raw", 64, 48, [(1, 1), (2, 2), (2, 1), (1, 1)], 8, False),
     ["-F", "64,48,4,8,u@1x1:2x2:2x1:1x1", "-mct", "0"])
maak("met_teken", raw("teken.raw", 40, 30, [(1, 1)], 12, True), ["-F", "40,30,1,12,s", "-n", "4", "-I"])

# PDFs with /JPXDecode images (img2pdf embeds the JP2 file as it is): the
# scanned letter of the reading tests, and a small colour picture.
brief_png = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "documenten", "fixtures", "ocr", "brief.png")
brief_pgm = os.path.join(werk, "brief.pgm")
subprocess.run(["convert", brief_png, brief_pgm], check=True)
brief_jp2 = os.path.join(werk, "brief.jp2")
subprocess.run(["opj_compress", "-i", brief_pgm, "-o", brief_jp2, "-I", "-r", "20"], check=True, capture_output=True)
subprocess.run(["img2pdf", "--pagesize", "A4", "-o", os.path.join(doel, "brief.pdf"), brief_jp2], check=True)
kleur_jp2 = os.path.join(werk, "kleur.jp2")
subprocess.run(["opj_compress", "-i", kleur, "-o", kleur_jp2, "-I"], check=True, capture_output=True)
subprocess.run(["img2pdf", "--imgsize", "144dpi", "-o", os.path.join(doel, "kleur.pdf"), kleur_jp2], check=True)

# Small seeds for the fuzz target (fuzz/zaden/pdfmotor_jpx): 16 x 12 pixels,
# so that each run is quick, across the same options.
zaden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "zaden", "pdfmotor_jpx")
if len(sys.argv) <= 1:
    os.makedirs(zaden, exist_ok=True)
    klein = pnm("klein.ppm", 16, 12, 3, 255)
    klein_alfa = pnm("klein.pam", 16, 12, 4, 255)
    for naam, opties in [("omkeerbaar", []), ("onomkeerbaar", ["-I"]),
                         ("lagen", ["-r", "10,3,1", "-p", "RPCL", "-c", "[8,8],[4,4]"]),
                         ("stijlen", ["-M", "63"]), ("sop_eph", ["-SOP", "-EPH", "-p", "PCRL", "-t", "8,8"]),
                         ("poc", ["-POC", "T1=0,0,1,2,3,CPRL/T1=0,0,1,4,3,LRCP"]), ("roi", ["-ROI", "c=0,U=2"]),
                         ("tegeldelen", ["-t", "8,6", "-TP", "R", "-PLT", "-TLM", "-d", "1,1"])]:
        subprocess.run(["opj_compress", "-i", klein, "-o", os.path.join(zaden, naam + ".j2k"), "-n", "3"] + opties,
                       check=True, capture_output=True)
    subprocess.run(["opj_compress", "-i", klein_alfa, "-o", os.path.join(zaden, "alfa.jp2"), "-n", "3"],
                   check=True, capture_output=True)
