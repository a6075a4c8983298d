#!/usr/bin/python3
"""Makes the office documents that LibreOffice writes for the reader tests:
a Word document with a text box in a paragraph, a presentation whose slides
were moved (the slide list no longer in part-name order) and a Word 97
document saved with a password. Needs Debian's libreoffice-writer-nogui,
libreoffice-impress-nogui and python3-uno; run with the system Python:
/usr/bin/python3 tests/documenten/maak_office_fixtures.py [folder]
(default tests/documenten/fixtures). The output is committed; LibreOffice
stamps dates into it, so a new run gives other bytes with the same text."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
}
XMLNS = " ".join(f'xmlns:{k}="{v}"' for k, v in NS.items())


def odf(pad, soort, inhoud, stijlen=""):
    content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content {XMLNS} office:version="1.3">'
               f"<office:body>{inhoud}</office:body></office:document-content>")
    styles = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-styles {XMLNS} office:version="1.3">'
              f"{stijlen}</office:document-styles>")
    mime = f"application/vnd.oasis.opendocument.{soort}"
    manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest '
                'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
                f'<manifest:file-entry manifest:full-path="/" manifest:media-type="{mime}"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>'
                "</manifest:manifest>")
    with zipfile.ZipFile(pad, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), mime)
        z.writestr("content.xml", content)
        z.writestr("styles.xml", styles)
        z.writestr("META-INF/manifest.xml", manifest)


def brief_met_tekstvak(pad):
    vak = ('<draw:frame draw:name="Adres" text:anchor-type="as-char" svg:width="6cm" svg:height="2cm">'
           "<draw:text-box><text:p>Jan Jansen</text:p><text:p>Dorpsstraat 1</text:p></draw:text-box></draw:frame>")
    odf(pad, "text", "<office:text><text:p>Eerste alinea.</text:p>"
        f"<text:p>Voor het vak {vak}na het vak.</text:p><text:p>Slot.</text:p></office:text>")


def presentatie(pad):
    def dia(naam, alineas):
        return (f'<draw:page draw:name="{naam}" draw:master-page-name="Standaard">'
                '<draw:frame svg:x="2cm" svg:y="2cm" svg:width="20cm" svg:height="6cm"><draw:text-box>'
                + "".join(f"<text:p>{a}</text:p>" for a in alineas) + "</draw:text-box></draw:frame></draw:page>")
    odf(pad, "presentation",
        "<office:presentation>"
        + dia("Een", ["Over appels", "Eerste<text:line-break/>Tweede"])
        + dia("Twee", ["Over peren"])
        + dia("Drie", ["Over kersen"])
        + "</office:presentation>",
        '<office:master-styles><style:master-page style:name="Standaard"/></office:master-styles>')


def soffice(profiel, *args):
    subprocess.run(["soffice", f"-env:UserInstallation=file://{profiel}", "--headless", *args],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)


def verplaats_laatste_dia_vooraan(pad):
    """What moving the last slide to the front does in PowerPoint: only the
    slide list of ppt/presentation.xml changes, the parts keep their names."""
    with zipfile.ZipFile(pad) as z:
        delen = [(i, z.read(i)) for i in z.infolist()]
    uit = []
    for info, inhoud in delen:
        if info.filename == "ppt/presentation.xml":
            tekst = inhoud.decode("utf-8")
            lijst = re.search(r"<p:sldIdLst>(.*?)</p:sldIdLst>", tekst)
            ids = re.findall(r"<p:sldId [^>]*/>", lijst.group(1))
            ids = ids[-1:] + ids[:-1]
            tekst = tekst[:lijst.start(1)] + "".join(ids) + tekst[lijst.end(1):]
            inhoud = tekst.encode("utf-8")
        uit.append((info, inhoud))
    with zipfile.ZipFile(pad, "w") as z:
        for info, inhoud in uit:
            z.writestr(info, inhoud)


def sla_op_met_wachtwoord(profiel, bron, doel, wachtwoord):
    import uno
    from com.sun.star.beans import PropertyValue

    def pv(naam, waarde):
        p = PropertyValue()
        p.Name, p.Value = naam, waarde
        return p

    kanaal = f"quorvel_fixtures_{os.getpid()}"
    proces = subprocess.Popen(["soffice", f"-env:UserInstallation=file://{profiel}", "--headless", "--invisible",
                               f"--accept=pipe,name={kanaal};urp;"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lokaal = uno.getComponentContext()
    oplosser = lokaal.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", lokaal)
    ctx = None
    for _ in range(120):
        try:
            ctx = oplosser.resolve(f"uno:pipe,name={kanaal};urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(0.5)
    bureau = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = bureau.loadComponentFromURL(uno.systemPathToFileUrl(bron), "_blank", 0, (pv("Hidden", True),))
    doc.storeToURL(uno.systemPathToFileUrl(doel), (pv("FilterName", "MS Word 97"), pv("Password", wachtwoord)))
    doc.close(True)
    try:
        bureau.terminate()
    except Exception:
        pass
    proces.wait(timeout=120)


def main():
    map_ = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures"))
    with tempfile.TemporaryDirectory() as werk:
        profiel = os.path.join(werk, "profiel")
        brief = os.path.join(werk, "tekstvak.odt")
        dias = os.path.join(werk, "herschikt.odp")
        brief_met_tekstvak(brief)
        presentatie(dias)
        soffice(profiel, "--convert-to", "docx", "--outdir", werk, brief)
        soffice(profiel, "--convert-to", "pptx", "--outdir", werk, dias)
        verplaats_laatste_dia_vooraan(os.path.join(werk, "herschikt.pptx"))
        sla_op_met_wachtwoord(profiel, brief, os.path.join(werk, "wachtwoord.doc"), "geheim")
        for naam in ("tekstvak.docx", "herschikt.pptx", "wachtwoord.doc"):
            shutil.copyfile(os.path.join(werk, naam), os.path.join(map_, naam))


if __name__ == "__main__":
    main()
