#!/usr/bin/python3
"""Makes the PDF fixtures of the engine's glyph drawing in
tests/pdfmotor/fixtures/: a letter in the standard fonts (not embedded) and
one in an embedded TrueType font, both written by reportlab, and a page of
pdfTeX in embedded Type 1 fonts; a letter in an OpenType font of compact
outlines (Latin Modern from TeX Live), embedded whole as a simple and as a
composite font; and both of those pages written again by Ghostscript, which
embeds compact programs (Type1C and CID-keyed). The compact programs are also
copied to the fuzz seeds. The files are committed; run this again only to
change them. Needs python3-reportlab, fonts-liberation2, pdflatex, the
lm fonts of TeX Live and ghostscript."""
import os
import sys

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)

regels = [
    "Geachte heer Jansen,",
    "Hierbij ontvangt u de factuur voor maart: EUR 12,50 (btw 21%).",
    "Wilt u het bedrag voor 1 april overmaken naar NL91 ABNA 0417 164300?",
    "Met vriendelijke groet, Gemeente Zwolle - afdeling Belastingen.",
]


def brief(naam, fonts):
    c = canvas.Canvas(os.path.join(doel, naam), pagesize=A4, invariant=1)
    y = 800
    for font in fonts:
        c.setFont(font, 11)
        for r in regels:
            c.drawString(60, y, r)
            y -= 16
        y -= 10
    c.save()


try:
    from reportlab.lib.pagesizes import A4
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    from reportlab.pdfgen import canvas
except ImportError:
    print("reportlab ontbreekt: brief_standaard.pdf en brief_ingebed.pdf blijven zoals ze zijn")
else:
    brief("brief_standaard.pdf", ["Helvetica", "Helvetica-Bold", "Times-Roman", "Times-Italic", "Courier",
                                  "Courier-BoldOblique"])
    pdfmetrics.registerFont(TTFont("Serif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"))
    pdfmetrics.registerFont(TTFont("Mono", "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf"))
    brief("brief_ingebed.pdf", ["Serif", "Mono"])

# A page of pdfTeX with its embedded Type 1 fonts (Computer Modern, subset).
import shutil
import subprocess
import tempfile

if shutil.which("pdflatex"):
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "brief.tex"), "w") as f:
            f.write("\\documentclass{article}\n\\pdfinfoomitdate=1\n\\pdftrailerid{}\n\\begin{document}\n"
                    "\\section{Aanslag}\n" + " ".join(regels) + "\n\n\\emph{Let op:} \\textbf{EUR 312,40}, "
                    "$E = mc^2$ en \\'e\\'en \\\"o.\n\\end{document}\n")
        subprocess.run(["pdflatex", "-interaction=nonstopmode", "brief.tex"], cwd=tmp, check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(tmp, "brief.pdf"), os.path.join(doel, "brief_type1.pdf"))


# OpenType with compact outlines, written by hand: the font whole as
# FontFile3 /OpenType, once as a simple font (WinAnsi) and once as a
# composite one (Identity-H, codes are glyph numbers).
import struct
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

OTF = "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf"


def tabellen(font):
    n = struct.unpack(">H", font[4:6])[0]
    uit = {}
    for i in range(n):
        tag, _, off, lengte = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        uit[tag.decode("latin-1")] = font[off:off + lengte]
    return uit


def unicode_kaart(cmap):
    n = struct.unpack(">H", cmap[2:4])[0]
    for i in range(n):
        platform, codering, off = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if (platform, codering) == (3, 1) and struct.unpack(">H", cmap[off:off + 2])[0] == 4:
            sub = cmap[off:]
            seg = struct.unpack(">H", sub[6:8])[0] // 2
            eind = struct.unpack(">%dH" % seg, sub[14:14 + 2 * seg])
            begin = struct.unpack(">%dH" % seg, sub[16 + 2 * seg:16 + 4 * seg])
            delta = struct.unpack(">%dh" % seg, sub[16 + 4 * seg:16 + 6 * seg])
            bereik_pos = 16 + 6 * seg
            bereik = struct.unpack(">%dH" % seg, sub[bereik_pos:bereik_pos + 2 * seg])
            kaart = {}
            for k in range(seg):
                for c in range(begin[k], eind[k] + 1):
                    if c == 0xFFFF:
                        continue
                    if bereik[k] == 0:
                        g = (c + delta[k]) & 0xFFFF
                    else:
                        p = bereik_pos + 2 * k + bereik[k] + 2 * (c - begin[k])
                        g = struct.unpack(">H", sub[p:p + 2])[0]
                        g = (g + delta[k]) & 0xFFFF if g else 0
                    if g:
                        kaart[c] = g
            return kaart
    return {}


