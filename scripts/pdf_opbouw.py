"""A PDF file from its objects, for the scripts that make test fixtures, fuzz
seeds and measuring pages: the objects numbered from 1 in order (object 1 the
catalog), a cross-reference table and a trailer."""


def pdf_bytes(objecten, kop=b"%PDF-1.7\n", einde=b" \n", trailer_extra=b""):
    """objecten: bodies as bytes. kop: the header line(s). einde: the two bytes
    that end each cross-reference entry (b" \\n" or b"\\r\\n")."""
    uit = bytearray(kop)
    posities = []
    for nummer, body in enumerate(objecten, start=1):
        posities.append(len(uit))
        uit += b"%d 0 obj\n" % nummer + body + b"\nendobj\n"
    xref = len(uit)
    uit += b"xref\n0 %d\n0000000000 65535 f" % (len(objecten) + 1) + einde
    for p in posities:
        uit += b"%010d 00000 n" % p + einde
    uit += b"trailer\n<< /Size %d /Root 1 0 R %s>>\nstartxref\n%d\n%%%%EOF\n" % (len(objecten) + 1, trailer_extra, xref)
    return bytes(uit)


def zint_rechthoeken(args):
    """The dark rectangles of a symbol zint draws as SVG (args: its options
    and data), in modules from the top left, and its width and height in
    modules (quiet zones included). zint draws a module two units wide."""
    import re
    import subprocess
    import tempfile
    import os
    with tempfile.TemporaryDirectory() as map_:
        pad = os.path.join(map_, "code.svg")
        subprocess.run(["zint", "--notext", "--quietzones", "--scale=1", "-o", pad] + args, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(pad) as f:
            svg = f.read()
    maat = re.search(r'<svg width="([\d.]+)" height="([\d.]+)"', svg)
    breedte, hoogte = float(maat.group(1)) / 2, float(maat.group(2)) / 2
    rechthoeken = []
    for m in re.finditer(r'<rect x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)"( fill="#FFFFFF")?', svg):
        if m.group(5):
            continue
        rechthoeken.append(tuple(float(m.group(i)) / 2 for i in range(1, 5)))
    return rechthoeken, breedte, hoogte


def code_als_paden(rechthoeken, breedte, hoogte, midden, module, hoek, via_matrix, module_y=None):
    """Content that draws a symbol's rectangles (zint_rechthoeken) as paths,
    one path each on a white background, its middle at midden (page space),
    modules of module points (module_y points tall when given, for bars),
    turned hoek degrees anticlockwise. via_matrix: the turn is set once with
    cm and the rectangles drawn with re, as SVG converters do; otherwise
    every corner is turned here and the rectangles drawn as slanted
    four-sided figures. Also the page-space box of the turned symbol."""
    import math
    my = module_y or module
    c, s = math.cos(math.radians(hoek)), math.sin(math.radians(hoek))
    mx, mmy = midden

    def naar_pagina(x, y):
        # Modules from the top left to points from the middle, y up.
        px, py = (x - breedte / 2) * module, (hoogte / 2 - y) * my
        return mx + c * px - s * py, mmy + s * px + c * py

    hoeken = [naar_pagina(x, y) for x in (0, breedte) for y in (0, hoogte)]
    doos = (min(p[0] for p in hoeken), min(p[1] for p in hoeken), max(p[0] for p in hoeken), max(p[1] for p in hoeken))
    delen = ["q"]
    alle = [(0.0, 0.0, breedte, hoogte, "1 g")] + [r + ("0 g",) for r in rechthoeken]
    if via_matrix:
        delen.append("%.5f %.5f %.5f %.5f %.3f %.3f cm" % (c, s, -s, c, mx, mmy))
        for x, y, w, h, kleur in alle:
            delen.append("%s %.3f %.3f %.3f %.3f re f" % (kleur, (x - breedte / 2) * module, (hoogte / 2 - y - h) * my,
                                                          w * module, h * my))
    else:
        for x, y, w, h, kleur in alle:
            punten = [naar_pagina(x, y), naar_pagina(x + w, y), naar_pagina(x + w, y + h), naar_pagina(x, y + h)]
            delen.append("%s %.3f %.3f m %.3f %.3f l %.3f %.3f l %.3f %.3f l h f" % ((kleur,) + sum(punten, ())))
    delen.append("Q")
    return "\n".join(delen) + "\n", doos


def pdf_met_paginas(inhouden, breedte=595, hoogte=842):
    """A PDF of pages of the given content (text in /F1, Helvetica)."""
    import zlib
    n = len(inhouden)
    objecten = [b"<< /Type /Catalog /Pages 2 0 R >>",
                b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(b"%d 0 R" % (4 + 2 * i) for i in range(n)), n),
                b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"]
    for i, inhoud in enumerate(inhouden):
        data = zlib.compress(inhoud.encode("latin-1"), 9)
        objecten.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << /Font << /F1 3 0 R >> >> "
                        b"/Contents %d 0 R >>" % (breedte, hoogte, 5 + 2 * i))
        objecten.append(b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream")
    return pdf_bytes(objecten)
