#!/usr/bin/python3
"""Makes the drawing fixtures of the PDF engine in
tests/pdfmotor/fixtures/tekenen/: pages with gradients, clipped images,
patterns, transparency and spot colours, each written by a real producer.
The files are committed; run this again only to change them. Needs
python3-cairo, python3-matplotlib, python3-reportlab, ghostscript (ps2pdf)
and LibreOffice (soffice)."""
import math
import os
import shutil
import subprocess
import sys
import tempfile

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "tekenen")
os.makedirs(doel, exist_ok=True)


def pad(naam):
    return os.path.join(doel, naam)


def cairo_pagina():
    import cairo
    s = cairo.PDFSurface(pad("cairo_verlopen.pdf"), 300, 300)
    s.set_metadata(cairo.PDFMetadata.CREATE_DATE, "2024-01-01T00:00:00Z")
    c = cairo.Context(s)
    lin = cairo.LinearGradient(0, 0, 300, 0)
    lin.add_color_stop_rgb(0, 0.9, 0.2, 0.1)
    lin.add_color_stop_rgb(0.5, 1, 0.9, 0.2)
    lin.add_color_stop_rgb(1, 0.1, 0.3, 0.8)
    c.rectangle(10, 10, 280, 80)
    c.set_source(lin)
    c.fill()
    rad = cairo.RadialGradient(150, 190, 5, 150, 190, 90)
    rad.add_color_stop_rgb(0, 1, 1, 1)
    rad.add_color_stop_rgb(1, 0.1, 0.5, 0.2)
    c.arc(150, 190, 90, 0, 2 * math.pi)
    c.set_source(rad)
    c.fill()
    # An image clipped to a circle, and half-transparent shapes over it.
    beeld = cairo.ImageSurface(cairo.FORMAT_RGB24, 40, 40)
    b = cairo.Context(beeld)
    for i in range(40):
        for j in range(40):
            b.set_source_rgb(i / 40, j / 40, ((i + j) % 8) / 8)
            b.rectangle(i, j, 1, 1)
            b.fill()
    c.save()
    c.arc(240, 240, 45, 0, 2 * math.pi)
    c.clip()
    c.translate(195, 195)
    c.scale(90 / 40, 90 / 40)
    c.set_source_surface(beeld, 0, 0)
    c.paint()
    c.restore()
    c.set_source_rgba(0, 0, 1, 0.5)
    c.rectangle(20, 200, 100, 60)
    c.fill()
    c.set_source_rgba(1, 0, 0, 0.5)
    c.rectangle(60, 230, 100, 50)
    c.fill()
    c.set_source_rgb(0, 0, 0)
    c.set_line_width(3)
    c.arc(150, 190, 90, 0, 2 * math.pi)
    c.stroke()
    s.finish()


def cairo_maas_pagina():
    import cairo
    s = cairo.PDFSurface(pad("cairo_maas.pdf"), 300, 300)
    s.set_metadata(cairo.PDFMetadata.CREATE_DATE, "2024-01-01T00:00:00Z")
    c = cairo.Context(s)
    # two Coons patches sharing an edge, with curved sides
    m = cairo.MeshPattern()
    m.begin_patch()
    m.move_to(20, 20)
    m.curve_to(60, 0, 100, 40, 140, 20)
    m.line_to(140, 140)
    m.curve_to(100, 160, 60, 120, 20, 140)
    m.set_corner_color_rgb(0, 1, 0, 0)
    m.set_corner_color_rgb(1, 0, 1, 0)
    m.set_corner_color_rgb(2, 0, 0, 1)
    m.set_corner_color_rgb(3, 1, 1, 0)
    m.end_patch()
    m.begin_patch()
    m.move_to(140, 20)
    m.line_to(280, 30)
    m.line_to(270, 150)
    m.line_to(140, 140)
    m.set_corner_color_rgb(0, 0, 1, 0)
    m.set_corner_color_rgb(1, 1, 1, 1)
    m.set_corner_color_rgb(2, 0.2, 0.2, 0.2)
    m.set_corner_color_rgb(3, 0, 0, 1)
    m.end_patch()
    c.set_source(m)
    c.paint()
    # a tensor patch with moved inner control points, folded over itself,
    # painting a clipped circle
    t = cairo.MeshPattern()
    t.begin_patch()
    t.move_to(30, 170)
    t.line_to(270, 170)
    t.line_to(270, 290)
    t.line_to(30, 290)
    t.set_control_point(0, 120, 260)
    t.set_control_point(1, 180, 260)
    t.set_control_point(2, 220, 180)
    t.set_control_point(3, 80, 200)
    t.set_corner_color_rgb(0, 0.9, 0.5, 0.1)
    t.set_corner_color_rgb(1, 0.1, 0.6, 0.9)
    t.set_corner_color_rgb(2, 0.5, 0.1, 0.5)
    t.set_corner_color_rgb(3, 0.2, 0.8, 0.3)
    t.end_patch()
    c.arc(150, 230, 58, 0, 2 * math.pi)
    c.set_source(t)
    c.fill()
    s.finish()


