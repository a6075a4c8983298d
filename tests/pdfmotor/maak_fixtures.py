#!/usr/bin/python3
"""Makes the small PDF fixtures of the PDF engine's tests in
tests/pdfmotor/fixtures/. The files are committed; run this again only to
change them. Needs python3-reportlab, python3-pikepdf and qpdf."""
import os
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)


def pad(naam):
    return os.path.join(doel, naam)


def schrijf_pdf(naam, objecten, trailer_extra=b"", kop=b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"):
    """objecten: list of bytes bodies, numbered from 1; object 1 is the catalog."""
    uit = pdf_bytes(objecten, kop=kop, einde=b"\r\n", trailer_extra=trailer_extra)
    with open(pad(naam), "wb") as f:
        f.write(uit)
    return uit


def stroom(data, extra=b"", comprimeer=True):
    if comprimeer:
        data = zlib.compress(data)
        extra += b" /Filter /FlateDecode"
    return b"<< /Length %d%s >>\nstream\n" % (len(data), extra) + data + b"\nendstream"


# 1. Text with headings, bold, a hyphenated line end and an address block.
c = canvas.Canvas(pad("tekst.pdf"), pagesize=A4)
c.setTitle("Jaarverslag 2026")
c.setFont("Helvetica", 14)
c.drawString(72, 770, "Inleiding van het verslag")
c.setFont("Helvetica", 11)
c.drawString(72, 740, "Dit is de eerste regel van een alinea met informa-")
c.drawString(72, 726, "tie over het werk in het afgelopen jaar.")
c.setFont("Helvetica-Bold", 11)
c.drawString(72, 690, "Vette kop van dertig tekens")
c.setFont("Times-Roman", 11)
c.drawString(72, 660, "Times regel met breedtes uit de tabel.")
c.setFont("Courier", 10)
c.drawString(72, 640, "Courier 10")
c.showPage()
c.setFont("Helvetica", 11)
c.drawString(72, 770, "Tweede pagina")
c.save()

# 2. A form: text field with tooltip, check box, radio group, list and combo box.
c = canvas.Canvas(pad("formulier.pdf"), pagesize=A4)
c.setFont("Helvetica", 11)
c.drawString(72, 750, "Naam:")
c.acroForm.textfield(name="aanvraag.naam", tooltip="Uw naam", x=150, y=740, width=200, height=20, value="Jan")
c.drawString(72, 700, "Adres:")
c.acroForm.textfield(name="adres", x=150, y=690, width=200, height=20)
c.acroForm.checkbox(name="akkoord", x=72, y=650, size=16, checked=False)
c.drawString(95, 654, "Ik ga akkoord")
for i, w in enumerate(["rood", "groen", "blauw"]):
    c.acroForm.radio(name="kleur", value=w, x=72 + 100 * i, y=600, size=16, selected=(w == "groen"))
    c.drawString(92 + 100 * i, 604, w.capitalize())
c.acroForm.listbox(name="stad", options=["Amsterdam", "Utrecht", "Zwolle"], value="Utrecht", x=72, y=500, width=150, height=60)
c.acroForm.choice(name="land", options=["NL", "BE"], value="NL", x=300, y=540, width=100, height=20)
c.save()

# 3. Object streams and a cross-reference stream, from the text file.
subprocess.run(["qpdf", "--object-streams=generate", pad("tekst.pdf"), pad("objectstromen.pdf")], check=True)

# 4. Encrypted with an empty user password: RC4 40 and 128 bit, AES 128 and 256.
for naam, args in [("rc4_40.pdf", ["40"]), ("rc4_128.pdf", ["128", "--use-aes=n"]),
                   ("aes128.pdf", ["128", "--use-aes=y"]), ("aes256.pdf", ["256"])]:
    subprocess.run(["qpdf", "--allow-weak-crypto", "--encrypt", "", "eigenaar"] + args + ["--", pad("tekst.pdf"), pad(naam)], check=True)
# A user password.
subprocess.run(["qpdf", "--encrypt", "geheim", "eigenaar", "256", "--", pad("tekst.pdf"), pad("wachtwoord.pdf")], check=True)

# 5. Hand-made: Type0 font with Identity-H and ToUnicode, a TJ with kerning,
#    MacRoman with Differences, soft hyphen, rotated page, an image with soft mask.
tounicode = b"""/CIDInit /ProcSet findresource begin 12 dict begin begincmap
/CMapName /Test def 1 begincodespacerange <0000> <FFFF> endcodespacerange
2 beginbfchar <0001> <0048> <0002> <0069> endbfchar
1 beginbfrange <0010> <0012> <00660069> endbfrange
1 beginbfrange <0020> <0022> [<0041> <0042> <0043>] endbfrange
endcmap CMapName currentdict /CMap defineresource pop end end"""
inhoud = b"""BT /F1 12 Tf 72 700 Td <00010002> Tj ET
BT /F2 10 Tf 72 650 Td [(Wor) -30 (d) -400 (twee)] TJ ET
BT /F3 10 Tf 72 620 Td (\\200\\201) Tj ( zacht\\255) Tj ET
BT /F1 12 Tf 72 600 Td <0010002000210022> Tj ET
q 50 0 0 40 300 300 cm /Im1 Do Q
0 0 1 rg 100 100 50 50 re f
"""
pixels = bytes([255, 0, 0] * 4)
masker = bytes([255, 128, 0, 255])
objecten = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 800] /Resources << /Font << /F1 5 0 R /F2 8 0 R /F3 9 0 R >> /XObject << /Im1 10 0 R >> >> >>",
    b"<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Rotate 90 >>",
    stroom(inhoud),
    b"<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Testletter-Bold /Encoding /Identity-H /DescendantFonts [6 0 R] /ToUnicode 7 0 R >>",
    b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Testletter-Bold /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 /W [1 [600 250]] /FontDescriptor 12 0 R >>",
    stroom(tounicode),
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << /Type /Encoding /BaseEncoding /MacRomanEncoding /Differences [128 /Adieresis /eacute] >> >>",
    stroom(pixels, b" /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 11 0 R"),
    stroom(masker, b" /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8"),
    b"<< /Type /FontDescriptor /FontName /ABCDEF+Testletter-Bold /Flags 4 /FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 140 >>",
]
schrijf_pdf("letters.pdf", objecten)

