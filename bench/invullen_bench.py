#!/usr/bin/python3
"""Benchmark of form filling: a generated form of 40 pages with 2,000 fields
is read, filled and saved by the program's form self-test (which also reads
the saved form back), next to pikepdf doing the same: set every field's value
in the same way, save, and read the values back.

  python3 bench/invullen_bench.py maak FORM.pdf
      makes the form (reportlab): per page 34 text fields, 10 check boxes,
      2 radio groups of 3 buttons and 4 lists, each with a printed label.
  python3 bench/invullen_bench.py pikepdf FORM.pdf OUT.pdf
      fills it with pikepdf.
  python3 bench/invullen_bench.py [PROGRAM]
      makes the form in a temporary folder and times both, best of three
      (wall seconds and peak memory of each process); PROGRAM defaults to a
      release build without sanitizers in build/bench, made first when it
      is missing. Needs python3-reportlab and python3-pikepdf.
"""
import os
import resource
import subprocess
import sys
import tempfile
import time

PAGINAS, TEKST, VINKJES, RONDJES, LIJSTEN = 40, 34, 10, 2, 4


def maak(pad):
    from reportlab.lib.pagesizes import A4
    from reportlab.pdfgen import canvas
    c = canvas.Canvas(pad, pagesize=A4)
    for p in range(PAGINAS):
        c.setFont("Helvetica", 8)
        y = 810
        for i in range(TEKST):
            x = 110 if i % 2 == 0 else 360
            c.drawString(x - 80, y - 14, "Vraag %d-%d:" % (p + 1, i + 1))
            c.acroForm.textfield(name="t%d_%d" % (p, i), x=x, y=y - 20, width=160, height=14, fontSize=8)
            if i % 2 == 1:
                y -= 20
        y -= 24
        for i in range(VINKJES):
            x = 30 + 110 * (i % 5)
            c.acroForm.checkbox(name="v%d_%d" % (p, i), x=x, y=y, size=10)
            c.drawString(x + 14, y + 2, "Keuze %d" % (i + 1))
            if i % 5 == 4:
                y -= 18
        for g in range(RONDJES):
            y -= 18
            for k in range(3):
                c.acroForm.radio(name="r%d_%d" % (p, g), value="o%d" % k, x=30 + 120 * k, y=y, size=10)
                c.drawString(44 + 120 * k, y + 2, "Optie %d" % (k + 1))
        for i in range(LIJSTEN):
            y -= 26
            c.drawString(30, y + 4, "Lijst %d:" % (i + 1))
            if i % 2:
                c.acroForm.choice(name="l%d_%d" % (p, i), options=["Een", "Twee", "Drie"], value="Een",
                                  x=110, y=y, width=120, height=16, fontSize=8)
            else:
                c.acroForm.listbox(name="l%d_%d" % (p, i), options=["Een", "Twee", "Drie"], value="Een",
                                   x=110, y=y - 20, width=120, height=36, fontSize=8)
        c.showPage()
    c.save()


def pikepdf_vul(bron, doel):
    import pikepdf
    pdf = pikepdf.open(bron)
    n = 0
    for veld in pdf.Root.AcroForm.Fields:
        n += 1
        soort = str(veld.get("/FT"))
        if soort == "/Tx":
            veld.V = pikepdf.String("Proef %d \u00e9" % n)
        elif soort == "/Ch":
            veld.V = pikepdf.String(str(veld.Opt[0]))
        elif "/Kids" in veld:  # a radio group: its first button
            knoppen = list(veld.Kids)
            aan = [k for k in knoppen[0].AP.N.keys() if k != "/Off"][0]
            veld.V = pikepdf.Name(aan)
            for i, k in enumerate(knoppen):
                k.AS = pikepdf.Name(aan if i == 0 else "/Off")
        else:
            aan = [k for k in veld.AP.N.keys() if k != "/Off"][0]
            staat = pikepdf.Name(aan if n % 2 else "/Off")
            veld.V = staat
            veld.AS = staat
    pdf.save(doel)
    # Read the values back, as the program's self-test does.
    terug = pikepdf.open(doel)
    gelezen = sum(1 for v in terug.Root.AcroForm.Fields if v.get("/V") is not None)
    print("Velden: %d, teruggelezen: %d" % (n, gelezen))


def tijd(opdracht):
    beste = None
    for _ in range(3):
        voor = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        begin = time.monotonic()
        subprocess.run(opdracht, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        duur = time.monotonic() - begin
        piek = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        if beste is None or duur < beste[0]:
            beste = (duur, max(piek, voor))
    return beste


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "maak":
        return maak(sys.argv[2])
    if len(sys.argv) >= 4 and sys.argv[1] == "pikepdf":
        return pikepdf_vul(sys.argv[2], sys.argv[3])
    if len(sys.argv) > 1:
        programma = sys.argv[1]
    else:
        wortel = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
        bouw = os.path.join(wortel, "build", "bench")
        programma = os.path.join(bouw, "quorvel")
        if not os.path.exists(programma):
            subprocess.run(["cmake", "-S", wortel, "-B", bouw, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                            "-DQUORVEL_SANITIZERS=OFF"], check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["cmake", "--build", bouw, "-j", "2", "--target", "Quorvel", "pdfium"], check=True,
                           stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as map_:
        formulier = os.path.join(map_, "formulier.pdf")
        maak(formulier)
        a = tijd([programma, "--proef-invullen", formulier, os.path.join(map_, "a.pdf"), os.path.join(map_, "a.txt")])
        b = tijd([sys.executable, __file__, "pikepdf", formulier, os.path.join(map_, "b.pdf")])
        print("Quorvel: %.2f s, %d MB" % (a[0], a[1] // 1024))
        print("pikepdf: %.2f s, %d MB" % (b[0], b[1] // 1024))


main()
