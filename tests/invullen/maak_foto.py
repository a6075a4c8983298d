#!/usr/bin/python3
"""Makes tests/invullen/fixtures/foto_N.jpg: plat.pdf (beside this file)
drawn at 150 dpi and photographed, as a phone held over the page under a lamp
gives it: the page's corners pulled in unevenly onto a grey background
(perspective), light falling off towards one side, blur, noise and JPEG.
fixtures/foto.json holds for every photo where the page's four corners went
(top left, top right, bottom right, bottom left, in pixels of the photo), so
that a test can move the page's text along. The files are committed; run
this again only to change them. Needs poppler-utils and imagemagick.
"""
import json
import os
import subprocess
import sys
import tempfile

hier = os.path.dirname(os.path.abspath(__file__))
doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(hier, "fixtures")

# Per photo: how far each corner is pulled in (fractions of width and
# height), where the light falls off to, and how dark it gets there.
FOTOS = [
    {"in": [(0.03, 0.02), (0.06, 0.035), (0.02, 0.01), (0.05, 0.03)], "licht": "white-gray55", "draai": 0},
    {"in": [(0.07, 0.04), (0.02, 0.01), (0.06, 0.025), (0.03, 0.04)], "licht": "gray60-white", "draai": 90},
    {"in": [(0.05, 0.01), (0.05, 0.04), (0.025, 0.03), (0.025, 0.02)], "licht": "white-gray70", "draai": 90},
]

with tempfile.TemporaryDirectory() as tmp:
    bron = os.path.join(tmp, "pagina")
    subprocess.run(["pdftoppm", "-r", "150", "-gray", "-png", "-singlefile", os.path.join(doel, "plat.pdf"), bron],
                   check=True)
    bron += ".png"
    uit = subprocess.run(["identify", "-format", "%w %h", bron], check=True, capture_output=True, text=True)
    breedte, hoogte = (int(w) for w in uit.stdout.split())
    hoeken = {}
    for n, f in enumerate(FOTOS):
        van = [(0, 0), (breedte, 0), (breedte, hoogte), (0, hoogte)]
        naar = []
        for (x, y), (dx, dy) in zip(van, f["in"]):
            naar.append((x + dx * breedte if x == 0 else x - dx * breedte,
                         y + dy * hoogte if y == 0 else y - dy * hoogte))
        punten = " ".join("%d,%d %.1f,%.1f" % (x, y, u, v) for (x, y), (u, v) in zip(van, naar))
        naam = "foto_%d.jpg" % n
        subprocess.run(["convert", bron, "-colorspace", "Gray", "-virtual-pixel", "Gray", "-distort", "Perspective",
                        punten, "(", "-size", "%dx%d" % (breedte, hoogte), "gradient:" + f["licht"], "-rotate",
                        str(f["draai"]), "-resize", "%dx%d!" % (breedte, hoogte), ")", "-compose", "Multiply",
                        "-composite", "-blur", "0x0.8", "-seed", str(7 + n), "-attenuate", "0.35", "+noise",
                        "Gaussian", "-quality", "60", os.path.join(doel, naam)], check=True)
        hoeken[naam] = [[round(u, 1), round(v, 1)] for u, v in naar]
    with open(os.path.join(doel, "foto.json"), "w") as uitvoer:
        json.dump(hoeken, uitvoer)
        uitvoer.write("\n")
