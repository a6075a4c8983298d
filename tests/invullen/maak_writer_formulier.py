#!/usr/bin/python3
"""Makes tests/invullen/fixtures/writer_formulier.pdf: a form built in
LibreOffice Writer through UNO (a hand-written ODT loses its controls) and
exported by Writer's own PDF filter with its form fields. The PDF is
committed, so the tests never need LibreOffice; run this again only to change
it. Needs libreoffice-writer-nogui and python3-uno. LibreOffice listens on a
named pipe of its own, never on the network, and uses a throw-away profile."""
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.awt import Point, Size
from com.sun.star.beans import PropertyValue

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
doel = os.path.abspath(doel)
os.makedirs(doel, exist_ok=True)
PIJP = "quorvel_formulier_%d" % os.getpid()


def eigenschap(naam, waarde):
    p = PropertyValue()
    p.Name = naam
    p.Value = waarde
    return p


def verbind(profiel):
    proces = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore", "--nologo",
                               "-env:UserInstallation=file://" + profiel,
                               "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % PIJP],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lokaal = uno.getComponentContext()
    oplosser = lokaal.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", lokaal)
    for _ in range(200):
        try:
            ctx = oplosser.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % PIJP)
            return proces, ctx
        except Exception:
            time.sleep(0.1)
    proces.kill()
    raise SystemExit("LibreOffice antwoordt niet")


def maak(doc):
    pagina = doc.DrawPage
    # 1/100 mm; A4 with a margin of 2 cm.

    def tekst(x, y, inhoud, hoogte=600):
        vorm = doc.createInstance("com.sun.star.drawing.TextShape")
        vorm.setPosition(Point(x, y))
        vorm.setSize(Size(6000, hoogte))
        pagina.add(vorm)
        vorm.AnchorType = uno.Enum("com.sun.star.text.TextContentAnchorType", "AT_PAGE")
        vorm.setPosition(Point(x, y))
        vorm.TextAutoGrowHeight = False
        vorm.String = inhoud
        vorm.CharHeight = 11
        return vorm

    def besturing(soort, naam, x, y, b, h, **eigen):
        model = doc.createInstance("com.sun.star.form.component." + soort)
        model.Name = naam
        for k, v in eigen.items():
            setattr(model, k, v)
        vorm = doc.createInstance("com.sun.star.drawing.ControlShape")
        vorm.setSize(Size(b, h))
        vorm.setControl(model)
        pagina.add(vorm)
        vorm.AnchorType = uno.Enum("com.sun.star.text.TextContentAnchorType", "AT_PAGE")
        vorm.setPosition(Point(x, y))
        return model

    tekst(2000, 1500, "Inschrijving cursus", 900).CharHeight = 16
    tekst(2000, 3000, "Voornaam:")
    besturing("TextField", "voornaam", 8000, 3000, 7000, 700)
    tekst(2000, 4000, "Achternaam:")
    besturing("TextField", "achternaam", 8000, 4000, 7000, 700)
    tekst(2000, 5000, "Telefoon:")
    besturing("TextField", "telefoon", 8000, 5000, 5000, 700, HelpText="Uw telefoonnummer")
    tekst(2000, 6000, "Opmerkingen:")
    besturing("TextField", "opmerkingen", 8000, 6000, 9000, 2000, MultiLine=True)
    besturing("CheckBox", "nieuwsbrief", 2000, 8600, 600, 600)
    tekst(2800, 8600, "Ik wil de nieuwsbrief")
    tekst(2000, 9600, "Niveau:")
    for i, (waarde, naam) in enumerate([("begin", "Beginner"), ("gevorderd", "Gevorderd")]):
        besturing("RadioButton", "niveau", 2000 + 5000 * i, 10400, 600, 600, RefValue=waarde)
        tekst(2800 + 5000 * i, 10400, naam, 600).setSize(Size(4000, 600))
    tekst(2000, 11600, "Locatie:")
    besturing("ListBox", "locatie", 8000, 11600, 5000, 700, Dropdown=True,
              StringItemList=("Amersfoort", "Den Haag", "Groningen"))
    tekst(2000, 12600, "Dag:")
    besturing("ListBox", "dag", 8000, 12600, 5000, 2200, Dropdown=False,
              StringItemList=("Maandag", "Woensdag", "Vrijdag"))


def main():
    with tempfile.TemporaryDirectory() as profiel:
        proces, ctx = verbind(profiel)
        try:
            smgr = ctx.ServiceManager
            bureau = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            doc = bureau.loadComponentFromURL("private:factory/swriter", "_blank", 0, (eigenschap("Hidden", True),))
            maak(doc)
            filter_gegevens = uno.Any("[]com.sun.star.beans.PropertyValue", (
                eigenschap("ExportFormFields", True), eigenschap("FormsType", 0), eigenschap("UseTaggedPDF", False)))
            uit = uno.systemPathToFileUrl(os.path.join(doel, "writer_formulier.pdf"))
            uno.invoke(doc, "storeToURL", (uit, (eigenschap("FilterName", "writer_pdf_Export"),
                                                 eigenschap("FilterData", filter_gegevens))))
            doc.close(True)
            try:
                bureau.terminate()
            except Exception:
                pass
        finally:
            try:
                proces.wait(timeout=20)
            except subprocess.TimeoutExpired:
                proces.kill()


main()
