#!/usr/bin/python3
"""Makes the fixtures of the accessibility checks' tests in
tests/controle/fixtures/. The files are committed, so the tests need none of
the tools; run this again only to change them. Needs libreoffice-writer-nogui
(soffice), python3-reportlab, python3-pikepdf, python3-docx, python3-pil and
qpdf."""
import base64
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

import docx
import pikepdf
from docx.oxml import OxmlElement, parse_xml
from docx.oxml.ns import qn
from docx.shared import Pt, RGBColor
from PIL import Image
from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from controle_odt import fodt_document, png  # noqa: E402

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)


def pad(naam):
    return os.path.join(doel, naam)


# 1. LibreOffice: a flat ODT with headings at outline levels 1 and 3, pictures
#    with and without a description, tables with and without a header row, a
#    text frame and a table over three pages; exported as tagged PDF and DOCX.
def figuur(naam, beschrijving=None):
    data = base64.b64encode(png(16, 16, (200, 30, 30))).decode()
    desc = f"<svg:desc>{beschrijving}</svg:desc>" if beschrijving else ""
    return (f'<text:p text:style-name="Standard"><draw:frame draw:name="{naam}" text:anchor-type="as-char" '
            f'svg:width="2cm" svg:height="2cm"><draw:image><office:binary-data>{data}</office:binary-data>'
            f'</draw:image>{desc}</draw:frame></text:p>')


def tabel(naam, rijen, kop):
    cel = '<table:table-cell office:value-type="string"><text:p>{}</text:p></table:table-cell>'
    x = f'<table:table table:name="{naam}"><table:table-column table:number-columns-repeated="2"/>'
    if kop:
        x += ('<table:table-header-rows><table:table-row>' + cel.format("Naam") + cel.format("Bedrag")
              + '</table:table-row></table:table-header-rows>')
    for i in range(rijen):
        x += '<table:table-row>' + cel.format(f"Regel {i + 1}") + cel.format(f"{(i + 1) * 3} euro") + '</table:table-row>'
    return x + '</table:table>'