# 6. Tagged structure: headings, a figure without alt text, a table with TH,
#    language, metadata, outline.
inhoud = b"/H1 <</MCID 0>> BDC BT /F1 18 Tf 72 700 Td (Kop) Tj ET EMC\n/P <</MCID 1>> BDC BT /F1 11 Tf 72 680 Td (Tekst) Tj ET EMC\n"
objecten = [
    b"<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /Lang (nl-NL) /StructTreeRoot 5 0 R /Outlines 12 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /StructParents 0 >>",
    stroom(inhoud),
    b"<< /Type /StructTreeRoot /K [6 0 R] >>",
    b"<< /Type /StructElem /S /Document /P 5 0 R /K [7 0 R 8 0 R 9 0 R 10 0 R] >>",
    b"<< /Type /StructElem /S /H1 /P 6 0 R /Pg 3 0 R /K 0 >>",
    b"<< /Type /StructElem /S /P /P 6 0 R /Pg 3 0 R /K [1 11 0 R] >>",
    b"<< /Type /StructElem /S /Figure /P 6 0 R /Pg 3 0 R /ActualText (Logo) >>",
    b"<< /Type /StructElem /S /Table /P 6 0 R /Pg 3 0 R /K << /Type /StructElem /S /TR /Pg 3 0 R /K [<< /S /TH /Pg 3 0 R >> << /S /TD /Pg 3 0 R >>] >> >>",
    b"<< /Type /StructElem /S /H3 /P 8 0 R /Pg 3 0 R /Alt (Sub) >>",
    b"<< /Type /Outlines /First 13 0 R /Last 13 0 R /Count 1 >>",
    b"<< /Title (Hoofdstuk) /Parent 12 0 R >>",
    b"<< /Title <FEFF004A0061006100720076006500720073006C00610067> /Author (Q) >>",
]
schrijf_pdf("getagd.pdf", objecten, trailer_extra=b"/Info 14 0 R ")

# 7. An incremental update that replaces the content of page 1.
basis = schrijf_pdf("incrementeel.pdf", [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
    stroom(b"BT /F1 12 Tf 10 10 Td (Oud) Tj ET", comprimeer=False),
])
vorige_xref = int(basis.rsplit(b"startxref\n", 1)[1].split(b"\n")[0])
extra = bytearray()
pos4 = len(basis)
extra += b"4 0 obj\n" + stroom(b"BT /F1 12 Tf 10 10 Td (Nieuw) Tj ET", comprimeer=False) + b"\nendobj\n"
xref2 = len(basis) + len(extra)
extra += b"xref\n4 1\n%010d 00000 n\r\ntrailer\n<< /Size 5 /Root 1 0 R /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (pos4, vorige_xref, xref2)
with open(pad("incrementeel.pdf"), "ab") as f:
    f.write(extra)