def cairo_mengen_pagina():
    """Every blend mode cairo writes as /BM, over a gradient and a photo-like
    image, and groups painted with alpha (transparency groups)."""
    import cairo
    s = cairo.PDFSurface(pad("cairo_mengen.pdf"), 400, 300)
    s.set_metadata(cairo.PDFMetadata.CREATE_DATE, "2024-01-01T00:00:00Z")
    c = cairo.Context(s)
    lin = cairo.LinearGradient(0, 0, 400, 0)
    lin.add_color_stop_rgb(0, 0.95, 0.8, 0.2)
    lin.add_color_stop_rgb(0.5, 0.2, 0.6, 0.9)
    lin.add_color_stop_rgb(1, 0.4, 0.1, 0.3)
    c.rectangle(0, 0, 400, 190)
    c.set_source(lin)
    c.fill()
    modi = [cairo.OPERATOR_MULTIPLY, cairo.OPERATOR_SCREEN, cairo.OPERATOR_OVERLAY, cairo.OPERATOR_DARKEN,
            cairo.OPERATOR_LIGHTEN, cairo.OPERATOR_COLOR_DODGE, cairo.OPERATOR_COLOR_BURN, cairo.OPERATOR_HARD_LIGHT,
            cairo.OPERATOR_SOFT_LIGHT, cairo.OPERATOR_DIFFERENCE, cairo.OPERATOR_EXCLUSION, cairo.OPERATOR_HSL_HUE,
            cairo.OPERATOR_HSL_SATURATION, cairo.OPERATOR_HSL_COLOR, cairo.OPERATOR_HSL_LUMINOSITY]
    for i, modus in enumerate(modi):
        x, y = 10 + (i % 5) * 78, 10 + (i // 5) * 58
        c.set_operator(modus)
        c.set_source_rgb(0.9, 0.3 + 0.04 * i, 0.1 + 0.05 * i)
        c.rectangle(x, y, 60, 25)
        c.fill()
        c.set_source_rgba(0.1, 0.5, 0.8, 0.7)
        c.arc(x + 40, y + 30, 16, 0, 2 * math.pi)
        c.fill()
    c.set_operator(cairo.OPERATOR_OVER)
    # A group of two overlapping discs painted at half opacity: where they
    # overlap the group shows one disc, not two.
    c.push_group()
    c.set_source_rgb(0.8, 0.1, 0.1)
    c.arc(60, 245, 40, 0, 2 * math.pi)
    c.fill()
    c.set_source_rgb(0.1, 0.1, 0.8)
    c.arc(110, 245, 40, 0, 2 * math.pi)
    c.fill()
    c.pop_group_to_source()
    c.paint_with_alpha(0.5)
    # A group with a blend mode inside, painted with multiply over a band.
    c.set_source_rgb(0.3, 0.8, 0.4)
    c.rectangle(170, 200, 220, 90)
    c.fill()
    c.push_group()
    c.set_source_rgb(0.9, 0.9, 0.2)
    c.rectangle(180, 210, 120, 70)
    c.fill()
    c.set_operator(cairo.OPERATOR_DIFFERENCE)
    c.set_source_rgb(0.2, 0.4, 0.9)
    c.arc(290, 245, 40, 0, 2 * math.pi)
    c.fill()
    c.pop_group_to_source()
    c.set_operator(cairo.OPERATOR_MULTIPLY)
    c.paint_with_alpha(0.8)
    s.finish()


def matplotlib_mengen_pagina():
    """Overlapping shapes with alpha, as plots draw them."""
    import matplotlib
    matplotlib.use("pdf")
    import matplotlib.pyplot as plt
    import numpy as np
    matplotlib.rcParams["pdf.fonttype"] = 42
    fig, as_ = plt.subplots(figsize=(5, 3))
    rng = np.random.default_rng(7)
    for kleur in ("tab:blue", "tab:orange", "tab:green"):
        as_.scatter(rng.normal(size=60), rng.normal(size=60), s=400, alpha=0.35, color=kleur, edgecolors="black")
    x = np.linspace(-3, 3, 100)
    as_.fill_between(x, np.sin(x), np.sin(x) + 1, alpha=0.3, color="purple")
    as_.set_xlim(-3, 3)
    as_.axis("off")  # shapes only: the page is about drawing, not its tick labels
    fig.savefig(pad("matplotlib_mengen.pdf"), metadata={"CreationDate": None})


def matplotlib_pagina():
    import matplotlib
    matplotlib.use("pdf")
    import matplotlib.pyplot as plt
    import numpy as np
    from matplotlib.patches import Circle, Rectangle
    matplotlib.rcParams["pdf.fonttype"] = 42
    fig, assen = plt.subplots(1, 2, figsize=(6, 3))
    x, y = np.meshgrid(np.linspace(-2, 2, 60), np.linspace(-2, 2, 60))
    beeld = assen[0].imshow(np.exp(-(x ** 2 + y ** 2)), cmap="viridis", extent=(-2, 2, -2, 2))
    beeld.set_clip_path(Circle((0, 0), 1.6, transform=assen[0].transData))
    assen[0].set_title("geknipt")
    for i, arcering in enumerate(["//", "xx", "..", "--"]):
        assen[1].add_patch(Rectangle((i * 0.25, 0.1), 0.2, 0.5, hatch=arcering, facecolor="none", edgecolor="C%d" % i))
    assen[1].bar([0.1, 0.35, 0.6, 0.85], [0.8, 0.6, 0.9, 0.7], width=0.2, alpha=0.4, color="red")
    assen[1].set_xlim(0, 1)
    fig.savefig(pad("matplotlib_knip.pdf"), metadata={"CreationDate": None})


def reportlab_pagina():
    from reportlab.lib import colors
    from reportlab.pdfgen import canvas
    c = canvas.Canvas(pad("reportlab_schaduw.pdf"), pagesize=(300, 300), invariant=1)
    c.saveState()
    p = c.beginPath()
    p.rect(10, 210, 280, 80)
    c.clipPath(p, stroke=0)
    c.linearGradient(10, 210, 290, 290, (colors.red, colors.yellow, colors.blue), extend=False)
    c.restoreState()
    c.saveState()
    p = c.beginPath()
    p.circle(150, 110, 90)
    c.clipPath(p, stroke=0)
    c.radialGradient(150, 110, 90, (colors.white, colors.darkgreen), extend=False)
    c.restoreState()
    c.setFillColorCMYK(0, 0.6, 0.9, 0, alpha=0.6)
    c.rect(20, 20, 80, 60, fill=1, stroke=0)
    c.showPage()
    c.save()


POSTSCRIPT = b"""%!PS-Adobe-3.0
%%BoundingBox: 0 0 300 300
<< /PageSize [300 300] >> setpagedevice
% an axial shading over a clipped band
gsave
  10 200 280 90 rectclip
  << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 0 290 0] /Extend [true true]
     /Function << /FunctionType 2 /Domain [0 1] /C0 [0.1 0.2 0.8] /C1 [1 0.8 0] /N 1 >> >> shfill
grestore
% a radial shading in a circle
gsave
  80 120 60 0 360 arc clip newpath
  << /ShadingType 3 /ColorSpace /DeviceRGB /Coords [70 130 5 80 120 60] /Extend [true true]
     /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0.6 0 0] /N 1 >> >> shfill
grestore
% a spot colour through its tint transform
[/Separation (Steunkleur) /DeviceCMYK { dup 0.3 mul exch 0.9 mul exch 0 0 4 1 roll pop 0 3 1 roll } ]
setcolorspace 0.8 setcolor 160 70 120 90 rectfill
% a tiling pattern of small crosses
<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12] /XStep 12 /YStep 12
   /PaintProc { pop 0 0.5 0 setrgbcolor 1 setlinewidth 0 6 moveto 12 6 lineto 6 0 moveto 6 12 lineto stroke } >>
matrix makepattern setpattern
20 20 120 60 rectfill
% text used as a clip
/Helvetica-Bold findfont 50 scalefont setfont
gsave 160 20 moveto (Gs) true charpath clip newpath
  << /ShadingType 2 /ColorSpace /DeviceGray /Coords [160 0 290 0]
     /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0.8] /N 1 >> >> shfill
grestore
showpage
"""


def ghostscript_pagina():
    with tempfile.TemporaryDirectory() as t:
        ps = os.path.join(t, "schaduw.ps")
        with open(ps, "wb") as f:
            f.write(POSTSCRIPT)
        subprocess.run(["ps2pdf", "-dCompatibilityLevel=1.7", "-dNOPAUSE", ps, pad("gs_schaduw.pdf")], check=True)


MAAS_POSTSCRIPT = b"""%!PS-Adobe-3.0
%%BoundingBox: 0 0 300 300
<< /PageSize [300 300] >> setpagedevice
% free-form triangles, the later ones sharing edges (flags 1 and 2)
<< /ShadingType 4 /ColorSpace /DeviceRGB
   /DataSource [ 0 20 160 1 0 0   0 80 290 0 1 0   0 140 170 0 0 1
                 1 100 230 1 1 0   2 40 240 0 1 1 ] >> shfill
% a lattice of three rows of four, grey through a function
<< /ShadingType 5 /ColorSpace /DeviceGray /VerticesPerRow 4
   /Function << /FunctionType 2 /Domain [0 1] /C0 [0.9] /C1 [0.1] /N 1 >>
   /DataSource [ 160 160 0   200 170 0.3   240 160 0.6   285 175 1
                 165 200 0.2 205 210 0.9   245 195 0.4   280 205 0.1
                 160 245 1   200 240 0.5   240 250 0   290 240 0.7 ] >> shfill
% Coons patches clipped to a rectangle, the second sharing an edge
gsave 15 15 140 120 rectclip
<< /ShadingType 6 /ColorSpace /DeviceRGB
   /DataSource [ 0  20 20  20 60  20 100  20 140  50 150  90 130  130 140
                   130 100  140 60  130 20  90 30  50 10
                   1 1 1   0 1 1   1 0 1   1 1 0
                 2  150 15  160 25  175 20  180 60  170 100  175 140  160 150  145 130
                   1 0.5 0.5   0.5 0.5 0.5 ] >> shfill
grestore
% a tensor patch in RGB filling a path through a shading pattern
<< /PatternType 2 /Shading
   << /ShadingType 7 /ColorSpace /DeviceRGB /Background [0.95 0.9 0.8]
      /DataSource [ 0  170 20  170 60  170 100  170 140  200 140  240 140  285 140
                      285 100  285 60  285 20  240 20  200 20
                      210 60  210 100  250 100  250 60
                      0.9 0.2 0.1   0.1 0.8 0.2   0.2 0.2 0.9   1 1 0 ] >> >>
matrix makepattern setpattern
165 15 125 130 rectfill
showpage
"""


def ghostscript_maas_pagina():
    with tempfile.TemporaryDirectory() as t:
        ps = os.path.join(t, "maas.ps")
        with open(ps, "wb") as f:
            f.write(MAAS_POSTSCRIPT)
        subprocess.run(["ps2pdf", "-dCompatibilityLevel=1.7", "-dNOPAUSE", ps, pad("gs_maas.pdf")], check=True)


FODG = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.graphics">
 <office:styles>
  <draw:gradient draw:name="Verloop" draw:style="linear" draw:start-color="#1060c0" draw:end-color="#f0e020" draw:angle="300" draw:border="0%"/>
  <draw:gradient draw:name="Rond" draw:style="radial" draw:cx="50%" draw:cy="50%" draw:start-color="#ffffff" draw:end-color="#a02020" draw:border="0%"/>
  <draw:hatch draw:name="Arcering" draw:style="double" draw:color="#006000" draw:distance="0.15cm" draw:rotation="450"/>
  <draw:opacity draw:name="Doorzicht" draw:style="linear" draw:start="100%" draw:end="0%" draw:angle="0"/>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="12cm" fo:page-height="9cm" fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm"/></style:page-layout>
  <style:style style:name="gr1" style:family="graphic"><style:graphic-properties draw:fill="gradient" draw:fill-gradient-name="Verloop" draw:stroke="none"/></style:style>
  <style:style style:name="gr2" style:family="graphic"><style:graphic-properties draw:fill="gradient" draw:fill-gradient-name="Rond" draw:stroke="solid" svg:stroke-color="#000000"/></style:style>
  <style:style style:name="gr3" style:family="graphic"><style:graphic-properties draw:fill="hatch" draw:fill-hatch-name="Arcering" draw:fill-hatch-solid="false" draw:stroke="solid"/></style:style>
  <style:style style:name="gr4" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#2040ff" draw:opacity="50%" draw:stroke="none"/></style:style>
  <style:style style:name="gr5" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#ff2020" draw:opacity-name="Doorzicht" draw:stroke="none"/></style:style>
  <style:style style:name="dp1" style:family="drawing-page"/>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standaard" style:page-layout-name="PM1" draw:style-name="dp1"/></office:master-styles>
 <office:body><office:drawing><draw:page draw:name="p1" draw:master-page-name="Standaard">
  <draw:rect draw:style-name="gr1" svg:x="0.5cm" svg:y="0.5cm" svg:width="11cm" svg:height="3cm"/>
  <draw:ellipse draw:style-name="gr2" svg:x="0.5cm" svg:y="4cm" svg:width="4.5cm" svg:height="4.5cm"/>
  <draw:rect draw:style-name="gr3" svg:x="5.5cm" svg:y="4cm" svg:width="3cm" svg:height="4.5cm"/>
  <draw:rect draw:style-name="gr4" svg:x="8cm" svg:y="3cm" svg:width="3.5cm" svg:height="3cm"/>
  <draw:rect draw:style-name="gr5" svg:x="8cm" svg:y="6cm" svg:width="3.5cm" svg:height="2.5cm"/>
 </draw:page></office:drawing></office:body>
</office:document>
"""


def libreoffice_pagina():
    with tempfile.TemporaryDirectory() as t:
        bron = os.path.join(t, "lo_verlopen.fodg")
        with open(bron, "w") as f:
            f.write(FODG)
        profiel = "file://" + os.path.join(t, "profiel")
        subprocess.run(["soffice", "-env:UserInstallation=" + profiel, "--headless", "--convert-to", "pdf",
                        "--outdir", t, bron], check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(t, "lo_verlopen.pdf"), pad("lo_verlopen.pdf"))


def png_basis64(b, h):
    """A small colourful PNG, as base64, for a picture in an ODF file."""
    import base64
    import struct
    import zlib
    rijen = b"".join(b"\0" + bytes(v for x in range(b) for v in ((x * 255) // b, (y * 255) // h, ((x + y) * 7) % 256))
                     for y in range(h))

    def brok(soort, data):
        return struct.pack(">I", len(data)) + soort + data + struct.pack(">I", zlib.crc32(soort + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + brok(b"IHDR", struct.pack(">IIBBBBB", b, h, 8, 2, 0, 0, 0))
    png += brok(b"IDAT", zlib.compress(rijen)) + brok(b"IEND", b"")
    return base64.b64encode(png).decode()


FODP = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:styles>
  <draw:gradient draw:name="Achter" draw:style="linear" draw:start-color="#203080" draw:end-color="#e0f0ff" draw:angle="0" draw:border="0%"/>
  <draw:opacity draw:name="Lineair" draw:style="linear" draw:start="0%" draw:end="100%" draw:angle="900"/>
  <draw:opacity draw:name="Rond" draw:style="radial" draw:cx="50%" draw:cy="50%" draw:start="0%" draw:end="100%" draw:border="10%"/>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="16cm" fo:page-height="9cm" fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm"/></style:page-layout>
  <style:style style:name="gr1" style:family="graphic"><style:graphic-properties draw:fill="gradient" draw:fill-gradient-name="Achter" draw:stroke="none"/></style:style>
  <style:style style:name="gr2" style:family="graphic"><style:graphic-properties draw:fill="none" draw:stroke="none" draw:opacity-name="Lineair"/></style:style>
  <style:style style:name="gr3" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#f0a000" draw:opacity-name="Rond" draw:stroke="none"/></style:style>
  <style:style style:name="gr4" style:family="graphic"><style:graphic-properties draw:fill="solid" draw:fill-color="#10a040" draw:opacity="40%" draw:stroke="solid" svg:stroke-color="#000000" svg:stroke-width="0.1cm" svg:stroke-opacity="60%"/></style:style>
  <style:style style:name="dp1" style:family="drawing-page"/>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standaard" style:page-layout-name="PM1" draw:style-name="dp1"/></office:master-styles>
 <office:body><office:presentation><draw:page draw:name="p1" draw:master-page-name="Standaard">
  <draw:rect draw:style-name="gr1" svg:x="0cm" svg:y="0cm" svg:width="16cm" svg:height="9cm"/>
  <draw:frame draw:style-name="gr2" svg:x="0.5cm" svg:y="0.5cm" svg:width="7cm" svg:height="5cm"><draw:image><office:binary-data>BEELD</office:binary-data></draw:image></draw:frame>
  <draw:ellipse draw:style-name="gr3" svg:x="8cm" svg:y="0.5cm" svg:width="7cm" svg:height="5cm"/>
  <draw:g>
   <draw:rect draw:style-name="gr4" svg:x="1cm" svg:y="6cm" svg:width="6cm" svg:height="2.5cm"/>
   <draw:ellipse draw:style-name="gr4" svg:x="5cm" svg:y="5.5cm" svg:width="5cm" svg:height="3cm"/>
  </draw:g>
 </draw:page></office:presentation></office:body>
</office:document>
"""


def libreoffice_mengen_pagina():
    with tempfile.TemporaryDirectory() as t:
        bron = os.path.join(t, "lo_doorzicht.fodp")
        with open(bron, "w") as f:
            f.write(FODP.replace("BEELD", png_basis64(64, 48)))
        profiel = "file://" + os.path.join(t, "profiel")
        subprocess.run(["soffice", "-env:UserInstallation=" + profiel, "--headless", "--convert-to", "pdf",
                        "--outdir", t, bron], check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(t, "lo_doorzicht.pdf"), pad("lo_doorzicht.pdf"))


if __name__ == "__main__":
    for maak in (cairo_pagina, cairo_maas_pagina, cairo_mengen_pagina, matplotlib_pagina, matplotlib_mengen_pagina,
                 reportlab_pagina, ghostscript_pagina, ghostscript_maas_pagina, libreoffice_pagina,
                 libreoffice_mengen_pagina):
        maak()
