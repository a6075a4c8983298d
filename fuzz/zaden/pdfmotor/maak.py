#!/usr/bin/env python3
"""Writes the seed PDFs of the PDF engine's fuzz target into this folder:
small files that reach forms, Type 3 fonts, images of every kind, inline
images, annotations with appearances, nested graphics states and vertical
writing, shadings of every type, tiling patterns and CMYK JPEG and JPEG 2000
images (cmyk_beelden.pdf, written by tests/pdfmotor/maak_cmykbeelden.py)."""
import io
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

MAP = os.path.dirname(os.path.abspath(__file__))


def pdf(objecten):
    return pdf_bytes(objecten, kop=b"%PDF-1.7\n", einde=b"\r\n")


def stroom(data, extra=b""):
    return b"<< /Length %d" % len(data) + extra + b" >>\nstream\n" + data + b"\nendstream"


def pagina(inhoud, hulpbronnen=b"", extra=b"", rest=()):
    return pdf([b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> >>",
                b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << "
                + hulpbronnen + b" >> " + extra + b">>",
                stroom(inhoud)] + list(rest))


def schrijf(naam, data):
    with open(os.path.join(MAP, naam), "wb") as f:
        f.write(data)


def jpeg():
    # A 2 x 2 grey baseline JPEG.
    return bytes.fromhex(
        "ffd8ffe000104a46494600010100000100010000ffdb004300080606070605080707070909080a0c140d0c0b0b0c1912130f141d1a"
        "1f1e1d1a1c1c20242e2720222c231c1c2837292c30313434341f27393d38323c2e333432ffc0000b080002000201011100ffc4001f"
        "0000010501010101010100000000000000000102030405060708090a0bffc400b5100002010303020403050504040000017d010203"
        "00041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
        "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2"
        "a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8"
        "f9faffda0008010100003f00fbfcffd9")