inhoud = "".join([
    '<text:h text:style-name="Heading_20_1" text:outline-level="1">Jaarverslag van de vereniging</text:h>',
    '<text:p text:style-name="Standard">Dit verslag gaat over het afgelopen jaar.</text:p>',
    figuur("Logo", "Het logo van de vereniging"),
    figuur("Foto zonder beschrijving"),
    '<text:h text:style-name="Heading_20_3" text:outline-level="3">Leden</text:h>',
    tabel("Leden", 3, True),
    tabel("Kosten", 3, False),
    '<text:p text:style-name="Standard"><draw:frame draw:name="Kader" text:anchor-type="paragraph" svg:width="6cm" '
    'svg:height="2cm"><draw:text-box><text:p>Tekst in een kader</text:p></draw:text-box></draw:frame></text:p>',
    '<text:h text:style-name="Heading_20_1" text:outline-level="1">Overzicht</text:h>',
    tabel("Lang", 110, True),
])
fodt = fodt_document("Jaarverslag 2026", inhoud)
with tempfile.TemporaryDirectory() as werk:
    bron = os.path.join(werk, "lo_verslag.fodt")
    with open(bron, "w", encoding="utf-8") as f:
        f.write(fodt)
    profiel = "-env:UserInstallation=file://" + os.path.join(werk, "profiel")
    for filter_ in ('pdf:writer_pdf_Export:{"UseTaggedPDF":{"type":"boolean","value":"true"}}', "docx:MS Word 2007 XML"):
        subprocess.run(["soffice", profiel, "--headless", "--convert-to", filter_, "--outdir", werk, bron],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for naam in ("lo_verslag.pdf", "lo_verslag.docx"):
        shutil.copy(os.path.join(werk, naam), pad(naam))


# 2. reportlab: untagged pages, two of them text-less scans (a picture only),
#    and a document that is nothing but scans.
def scanbeeld():
    b = io.BytesIO()
    Image.new("RGB", (200, 280), (235, 235, 230)).save(b, format="JPEG")
    b.seek(0)
    from reportlab.lib.utils import ImageReader
    return ImageReader(b)


c = canvas.Canvas(pad("scans.pdf"), pagesize=A4)
c.setTitle("scans")
for p in range(1, 7):
    if p in (2, 5):
        c.drawImage(scanbeeld(), 0, 0, width=A4[0], height=A4[1])
    else:
        c.setFont("Helvetica", 12)
        c.drawString(72, 760, f"Pagina {p} van de brief met gewone tekst.")
    c.showPage()
c.save()

c = canvas.Canvas(pad("alles_scan.pdf"), pagesize=A4)
for p in range(3):
    c.drawImage(scanbeeld(), 0, 0, width=A4[0], height=A4[1])
    c.showPage()
c.save()

# 3. reportlab: an AcroForm with and without tooltips, a radio group of two
#    buttons and a check box.
c = canvas.Canvas(pad("formulier.pdf"), pagesize=A4)
c.setTitle("Aanvraag parkeervergunning")
c.setFont("Helvetica", 12)
c.drawString(72, 780, "Aanvraag parkeervergunning")
f = c.acroForm
c.drawString(72, 740, "Naam")
f.textfield(name="naam", tooltip="Uw naam", x=180, y=730, width=200, height=20)
c.drawString(72, 700, "Kenteken")
f.textfield(name="Text12", x=180, y=690, width=200, height=20)
c.drawString(72, 660, "Soort")
f.radio(name="soort", value="bewoner", x=180, y=655, selected=True)
f.radio(name="soort", value="bezoeker", x=220, y=655)
c.drawString(72, 620, "Akkoord")
f.checkbox(name="akkoord", tooltip="Ik ga akkoord", x=180, y=615)
c.showPage()
c.save()

# 4. pikepdf: a tagged page whose heading types are renamed and mapped back
#    through /RoleMap (Kop1 -> H1, Kop3 -> H3), figures with an alternate
#    text, with only an actual text and without either, and a table whose
#    header cell sits in a row group. The parent tree is a number tree with
#    /Kids and /Limits.
def getagd_document(bestand, titel):
    pdf = pikepdf.new()
    inhoud = (b"/Kop1 <</MCID 0>> BDC BT /F1 18 Tf 72 760 Td (Rolkaart) Tj ET EMC\n"
              b"/Kop3 <</MCID 1>> BDC BT /F1 12 Tf 72 730 Td (Onderdeel) Tj ET EMC\n"
              b"/Figure <</MCID 2>> BDC 0 0 1 rg 72 600 50 50 re f EMC\n"
              b"/Figure <</MCID 3>> BDC 0 1 0 rg 140 600 50 50 re f EMC\n"
              b"/Figure <</MCID 4>> BDC 1 0 0 rg 210 600 50 50 re f EMC\n"
              b"/TH <</MCID 5>> BDC BT /F1 11 Tf 72 560 Td (Naam) Tj ET EMC\n"
              b"/TD <</MCID 6>> BDC BT /F1 11 Tf 72 540 Td (Jan) Tj ET EMC\n")
    pagina = pikepdf.Dictionary(Type=pikepdf.Name.Page, MediaBox=[0, 0, 595, 842],
                                Contents=pdf.make_stream(inhoud), StructParents=0,
                                Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(
                                    F1=pikepdf.Dictionary(Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type1,
                                                          BaseFont=pikepdf.Name.Helvetica))))
    pdf.pages.append(pikepdf.Page(pagina))
    pg = pdf.pages[0].obj
    wortel = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.StructTreeRoot))
    documentelement = pdf.make_indirect(pikepdf.Dictionary(S=pikepdf.Name.Document, P=wortel))

    def element(s, ouder, k, **extra):
        e = pdf.make_indirect(pikepdf.Dictionary(S=pikepdf.Name(s), P=ouder, Pg=pg, K=k, **extra))
        return e

    h1 = element("/Kop1", documentelement, 0)
    h3 = element("/Kop3", documentelement, 1)
    fig_alt = element("/Figure", documentelement, 2, Alt=pikepdf.String("Blauw vlak"))
    fig_echt = element("/Figure", documentelement, 3, ActualText=pikepdf.String("Groen vlak"))
    fig_zonder = element("/Figure", documentelement, 4)
    tabel_el = element("/Table", documentelement, pikepdf.Array())
    kopgroep = element("/THead", tabel_el, pikepdf.Array())
    rij1 = element("/TR", kopgroep, pikepdf.Array())
    th = element("/TH", rij1, 5)
    rij2 = element("/TR", tabel_el, pikepdf.Array())
    td = element("/TD", rij2, 6)
    rij1.K = pikepdf.Array([th])
    kopgroep.K = pikepdf.Array([rij1])
    rij2.K = pikepdf.Array([td])
    tabel_el.K = pikepdf.Array([kopgroep, rij2])
    documentelement.K = pikepdf.Array([h1, h3, fig_alt, fig_echt, fig_zonder, tabel_el])
    blad = pdf.make_indirect(pikepdf.Dictionary(Limits=[0, 0], Nums=[0, pikepdf.Array(
        [h1, h3, fig_alt, fig_echt, fig_zonder, th, td])]))
    wortel.K = pikepdf.Array([documentelement])
    wortel.ParentTree = pdf.make_indirect(pikepdf.Dictionary(Kids=[blad]))
    wortel.ParentTreeNextKey = 1
    wortel.RoleMap = pikepdf.Dictionary(Kop1=pikepdf.Name.H1, Kop3=pikepdf.Name.H3)
    pdf.Root.StructTreeRoot = wortel
    pdf.Root.MarkInfo = pikepdf.Dictionary(Marked=True)
    pdf.Root.Lang = pikepdf.String("nl-NL")
    pdf.docinfo["/Title"] = titel
    pdf.save(bestand)