def schrijf_pdf(pad, objecten):
    with open(pad, "wb") as f:
        f.write(pdf_bytes(objecten, kop=b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"))


def stroom(data, extra=b""):
    data = zlib.compress(data)
    return b"<< /Length %d /Filter /FlateDecode %s >>\nstream\n" % (len(data), extra) + data + b"\nendstream"


if os.path.exists(OTF):
    font = open(OTF, "rb").read()
    t = tabellen(font)
    eenheden = struct.unpack(">H", t["head"][18:20])[0]
    metrieken = struct.unpack(">H", t["hhea"][34:36])[0]
    hmtx = t["hmtx"]

    def breedte(g):
        g = min(g, metrieken - 1)
        return round(struct.unpack(">H", hmtx[4 * g:4 * g + 2])[0] * 1000 / eenheden)

    kaart = unicode_kaart(t["cmap"])
    beschrijver = (b"<< /Type /FontDescriptor /FontName /LMRoman10-Regular /Flags 34 /FontBBox [-430 -290 1417 1127] "
                   b"/ItalicAngle 0 /Ascent 1127 /Descent -290 /CapHeight 683 /StemV 91 /FontFile3 5 0 R >>")
    fontfile = stroom(font, b"/Subtype /OpenType")
    pagina = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 7 0 R /Resources << /Font << /F1 6 0 R >> >> >>"

    # Simple: WinAnsi codes, widths from the font.
    inhoud = b"BT /F1 11 Tf 60 800 Td 16 TL\n"
    for r in regels:
        inhoud += b"(" + r.encode("cp1252").replace(b"(", b"\\(").replace(b")", b"\\)") + b") Tj T*\n"
    inhoud += b"ET"
    breedtes = []
    for c in range(32, 256):
        try:
            u = bytes([c]).decode("cp1252")
        except UnicodeDecodeError:
            breedtes.append(0)
            continue
        breedtes.append(breedte(kaart.get(ord(u), 0)))
    lettertype = (b"<< /Type /Font /Subtype /Type1 /BaseFont /LMRoman10-Regular /Encoding /WinAnsiEncoding "
                  b"/FirstChar 32 /LastChar 255 /Widths [" + b" ".join(b"%d" % w for w in breedtes) +
                  b"] /FontDescriptor 4 0 R >>")
    schrijf_pdf(os.path.join(doel, "brief_opentype.pdf"),
                [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", pagina,
                 beschrijver, fontfile, lettertype, stroom(inhoud)])

    # Composite: two-byte glyph numbers, with a ToUnicode map.
    inhoud = b"BT /F1 11 Tf 60 800 Td 16 TL\n"
    gebruikt = {}
    for r in regels:
        codes = [kaart.get(ord(ch), 0) for ch in r]
        for ch, g in zip(r, codes):
            gebruikt[g] = ch
        inhoud += b"<" + "".join("%04X" % g for g in codes).encode() + b"> Tj T*\n"
    inhoud += b"ET"
    w = b" ".join(b"%d [%d]" % (g, breedte(g)) for g in sorted(gebruikt))
    naar_unicode = (b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Proef def "
                    b"1 begincodespacerange <0000> <FFFF> endcodespacerange\n%d beginbfchar\n" % len(gebruikt))
    for g, ch in sorted(gebruikt.items()):
        naar_unicode += b"<%04X> <%04X>\n" % (g, ord(ch))
    naar_unicode += b"endbfchar endcmap CMapName currentdict /CMap defineresource pop end end"
    schrijf_pdf(os.path.join(doel, "brief_opentype_cid.pdf"),
                [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", pagina,
                 beschrijver, fontfile,
                 b"<< /Type /Font /Subtype /Type0 /BaseFont /LMRoman10-Regular /Encoding /Identity-H "
                 b"/DescendantFonts [8 0 R] /ToUnicode 9 0 R >>",
                 stroom(inhoud),
                 b"<< /Type /Font /Subtype /CIDFontType0 /BaseFont /LMRoman10-Regular /CIDSystemInfo << /Registry (Adobe) "
                 b"/Ordering (Identity) /Supplement 0 >> /FontDescriptor 4 0 R /DW 500 /W [" + w + b"] >>",
                 stroom(naar_unicode)])

# Ghostscript writes both again with compact programs: the Type 1 fonts of
# pdfTeX as Type1C, the composite OpenType font as CID-keyed CFF.
if shutil.which("gs"):
    for bron, naam in (("brief_type1.pdf", "brief_type1c.pdf"), ("brief_opentype_cid.pdf", "brief_cff_cid.pdf")):
        if os.path.exists(os.path.join(doel, bron)):
            subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite", "-dCompressFonts=true",
                            "-o", os.path.join(doel, naam), os.path.join(doel, bron)], check=True)

# The compact programs of these pages seed the fuzz target.
zaden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "zaden", "cff")
os.makedirs(zaden, exist_ok=True)
for naam in ("brief_type1c.pdf", "brief_cff_cid.pdf"):
    pad = os.path.join(doel, naam)
    if not os.path.exists(pad):
        continue
    data = open(pad, "rb").read()
    import re
    for i, m in enumerate(re.finditer(rb"/Subtype\s*/(Type1C|CIDFontType0C)[^>]*>>\s*stream\r?\n", data)):
        kop = data[max(0, m.start() - 200):m.end()]
        lengte = re.findall(rb"/Length (\d+)", kop)
        if not lengte:
            continue
        ruw = data[m.end():m.end() + int(lengte[-1])]
        try:
            ruw = zlib.decompress(ruw) if b"FlateDecode" in kop else ruw
        except zlib.error:
            continue
        with open(os.path.join(zaden, "%s_%d.cff" % (naam[:-4], i)), "wb") as f:
            f.write(ruw)