def main():
    t3 = (b"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
          b"/FirstChar 97 /LastChar 98 /Widths [600 700] /Encoding << /Differences [97 /a /b] >> "
          b"/CharProcs << /a 6 0 R /b 7 0 R >> /Resources << /XObject << /V 8 0 R >> >> >>")
    schrijf("type3.pdf", pagina(
        b"0 0 1 rg BT /T3 24 Tf 10 10 Td (abab) Tj [(a) -300 (b)] TJ 2 Tr (ba) Tj ET",
        b"/Font << /T3 5 0 R >>", rest=[
            t3, stroom(b"600 0 0 0 600 800 d1 q 0 0 600 800 re f Q Q"),
            stroom(b"700 0 d0 q 0.5 g 0 0 m 700 0 l 350 900 l h f* /V Do Q"),
            stroom(b"q 1 0 0 rg 0 0 100 100 re f Q", b" /Type /XObject /Subtype /Form /BBox [0 0 100 100]")]))
    schrijf("formen.pdf", pagina(
        b"q 0.5 0 0 0.5 10 10 cm /X Do Q q /Y Do Q Q Q /X Do",
        b"/XObject << /X 5 0 R /Y 6 0 R >>", rest=[
            stroom(b"q 1 0 0 RG 3 w 0 0 m 100 100 l S /Y Do Q Q", b" /Type /XObject /Subtype /Form /BBox [0 0 150 150] "
                   b"/Matrix [1 0 0 1 5 5] /Resources << /XObject << /Y 6 0 R >> >>"),
            stroom(b"q 0 1 0 rg 10 10 30 30 re W n 0 0 200 200 re f Q Q Q Q",
                   b" /Type /XObject /Subtype /Form /BBox [0 0 50 50]")]))
    rgb = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
    schrijf("beelden.pdf", pagina(
        b"q 50 0 0 50 0 0 cm /A Do Q q 50 0 0 50 60 0 cm /B Do Q q 50 0 0 50 120 0 cm /C Do Q "
        b"q 50 0 0 50 0 60 cm /D Do Q q 50 0 0 50 60 60 cm /E Do Q "
        b"q 40 0 0 40 120 60 cm BI /W 2 /H 2 /CS /RGB /BPC 8 ID " + rgb + b" EI Q "
        b"q 30 0 0 30 0 120 cm BI /W 8 /H 2 /IM true ID \xAA\x55 EI Q",
        b"/XObject << /A 5 0 R /B 6 0 R /C 7 0 R /D 8 0 R /E 9 0 R >>", rest=[
            stroom(zlib.compress(rgb), b" /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                   b"/BitsPerComponent 8 /Filter /FlateDecode /SMask 10 0 R"),
            stroom(bytes([0, 1, 2, 3]), b" /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 "
                   b"/ColorSpace [/Indexed /DeviceRGB 3 <FF000000FF000000FFFFFFFF>] /Decode [0 3]"),
            stroom(bytes([0x5A, 0xA5]), b" /Subtype /Image /Width 4 /Height 2 /ImageMask true /Decode [1 0]"),
            stroom(jpeg(), b" /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                   b"/Filter /DCTDecode"),
            stroom(bytes([0, 64, 128, 255, 0, 0, 0, 0, 255, 255, 255, 255, 128, 128, 128, 128]),
                   b" /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceCMYK /BitsPerComponent 8 "
                   b"/Mask [0 10 0 10 0 10 0 10]"),
            stroom(bytes([255, 128, 0, 64]), b" /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                   b"/BitsPerComponent 8")]))
    # Images along the axes at scales that are smoothed, sampled and
    # averaged, mirrored and squeezed below a pixel; a thin open path.
    trap = bytes((x * 37 + y * 71) % 256 for y in range(5) for x in range(7))
    schrijf("beelden_schaal.pdf", pagina(
        b"q 61.3 0 0 40.7 10.55 11.0 cm /A Do Q q -20.3 0 0 -13.1 90.2 70.6 cm /B Do Q "
        b"q 3.3 0 0 2.1 100.2 10.6 cm /A Do Q q 500 0 0 0.4 0 50 cm /B Do Q q 171.3 0 0 120.6 10.5 75.3 cm /A Do Q "
        b"0.8 0.5 0 RG 0 w 10.4 75.2 m 110 75.2 l 110 75.45 l 10.4 75.45 l S",
        b"/XObject << /A 5 0 R /B 6 0 R >>", rest=[
            stroom(trap, b" /Subtype /Image /Width 7 /Height 5 /ColorSpace /DeviceGray /BitsPerComponent 8"),
            stroom(trap, b" /Subtype /Image /Width 7 /Height 5 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                   b"/Interpolate true")]))
    # Images turned by odd angles (reduced and enlarged, smoothed, a
    # stencil), by a quarter, slanted by under half a pixel, and turned at
    # a size far past the page.
    schrijf("beelden_gedraaid.pdf", pagina(
        b"q 8.66 5 -5 8.66 20 20 cm /A Do Q q 86.6 50 -50 86.6 90 10 cm /B Do Q q 0 40 -30 0 60 120 cm /A Do Q "
        b"q 0 -40 30 0.01 120 160 cm /B Do Q q 50 0.2 -0.3 40 130 120 cm /A Do Q 0 0.5 0 rg "
        b"q 30 17 -17 30 150 30 cm /M Do Q q 4e7 3e7 -3e7 4e7 -1e7 -2e7 cm /B Do Q",
        b"/XObject << /A 5 0 R /B 6 0 R /M 7 0 R >>", rest=[
            stroom(trap, b" /Subtype /Image /Width 7 /Height 5 /ColorSpace /DeviceGray /BitsPerComponent 8"),
            stroom(trap, b" /Subtype /Image /Width 7 /Height 5 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                   b"/Interpolate true /SMask 8 0 R"),
            stroom(bytes([0x5a, 0xa5, 0x3c, 0xc3]), b" /Subtype /Image /Width 8 /Height 4 /ImageMask true "
                   b"/BitsPerComponent 1"),
            stroom(bytes(range(0, 250, 7)), b" /Subtype /Image /Width 7 /Height 5 /ColorSpace /DeviceGray "
                   b"/BitsPerComponent 8")]))
    schrijf("annotaties.pdf", pdf([
        b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R] /NeedAppearances true >> >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R 6 0 R 7 0 R] >>",
        stroom(b"BT /F1 12 Tf 10 180 Td (Naam:) Tj ET"),
        b"<< /Type /Annot /Subtype /Widget /FT /Tx /T (naam) /V (Anna) /Rect [60 170 190 190] "
        b"/DA (/Helv 10 Tf 0 g) /AP << /N 8 0 R >> /P 3 0 R >>",
        b"<< /Type /Annot /Subtype /Widget /FT /Btn /T (ja) /V /Aan /AS /Aan /Rect [10 140 30 160] "
        b"/AP << /N << /Aan 9 0 R /Off 8 0 R >> >> /P 3 0 R >>",
        b"<< /Type /Annot /Subtype /Square /Rect [10 10 90 90] /C [1 0 0] /AP << /N 9 0 R >> >>",
        stroom(b"/Tx BMC q BT /Helv 10 Tf 2 5 Td (Anna) Tj ET Q EMC", b" /BBox [0 0 130 20] /Resources << /Font << "
               b"/Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"),
        stroom(b"q 0 0 1 rg 0 0 20 20 re f Q Q", b" /BBox [0 0 20 20] /Matrix [0 1 -1 0 20 0]")]))
    # Vertical writing: Identity-V and a vertical Shift-JIS map, with the
    # CID font's vertical metrics in both forms.
    cid = (b"<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MSGothic /CIDSystemInfo << /Registry (Adobe) "
           b"/Ordering (Japan1) /Supplement 2 >> /DW 1000 /W [1 [500] 843 845 900] "
           b"/W2 [1 [-600 250 700] 843 845 -900 450 880] /DW2 [880 -1000] >>")
    schrijf("verticaal.pdf", pagina(
        b"BT /V 12 Tf 180 180 Td <0CD40E8A07A0> Tj [<0CD4> -500 <0022>] TJ -20 0 Td 2 Tc <07A00CD4> Tj "
        b"/S 12 Tf -20 0 Td <93FA967B8141> Tj 0 1 -1 0 60 150 Tm <93FA20> Tj ET",
        b"/Font << /V 5 0 R /S 7 0 R >>", rest=[
            b"<< /Type /Font /Subtype /Type0 /BaseFont /MSGothic /Encoding /Identity-V /DescendantFonts [6 0 R] >>",
            cid,
            b"<< /Type /Font /Subtype /Type0 /BaseFont /MSGothic /Encoding /90ms-RKSJ-V /DescendantFonts [6 0 R] >>"]))
    # A form whose content pops more states than it saved, as a bare file.
    schrijf("form_te_veel_q.pdf", pagina(
        b"q /X Do Q /X Do", b"/XObject << /X 5 0 R >>",
        rest=[stroom(b"Q Q Q Q 0 0 10 10 re f", b" /Type /XObject /Subtype /Form /BBox [0 0 10 10]")]))


    # Clipping paths (nonzero, even-odd, nested, text), shadings by sh and as
    # patterns, tiling patterns, and colour spaces with functions of every type.
    cirkel = b"100 150 m 127 150 150 127 150 100 c 150 73 127 50 100 50 c 73 50 50 73 50 100 c 50 127 73 150 100 150 c h "
    fn2 = b"<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1.5 >>"
    schrijf("knippen.pdf", pagina(
        b"q " + cirkel + b"W n 20 20 160 160 re 60 60 80 80 re W* n 0 0 1 rg 0 0 200 200 re f "
        b"q 100 0 0 100 50 50 cm /I Do Q Q BT 7 Tr /F1 60 Tf 10 40 Td (Og) Tj ET 1 0 0 rg 0 0 200 200 re f",
        b"/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /XObject << /I 5 0 R >>",
        rest=[stroom(b"\x00\xff\x00\xff\x00\xff\x00\xff\x00\xff\x00\xff", b" /Type /XObject /Subtype /Image /Width 2 /Height 2 "
                     b"/ColorSpace /DeviceRGB /BitsPerComponent 8")]))
    schrijf("schaduwen.pdf", pagina(
        b"q 0 0 200 100 re W n /A sh Q q /R sh Q /Pattern cs /P scn 20 120 160 60 re f /F sh",
        b"/Shading << /A 5 0 R /R 6 0 R /F 8 0 R >> /Pattern << /P 7 0 R >>",
        rest=[b"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Domain [0 1] /Extend [true false] /Function " + fn2 + b" >>",
              b"<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 100 5 120 120 60] /Extend [true true] /Function "
              b"<< /FunctionType 3 /Domain [0 1] /Functions [" + fn2 + b" " + fn2 + b"] /Bounds [0.5] /Encode [0 1 1 0] >> >>",
              b"<< /PatternType 2 /Matrix [1 0 0 1 10 10] /Shading << /ShadingType 2 /ColorSpace /DeviceGray /Background [0.5] "
              b"/BBox [0 0 150 150] /Coords [0 0 100 100] /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> >>",
              stroom(b"\x00\x40\x80\xff\xff\x80\x40\x00\x10\x20\x30\x40", b" /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] "
                     b"/Matrix [50 0 0 50 0 0] /Function 9 0 R"),
              stroom(b"\x00\x40\x80\xff\xff\x80\x40\x00\x10\x20\x30\x40", b" /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] "
                     b"/Size [2 2] /BitsPerSample 8")]))
    # Meshes of each type: free triangles sharing edges (12-bit coordinates,
    # 4-bit components, 2-bit flags), a lattice through a function, Coons
    # patches sharing a side and a tensor patch as a pattern.
    def pak(waarden):
        bitstr = ""
        for v, b in waarden:
            if v is None:
                bitstr += "0" * (-len(bitstr) % 8)
            else:
                bitstr += format(v, "0%db" % b)
        bitstr += "0" * (-len(bitstr) % 8)
        return bytes(int(bitstr[i:i + 8], 2) for i in range(0, len(bitstr), 8))

    vrij = []
    for vlag, x, y, r, g, b in [(0, 100, 100, 15, 0, 0), (0, 4000, 200, 0, 15, 0), (0, 300, 4000, 0, 0, 15),
                                (1, 4000, 4000, 15, 15, 0), (2, 2000, 3000, 0, 15, 15)]:
        vrij += [(vlag, 2), (x, 12), (y, 12), (r, 4), (g, 4), (b, 4), (None, 0)]
    rooster = []
    for x, y, t in [(10, 10, 0), (100, 20, 128), (190, 10, 255), (20, 100, 60), (110, 110, 200), (180, 90, 30)]:
        rooster += [(x, 8), (y, 8), (t, 8), (None, 0)]
    buiten = [(20, 20), (20, 60), (20, 100), (20, 140), (50, 150), (80, 130), (100, 140),
              (100, 100), (110, 60), (100, 20), (70, 30), (40, 10)]
    coons = [(0, 8)] + [(c, 8) for pt in buiten for c in pt] + [(c, 8) for k in [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)] for c in k]
    coons += [(None, 0), (2, 8)] + [(c, 8) for pt in [(120, 20), (150, 20), (180, 20), (180, 60), (180, 100), (180, 140), (150, 140), (120, 140)] for c in pt]
    coons += [(c, 8) for k in [(0, 0, 0), (255, 255, 255)] for c in k] + [(None, 0)]
    tensor = [(0, 8)] + [(c, 16) for pt in buiten + [(40, 40), (40, 80), (80, 80), (80, 40)] for c in pt]
    tensor += [(c, 16) for k in [(65535, 0, 0), (0, 65535, 0), (0, 0, 65535), (0, 0, 0)] for c in k] + [(None, 0)]
    schrijf("mazen.pdf", pagina(
        b"/V sh q 0.5 0 0 0.5 0 100 cm /R sh Q /L sh /Pattern cs /T scn 100 100 100 100 re f",
        b"/Shading << /V 5 0 R /R 6 0 R /L 7 0 R >> /Pattern << /T << /PatternType 2 /Shading 8 0 R /Matrix [0.5 0 0 0.5 100 100] >> >>",
        rest=[stroom(pak(vrij), b" /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 12 /BitsPerComponent 4 "
                     b"/BitsPerFlag 2 /Decode [0 200 0 200 0 1 0 1 0 1]"),
              stroom(pak(rooster), b" /ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                     b"/VerticesPerRow 3 /Decode [0 255 0 255 0 1] /Function << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"),
              stroom(pak(coons), b" /ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                     b"/BitsPerFlag 8 /Decode [0 255 0 255 0 1 0 1 0 1] /BBox [0 0 190 150]"),
              stroom(pak(tensor), b" /ShadingType 7 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 16 "
                     b"/BitsPerFlag 8 /Decode [0 65535 0 65535 0 1 0 1 0 1] /Background [0.9 0.9 0.5]")]))
    schrijf("tegels.pdf", pagina(
        b"/Pattern cs /P scn 0 0 200 100 re f /CsP cs 0 1 0 /Q scn 0 100 200 100 re f /Pattern CS /P SCN 5 w 10 10 m 190 190 l S",
        b"/Pattern << /P 5 0 R /Q 6 0 R >> /ColorSpace << /CsP [/Pattern /DeviceRGB] >>",
        rest=[stroom(b"1 0 0 rg 0 0 10 10 re f /Pattern cs /P scn 0 0 5 5 re f",
                     b" /PatternType 1 /PaintType 1 /TilingType 1 /BBox [-5 -5 25 25] /XStep 20 /YStep 20 /Matrix [0.7 0.7 -0.7 0.7 3 4] /Resources << /Pattern << /P 5 0 R >> >>"),
              stroom(b"0 0 5 20 re f", b" /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep -20")]))
    # Cells of whole pixels: one whose box is its step, one under 16 pixels,
    # a quarter-turned one and one whose box is wider than its step.
    schrijf("tegels_pixels.pdf", pagina(
        b"/Pattern cs /A scn 0 0 100 100 re f /B scn 100 0 100 100 re f /C scn 0 100 100 100 re f /D scn 100 100 100 100 re f",
        b"/Pattern << /A 5 0 R /B 6 0 R /C 7 0 R /D 8 0 R >>",
        rest=[stroom(b"0 0 1 rg 1 1 m 5 3 l 1 5 l h f", b" /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12] /XStep 12 /YStep 12 /Matrix [1 0 0 1 0.3 0.3]"),
              stroom(b"0 0 m 1 0 l 0 1 l h f", b" /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1.5 2.5] /XStep 1.5 /YStep 2.5"),
              stroom(b"1 0 0 rg 0 0 m 6 0 l 0 6 l h f", b" /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12] /XStep 12 /YStep 12 /Matrix [0 1 -1 0 5 5]"),
              stroom(b"0 1 0 rg 0 0 m 9 0 l 0 9 l h f", b" /PatternType 1 /PaintType 1 /TilingType 1 /BBox [-2 -2 14 14] /XStep 12 /YStep 10 /Matrix [-1 0 0 1 0 0]")]))
    ps = b"{ 2 copy gt { exch } if pop dup 0.5 mul exch 1 exch sub 0 }"
    schrijf("kleurruimten.pdf", pagina(
        b"/S cs 0.5 scn 0 0 100 100 re f /N cs 0.3 0.6 scn 100 0 100 100 re f /L cs 60 20 -30 sc 0 100 100 100 re f "
        b"/I cs 1 sc 100 100 100 100 re f /Niets cs 1 scn 0 0 200 200 re f q 200 0 0 200 0 0 cm /Im Do Q",
        b"/ColorSpace << /S [/Separation /Steun /DeviceCMYK 5 0 R] /N [/DeviceN [/A /B] /DeviceRGB 6 0 R] "
        b"/L [/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-50 50 -50 50] >>] /I [/Indexed [/ICCBased 7 0 R] 1 <00FF>] "
        b"/Niets [/Separation /None /DeviceGray 5 0 R] >> /XObject << /Im 8 0 R >>",
        rest=[stroom(b"\x00\xff\x80\x40", b" /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1 0 1] /Size [1] /BitsPerSample 8"),
              stroom(ps, b" /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]"),
              stroom(b"", b" /N 1 /Alternate /DeviceGray"),
              stroom(b"\x00\x40\x80\xc0\xff\x10\x20\x30", b" /Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 4 "
                     b"/ColorSpace [/DeviceN [/A /B] /DeviceRGB 6 0 R] /Decode [1 0 0 1]")]))
    # Pictures in tint spaces: a transform that takes each output from one
    # input (converted by tables per channel), one that mixes its inputs and
    # fails on some (ln of 0), and a stitched separation, of 8 and 2 bits.
    monsters = bytes((i * 37 + (i // 3) * 11) % 256 for i in range(6 * 5 * 3))
    schrijf("beeld_tinten.pdf", pagina(
        b"q 100 0 0 100 0 0 cm /A Do Q q 100 0 0 100 100 0 cm /B Do Q q 100 0 0 100 0 100 cm /C Do Q",
        b"/XObject << /A 5 0 R /B 6 0 R /C 7 0 R >>",
        rest=[stroom(monsters, b" /Type /XObject /Subtype /Image /Width 6 /Height 5 /BitsPerComponent 8 "
                     b"/ColorSpace [/DeviceN [/R /G /B] /DeviceRGB 8 0 R]"),
              stroom(monsters, b" /Type /XObject /Subtype /Image /Width 6 /Height 5 /BitsPerComponent 8 "
                     b"/ColorSpace [/DeviceN [/A /B /C] /DeviceRGB 9 0 R] /Decode [1 0 0 1 0 1]"),
              stroom(monsters[:10], b" /Type /XObject /Subtype /Image /Width 6 /Height 5 /BitsPerComponent 2 "
                     b"/ColorSpace [/Separation /Rood /DeviceCMYK << /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 "
                     b"/Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [0 1 1 0] "
                     b"/C1 [0 0 0 1] /N 2 >>] /Bounds [0.5] /Encode [0 1 0 1] >>]"),
              stroom(b"{exch pop exch pop 0 exch 0 exch}", b" /FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1]"),
              stroom(b"{ 3 1 roll dup ln pop 2 copy mul 4 1 roll add 2 div 1 index }",
                     b" /FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1]")]))
    # Transparency groups (isolated, knockout, nested, with a soft mask and
    # a blend mode of their own) and every blend mode over a gradient, a
    # JPEG with a soft mask among them.
    modi = [b"Multiply", b"Screen", b"Overlay", b"Darken", b"Lighten", b"ColorDodge", b"ColorBurn", b"HardLight",
            b"SoftLight", b"Difference", b"Exclusion", b"Hue", b"Saturation", b"Color", b"Luminosity"]
    toestanden = b"".join(b"/M%d << /BM /%s /ca 0.8 >> " % (i, m) for i, m in enumerate(modi))
    vlakken = b"".join(b"/M%d gs %d %d 0.5 rg %d %d 40 20 re f " % (i, i % 2, (i // 2) % 2, (i % 5) * 40, (i // 5) * 25)
                       for i in range(len(modi)))
    groep = b" /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources 9 0 R /Group << /S /Transparency %s >>"
    schrijf("mengen.pdf", pagina(
        b"/Sh sh " + vlakken + b"/Rij gs /G1 Do /Half gs /G2 Do /Mul gs /G3 Do /Zm gs 100 0 0 100 50 50 cm /B Do",
        b"/Shading << /Sh 5 0 R >> /XObject << /G1 6 0 R /G2 7 0 R /G3 8 0 R /B 10 0 R >> /ExtGState 11 0 R",
        rest=[b"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << /FunctionType 2 /Domain [0 1] "
              b"/C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
              stroom(b"/M3 gs 0 1 0 rg 20 20 80 80 re f /Half gs 1 0 1 rg 60 60 80 80 re f", groep % b"/I true /K true"),
              stroom(b"/Dif gs 0 0 1 rg 0 0 120 120 re f /G3 Do 0.5 g 80 80 100 100 re f", groep % b"/K true /CS /DeviceGray"),
              stroom(b"/M11 gs 1 1 0 rg 30 30 140 140 re f /G2 Do", groep % b"/I true /CS /DeviceRGB"),
              b"<< /XObject << /G2 7 0 R /G3 8 0 R >> /ExtGState 11 0 R >>",
              stroom(jpeg(), b" /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                     b"/Filter /DCTDecode /SMask 12 0 R"),
              b"<< " + toestanden + b"/Rij << /BM [/Onbekend 5 /Screen] >> /Half << /ca 0.5 /CA 0.5 >> /Mul << /BM /Multiply >> "
              b"/Dif << /BM /Difference >> /Zm << /BM /Hue /SMask << /S /Luminosity /G 8 0 R /BC [0.5] >> >> >>",
              stroom(b"\x00\x80\xff\x40", b" /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                     b"/BitsPerComponent 8 /Decode [1 0]")]))
    # ICC profiles of curves and a matrix (a gamma, a parametric curve, a
    # table) in fills and an image, and small text at fractions of a pixel,
    # also turned.
    def icc(ruimte, tags):
        tabel, data = struct.pack(">I", len(tags)), b""
        begin = 132 + 12 * len(tags)
        for naam, t in tags:
            tabel += naam + struct.pack(">II", begin + len(data), len(t))
            data += t + b"\0" * (-len(t) % 4)
        kop = bytearray(128)
        kop[12:16], kop[16:20], kop[20:24], kop[36:40] = b"mntr", ruimte, b"XYZ ", b"acsp"
        uit = bytes(kop) + tabel + data
        return struct.pack(">I", len(uit)) + uit[4:]

    def xyz(x, y, z):
        return b"XYZ \0\0\0\0" + struct.pack(">iii", *(round(v * 65536) for v in (x, y, z)))

    gamma = b"curv\0\0\0\0" + struct.pack(">IH", 1, 461) + b"\0\0"
    para = b"para\0\0\0\0" + struct.pack(">HH", 3, 0) + struct.pack(">5i", *(round(v * 65536) for v in (2.4, 0.948, 0.052, 0.077, 0.04)))
    tabel = b"curv\0\0\0\0" + struct.pack(">I", 5) + struct.pack(">5H", 0, 9000, 25000, 47000, 65535)
    rgb = icc(b"RGB ", [(b"rXYZ", xyz(0.61, 0.31, 0.02)), (b"gXYZ", xyz(0.21, 0.63, 0.06)), (b"bXYZ", xyz(0.15, 0.06, 0.74)),
                        (b"rTRC", gamma), (b"gTRC", para), (b"bTRC", tabel)])
    schrijf("icc_tekst.pdf", pagina(
        b"/Rgb cs 0.2 0.5 0.8 sc 0 0 100 100 re f /Grijs cs 0.4 sc 100 0 100 100 re f q 80 0 0 80 10 110 cm /Im Do Q "
        b"0 0 1 rg BT /F1 7.3 Tf 0.37 Tc 10.13 150.41 Td (Klein) Tj 0.3 Tc 0 -9.7 Td (tekst) Tj ET "
        b"BT 0.97 0.26 -0.26 0.97 120.3 120.7 Tm /F1 9 Tf (schuin) Tj ET",
        b"/ColorSpace << /Rgb [/ICCBased 5 0 R] /Grijs [/ICCBased 6 0 R] >> /XObject << /Im 7 0 R >> "
        b"/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>",
        rest=[stroom(rgb, b" /N 3 /Alternate /DeviceRGB"),
              stroom(icc(b"GRAY", [(b"kTRC", para)]), b" /N 1 /Alternate /DeviceGray"),
              stroom(bytes(range(0, 48)), b" /Type /XObject /Subtype /Image /Width 4 /Height 4 /BitsPerComponent 8 "
                     b"/ColorSpace [/ICCBased 5 0 R]")]))
    # Strokes on pages scaled more one way than the other, skewed and
    # flattened to nothing: hairlines, caps, joins and dashes with that pen.
    schrijf("scheve_pen.pdf", pagina(
        b"0 G q 1.479 0 0 0.6761 0 0 cm 0.05 w 10 280 m 60 100 l 90 280 m 120 120 l S Q "
        b"q 1 0 0.5 1 -20 0 cm 4 w 2 J 0 j 20 20 m 60 80 l 100 20 l S Q "
        b"q 1.5 0 0 0.5 0 0 cm 2 w 1 J 1 j [6 3 0 2] 1 d 10 150 m 120 190 l 110 30 l h S Q "
        b"q 1 0 0 0 0 0 cm 3 w 10 10 m 50 50 l S Q q 0 0 0 1e-9 5 5 cm 1 w 0 0 m 9 9 l S Q"))

if __name__ == "__main__":
    main()