getagd_document(pad("rolmap.pdf"), "Rolkaart van de afdeling")

# 5. qpdf: security that forbids copying and extracting text for
#    accessibility (weak 128-bit RC4: AES and 256-bit keys ignore
#    --accessibility=n), and a PDF that needs a password to open.
subprocess.run(["qpdf", "--allow-weak-crypto", "--encrypt", "", "eigenaar", "128", "--use-aes=n", "--extract=n",
                "--accessibility=n", "--", pad("rolmap.pdf"), pad("beveiligd.pdf")], check=True)
subprocess.run(["qpdf", "--encrypt", "geheim", "eigenaar", "256", "--", pad("rolmap.pdf"), pad("wachtwoord.pdf")],
               check=True)


# 6. python-docx: headings at levels 1 and 3, a bold line that only looks like
#    a heading, hyperlinks with a vague and a clear text, tables whose header
#    row is marked with on and with off, small, pale and capital text,
#    justified text, empty paragraphs, a typed list, pictures with and
#    without a description and one marked as decorative, and a text box in
#    both its usual forms.
def link(alinea, adres, tekst):
    deel = alinea.part
    r_id = deel.relate_to(adres, docx.opc.constants.RELATIONSHIP_TYPE.HYPERLINK, is_external=True)
    h = OxmlElement("w:hyperlink")
    h.set(qn("r:id"), r_id)
    r = OxmlElement("w:r")
    t = OxmlElement("w:t")
    t.text = tekst
    r.append(t)
    h.append(r)
    alinea._p.append(h)


def aan_uit(element, naam, waarde):
    e = OxmlElement(naam)
    if waarde is not None:
        e.set(qn("w:val"), waarde)
    element.append(e)


d = docx.Document()
d.core_properties.title = "Nieuwsbrief van de buurt"
for stijl in d.styles:
    pass
d.add_heading("Nieuwsbrief", level=1)
d.add_heading("Agenda", level=3)
vet = d.add_paragraph().add_run("Belangrijk nieuws")
vet.bold = True
a = d.add_paragraph("Lees het verslag ")
link(a, "https://example.org/verslag", "klik hier")
a = d.add_paragraph("Het ")
link(a, "https://example.org/aanvraag", "aanvraagformulier")
for waarde in ("1", "off"):
    t = d.add_table(rows=2, cols=2)
    t.cell(0, 0).text = "Dag"
    t.cell(0, 1).text = "Tijd"
    t.cell(1, 0).text = "Maandag"
    t.cell(1, 1).text = "10 uur"
    trpr = t.rows[0]._tr.get_or_add_trPr()
    aan_uit(trpr, "w:tblHeader", waarde)
klein = d.add_paragraph().add_run("Kleine lettertjes onderaan.")
klein.font.size = Pt(7)
bleek = d.add_paragraph().add_run("Lichtgrijze tekst op wit.")
bleek.font.color.rgb = RGBColor(0xAA, 0xAA, 0xAA)
d.add_paragraph().add_run("DIT IS EEN BELANGRIJKE MEDEDELING")
uit = d.add_paragraph("Deze alinea is uitgevuld en lang genoeg om mee te tellen, want hij heeft meer dan "
                      "tachtig tekens in zich staan.")
aan_uit(uit._p.get_or_add_pPr(), "w:jc", "both")
for _ in range(3):
    d.add_paragraph()
d.add_paragraph("- boodschappen doen")
beeld = io.BytesIO(png(8, 8, (10, 120, 200)))
for naam, beschrijving, decoratief in (("Logo", "Logo van de buurt", False), ("Foto", "", False),
                                       ("Lijn", "", True)):
    beeld.seek(0)
    d.add_picture(beeld)
    docpr = d.paragraphs[-1]._p.xpath(".//wp:docPr")[0]
    docpr.set("name", naam)
    docpr.set("descr", beschrijving)
    if decoratief:
        docpr.append(parse_xml(
            '<a:extLst xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:ext uri="{C183D7F6-B498-43B3-948B-1728B52AA6E4}">'
            '<adec:decorative xmlns:adec="http://schemas.microsoft.com/office/drawing/2017/decorative" val="1"/>'
            '</a:ext></a:extLst>'))