# 8. A damaged cross-reference: wrong offsets and a wrong startxref.
kapot = bytearray(basis)
kapot = kapot.replace(b"startxref\n%d" % vorige_xref, b"startxref\n99999")
kapot = kapot.replace(b"0000000015 00000 n", b"0000000777 00000 n")
with open(pad("kapot.pdf"), "wb") as f:
    f.write(kapot)

# 9. Not a PDF at all.
with open(pad("geen.pdf"), "wb") as f:
    f.write(b"Dit is gewoon tekst.\n")
print("fixtures in", os.path.abspath(doel))

# 10. A scanned page: a black-and-white image in CCITT Group 4 and Group 3
#     (2D) and a grey JPEG, for rendering.
import io
from PIL import Image, ImageDraw

beeld = Image.new("1", (64, 32), 1)
teken = ImageDraw.Draw(beeld)
teken.rectangle([8, 4, 23, 27], fill=0)
teken.line([30, 2, 60, 30], fill=0, width=3)
beeld.save(pad("scan.png"))


def tiff_strip(compressie, **opties):
    buf = io.BytesIO()
    beeld.save(buf, format="TIFF", compression=compressie, **opties)
    buf.seek(0)
    t = Image.open(buf)
    offsets = t.tag_v2[273]
    lengtes = t.tag_v2[279]
    data = buf.getvalue()
    return b"".join(data[o:o + l] for o, l in zip(offsets, lengtes))


g4 = tiff_strip("group4")
grijs = Image.new("L", (16, 16), 200)
ImageDraw.Draw(grijs).rectangle([0, 0, 7, 15], fill=30)
jbuf = io.BytesIO()
grijs.save(jbuf, format="JPEG", quality=95)
jpeg = jbuf.getvalue()
inhoud = b"q 64 0 0 32 0 68 cm /G4 Do Q q 16 0 0 16 80 80 cm /J Do Q"
schrijf_pdf("scan.pdf", [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /G4 5 0 R /J 6 0 R >> >> >>",
    stroom(inhoud, comprimeer=False),
    stroom(g4, b" /Type /XObject /Subtype /Image /Width 64 /Height 32 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 64 /Rows 32 /BlackIs1 true >>", comprimeer=False),
    stroom(jpeg, b" /Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode", comprimeer=False),
])
# The expected page at one pixel per point, as a PGM picture.
waarheid = Image.new("L", (100, 100), 255)
waarheid.paste(beeld.convert("L"), (0, 0))
waarheid.paste(grijs, (80, 4))
waarheid.save(pad("scan_verwacht.pgm"))
os.remove(pad("scan.png"))


# pdfTeX's tightly justified lines (texlive-binaries): words parted only by TJ
# numbers, some under the width that makes a space, ligatures, a superscript
# and hyphenated words.
UITGEVULD = r"""\pdfcompresslevel=0 \pdfobjcompresslevel=0 \pdfinfoomitdate=1 \pdftrailerid{} \pdfsuppressptexinfo=-1
\hsize=2.3in \vsize=4in \parindent=0pt \tolerance=10000 \emergencystretch=0pt
\fontdimen2\tenrm=0.16em \fontdimen3\tenrm=0pt \fontdimen4\tenrm=0.04em
Open Source Development happens in a distributed world, where people
work together across many countries and time zones on the same code.
Tightly justified lines leave only a thin gap between the words of a
line, narrower than a normal space of the font: x$^2$ and {\it shifted words}.

\fontdimen2\tenrm=0.11em \fontdimen4\tenrm=0.01em
Even tighter: the smallest gaps fall under the threshold for a space.
\bye
"""
import tempfile
with tempfile.TemporaryDirectory() as werk:
    with open(os.path.join(werk, "uitgevuld.tex"), "w") as f:
        f.write(UITGEVULD)
    subprocess.run(["pdftex", "-interaction=nonstopmode", "uitgevuld.tex"], cwd=werk, check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(werk, "uitgevuld.pdf"), "rb") as f, open(pad("uitgevuld.pdf"), "wb") as uit:
        uit.write(f.read())
