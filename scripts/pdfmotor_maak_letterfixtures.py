#!/usr/bin/python3
"""Makes the PDF fixtures of the engine's glyph drawing in
tests/pdfmotor/fixtures/: a letter in the standard fonts (not embedded) and
one in an embedded TrueType font, both written by reportlab, and a page of
pdfTeX in embedded Type 1 fonts. The files are committed; run this again only
to change them. Needs python3-reportlab, fonts-liberation2 and pdflatex."""
import os
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "pdfmotor", "fixtures")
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