vak = d.add_paragraph()
vak._p.append(parse_xml(
    '<w:r xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
    'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
    'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
    'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:v="urn:schemas-microsoft-com:vml">'
    '<mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor><wp:docPr id="90" name="Tekstvak 1" descr="Tekstvak"/>'
    '<a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>Tekst in een vak</w:t></w:r></w:p>'
    '</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>'
    '<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>Tekst in een vak</w:t></w:r></w:p>'
    '</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>'))
d.save(pad("nieuwsbrief.docx"))


# 7. pikepdf: the odd corners of structure trees over two pages, for the
#    engine's answers beside PDFium's: an element with content on both pages,
#    one dictionary in two kid slots, content, content-reference and
#    object-reference kids, a type written as a string and one behind a
#    reference, a role-map chain (mapped once), an element its parent does
#    not list, one without a parent that the root does not list, texts behind
#    references and as a name, a figure without content, and a parent tree of
#    two leaves.
def randen(bestand):
    pdf = pikepdf.new()
    font = pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=pikepdf.Dictionary(
        Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type1, BaseFont=pikepdf.Name.Helvetica)))
    for nummer in range(2):
        inhoud = b"".join(b"/P <</MCID %d>> BDC BT /F1 12 Tf 72 %d Td (Regel %d) Tj ET EMC\n" % (i, 700 - 20 * i, i)
                          for i in range(4))
        pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(
            Type=pikepdf.Name.Page, MediaBox=[0, 0, 595, 842], Contents=pdf.make_stream(inhoud),
            StructParents=nummer, Resources=font)))
    p1, p2 = pdf.pages[0].obj, pdf.pages[1].obj
    wortel = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.StructTreeRoot))
    doc = pdf.make_indirect(pikepdf.Dictionary(S=pikepdf.Name.Document, P=wortel))

    def el(s, ouder, k, pg=None, **extra):
        d = pikepdf.Dictionary(P=ouder, K=k, **extra)
        if s is not None:
            d.S = s
        if pg is not None:
            d.Pg = pg
        return pdf.make_indirect(d)

    kop = el(pikepdf.Name.H1, doc, 0, p1)
    over_twee = el(pikepdf.Name.Sect, doc, pikepdf.Array(), None)
    deel1 = el(pikepdf.Name.P, over_twee, 1, p1)
    deel2 = el(pikepdf.Name.P, over_twee, 0, p2)
    over_twee.K = pikepdf.Array([deel1, deel2])
    dubbel = el(pikepdf.Name.Kop, doc, 2, p1)
    mcr = pikepdf.Dictionary(Type=pikepdf.Name.MCR, Pg=p2, MCID=1)
    objr = pikepdf.Dictionary(Type=pikepdf.Name.OBJR, Pg=p2, Obj=p2)
    gemengd = el(pikepdf.Name.Div, doc, pikepdf.Array([mcr, objr, 7, pikepdf.String("raar")]), p2)
    als_tekst = el(pikepdf.String("H2"), doc, 3, p1, Alt=pdf.make_indirect(pikepdf.String("Via verwijzing")))
    via_verwijzing = el(pdf.make_indirect(pikepdf.Name.H3), doc, 2, p2, ActualText=pikepdf.Name.Naamtekst)
    keten = el(pikepdf.Name.Stap1, doc, 3, p2)
    figuur = el(pikepdf.Name.Figure, doc, pikepdf.Array(), None, Alt=pikepdf.String("Geen inhoud"))
    wees = el(pikepdf.Name.P, doc, 1, p1)            # its parent does not list it
    los = pdf.make_indirect(pikepdf.Dictionary(S=pikepdf.Name.H4, K=1, Pg=p2))  # no parent, not in the root
    doc.K = pikepdf.Array([kop, over_twee, dubbel, dubbel, gemengd, als_tekst, via_verwijzing, keten, figuur])
    wortel.K = pikepdf.Array([doc])
    wortel.RoleMap = pikepdf.Dictionary(Kop=pikepdf.Name.H5, Stap1=pikepdf.Name.Stap2, Stap2=pikepdf.Name.H6)
    blad1 = pdf.make_indirect(pikepdf.Dictionary(Limits=[0, 0], Nums=[0, pikepdf.Array([kop, deel1, dubbel, als_tekst, wees])]))
    blad2 = pdf.make_indirect(pikepdf.Dictionary(Limits=[1, 1], Nums=[1, pikepdf.Array([deel2, gemengd, via_verwijzing, keten, los])]))
    wortel.ParentTree = pdf.make_indirect(pikepdf.Dictionary(Kids=[blad1, blad2]))
    pdf.Root.StructTreeRoot = wortel
    pdf.Root.MarkInfo = pikepdf.Dictionary(Marked=True)
    pdf.docinfo["/Title"] = "Randgevallen van structuur"
    pdf.save(bestand)


randen(pad("structuur_randen.pdf"))
