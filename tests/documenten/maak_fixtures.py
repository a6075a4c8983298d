#!/usr/bin/env python3
"""Makes the small documents that the reader tests open, with the standard
library only. Run: python3 tests/documenten/maak_fixtures.py [folder]
(default tests/documenten/fixtures). The output is committed; running the
script again gives the same bytes."""

import hashlib
import os
import struct
import sys
import zipfile

DATUM = (1980, 1, 1, 0, 0, 0)


def zip_schrijf(pad, delen, methode=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(pad, "w") as z:
        for naam, inhoud in delen:
            info = zipfile.ZipInfo(naam, DATUM)
            info.compress_type = methode
            z.writestr(info, inhoud.encode("utf-8") if isinstance(inhoud, str) else inhoud)


W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'


def w_alinea(tekst, stijl=None, outline=None):
    ppr = ""
    if stijl:
        ppr += f'<w:pStyle w:val="{stijl}"/>'
    if outline is not None:
        ppr += f'<w:outlineLvl w:val="{outline}"/>'
    ppr = f"<w:pPr>{ppr}</w:pPr>" if ppr else ""
    return f"<w:p>{ppr}<w:r><w:t>{tekst}</w:t></w:r></w:p>"


def w_document(body):
    return f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document {W}><w:body>{body}</w:body></w:document>'


def docx(map_):
    body = "".join([
        w_alinea("Inleiding", stijl="Heading1"),
        w_alinea("Gewone tekst &amp; meer."),
        w_alinea("Overzicht", outline=0),
        w_alinea("Tweede kop", stijl="Kop2"),
        w_alinea("De titel", stijl="Titel"),
        w_alinea("Ondertitel", stijl="Subtitle"),
        '<w:p><w:r><w:t>Regel een</w:t><w:br/><w:t>regel twee</w:t><w:tab/><w:t>tab</w:t>'
        '<w:instrText> PAGE </w:instrText><w:delText>weg</w:delText></w:r></w:p>',
        '<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Naam</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc>'
        '<w:tc><w:p><w:r><w:t>Adres</w:t></w:r></w:p></w:tc></w:tr>'
        '<w:tr><w:tc><w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>Jan</w:t></w:r></w:p></w:tc>'
        '<w:tc><w:p><w:r><w:t>Dorp 1</w:t></w:r></w:p></w:tc></w:tr></w:tbl>',
        w_alinea("   "),
        w_alinea("Slot"),
    ])
    zip_schrijf(os.path.join(map_, "brief.docx"), [
        ("[Content_Types].xml", "<Types/>"),
        ("word/document.xml", w_document(body)),
    ])
    zip_schrijf(os.path.join(map_, "zonder_document.docx"), [("word/andere.xml", w_document(""))])
    zip_schrijf(os.path.join(map_, "kapotte_xml.docx"), [("word/document.xml", f"<w:document {W}><w:body><w:p></w:body>")])


def xlsx(map_):
    ss = ('<sst xmlns="x"><si><t>Naam</t></si><si><t>Bedrag</t></si>'
          '<si><r><t>rijk</t></r><r><t xml:space="preserve"> opgemaakt</t></r></si><si><t>vier</t></si></sst>')
    rels = ('<Relationships xmlns="r"><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Target="/xl/worksheets/sheet2.xml"/></Relationships>')
    wb = ('<workbook xmlns:r="r"><sheets><sheet name="Cijfers" r:id="rId1"/><sheet name=" " r:id="rId2"/>'
          '</sheets></workbook>')
    blad1 = ('<worksheet><sheetData>'
             '<row><c t="s"><v>0</v></c><c/><c t="s"><v>1</v></c></row>'
             '<row><c t="s"><v>+3</v></c><c><v>12.5</v></c><c t="b"><v>1</v></c><c t="e"><v>#DIV/0!</v></c></row>'
             '<row><c t="s"><v>-1</v></c><c t="s"><v>1.0</v></c><c t="s"><v>99</v></c></row>'
             '<row><c><v>  </v></c></row>'
             '<row><c t="inlineStr"><is><t>inline</t></is></c><c><f>SUM(A1)</f><v>7</v></c></row>'
             '</sheetData></worksheet>')
    blad2 = '<worksheet><sheetData><row><c t="s"><v>2</v></c></row></sheetData></worksheet>'
    zip_schrijf(os.path.join(map_, "boek.xlsx"), [
        ("xl/workbook.xml", wb), ("xl/_rels/workbook.xml.rels", rels), ("xl/sharedStrings.xml", ss),
        ("xl/worksheets/sheet1.xml", blad1), ("xl/worksheets/sheet2.xml", blad2)])
    # Relationships that point at missing parts: the sheets are found by name.
    zip_schrijf(os.path.join(map_, "terugval.xlsx"), [
        ("xl/workbook.xml", wb), ("xl/_rels/workbook.xml.rels", rels.replace("sheet", "blad")),
        ("xl/worksheets/sheet10.xml", '<worksheet><sheetData><row><c t="inlineStr"><is><t>tien</t></is></c></row></sheetData></worksheet>'),
        ("xl/worksheets/sheet2.xml", '<worksheet><sheetData><row><c t="inlineStr"><is><t>twee</t></is></c></row></sheetData></worksheet>')])


def pptx(map_):
    def dia(*alineas):
        ps = "".join(f"<a:p>{''.join(f'<a:r><a:t>{r}</a:t></a:r>' for r in runs)}</a:p>" for runs in alineas)
        return f'<p:sld xmlns:p="p" xmlns:a="a"><p:cSld><p:spTree><p:sp><p:txBody>{ps}</p:txBody></p:sp></p:spTree></p:cSld></p:sld>'
    zip_schrijf(os.path.join(map_, "dias.pptx"), [
        ("ppt/slides/slide10.xml", dia(["Laatste"])),
        ("ppt/slides/slide2.xml", dia()),
        ("ppt/slides/_rels/slide1.xml.rels", "<Relationships/>"),
        ("ppt/slides/slide1.xml", dia(["Wel", "kom"], ["  "], ["Tweede regel"])),
        ("ppt/notesSlides/notesSlide1.xml", dia(["Notitie"])),
    ])


def opendocument(map_):
    kop = ('<office:document-content xmlns:office="o" xmlns:text="t" xmlns:table="ta" xmlns:draw="d">'
           '<office:body>')
    staart = "</office:body></office:document-content>"
    tekst = (kop + '<office:text><text:h text:outline-level="1">Hoofdstuk</text:h><text:h> </text:h>'
             '<text:p>Een<text:s text:c="3"/>twee<text:line-break/>drie<text:tab/>vier</text:p>'
             '<table:table table:name="Tabel1"><table:table-row><table:table-cell><text:p>A</text:p><text:p>B</text:p></table:table-cell>'
             '<table:table-cell/><table:table-cell><text:h>C</text:h></table:table-cell></table:table-row></table:table>'
             '<text:p>Voor<text:note><text:note-body><text:p>noot</text:p></text:note-body></text:note> na</text:p>'
             '</office:text>' + staart)
    zip_schrijf(os.path.join(map_, "tekst.odt"), [("mimetype", "application/vnd.oasis.opendocument.text"), ("content.xml", tekst)],
                methode=zipfile.ZIP_STORED)
    blad = (kop + '<office:spreadsheet><table:table table:name="Blad &amp; een"><table:table-row><table:table-cell><text:p>1</text:p></table:table-cell>'
            '<table:table-cell><text:p>2</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>' + staart)
    zip_schrijf(os.path.join(map_, "REKEN.ODS"), [("content.xml", blad)])
    zip_schrijf(os.path.join(map_, "sjabloon.ots"), [("content.xml", blad)])
    dia = (kop + '<office:presentation>' + "".join(
        f'<draw:page draw:name="p{i}"><draw:frame><draw:text-box><text:p>Dia tekst {i}</text:p></draw:text-box></draw:frame></draw:page>'
        for i in (1, 2, 3)) + '</office:presentation>' + staart)
    zip_schrijf(os.path.join(map_, "praat.odp"), [("content.xml", dia)])
    zip_schrijf(os.path.join(map_, "kapot.odt"), [("content.xml", kop + "<text:p>a</text:h>" + staart)])


def epub(map_):
    container = ('<?xml version="1.0"?><container xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
                 '<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>')
    opf = ('<package xmlns="http://www.idpf.org/2007/opf" xmlns:dc="http://purl.org/dc/elements/1.1/"><metadata>'
           '<dc:title></dc:title><dc:title>Het Boek</dc:title><dc:title>Tweede</dc:title></metadata><manifest>'
           '<item id="h1" href="tekst/hoofd%20stuk.xhtml#begin" media-type="application/xhtml+xml"/>'
           '<item id="h2" href="../boven.xhtml" media-type="application/xhtml+xml"/>'
           '<item id="weg" href="ontbreekt.xhtml"/></manifest>'
           '<spine><itemref idref="h1"/><itemref idref="onbekend"/><itemref idref="weg"/><itemref idref="h2"/></spine></package>')
    h1 = '<html><head><title>x</title></head><body><h1>Een</h1><p>Eerste&nbsp;hoofdstuk.</p></body></html>'
    h2 = '<html><body><h2>Twee</h2><p>Boven in het archief.</p></body></html>'
    zip_schrijf(os.path.join(map_, "boek.epub"), [
        ("mimetype", "application/epub+zip"), ("META-INF/container.xml", container),
        ("OEBPS/content.opf", opf), ("OEBPS/tekst/hoofd stuk.xhtml", h1), ("boven.xhtml", h2)])
    zip_schrijf(os.path.join(map_, "beveiligd.epub"), [
        ("mimetype", "application/epub+zip"), ("META-INF/container.xml", container),
        ("META-INF/encryption.xml", "<encryption><EncryptedData/></encryption>"),
        ("OEBPS/content.opf", opf), ("OEBPS/tekst/hoofd stuk.xhtml", h1)])
    # Only the embedded font is obfuscated (the IDPF method: its first 1040
    # bytes XORed with the SHA-1 of the book's identifier); a chapter's
    # address holds an escaped letter.
    ident = "urn:uuid:12345678-9abc-def0-1234-56789abcdef0"
    sleutel = hashlib.sha1(ident.encode("utf-8")).digest()
    font = bytes((i * 7 + 3) % 256 for i in range(1500))
    verhuld = bytes(b ^ sleutel[i % 20] if i < 1040 else b for i, b in enumerate(font))
    opf_v = ('<package xmlns="http://www.idpf.org/2007/opf" unique-identifier="id" version="3.0">'
             '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">' + ident +
             '</dc:identifier><dc:title>Verhuld</dc:title></metadata><manifest>'
             '<item id="h1" href="tekst/caf%C3%A9.xhtml" media-type="application/xhtml+xml"/>'
             '<item id="f" href="font.otf" media-type="font/otf"/></manifest>'
             '<spine><itemref idref="h1"/></spine></package>')
    versleuteling = ('<?xml version="1.0"?><encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container" '
                     'xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData>'
                     '<enc:EncryptionMethod Algorithm="http://www.idpf.org/2008/embedding"/>'
                     '<enc:CipherData><enc:CipherReference URI="OEBPS/font.otf"/></enc:CipherData>'
                     '</enc:EncryptedData></encryption>')
    zip_schrijf(os.path.join(map_, "verhuld.epub"), [
        ("mimetype", "application/epub+zip"), ("META-INF/container.xml", container),
        ("META-INF/encryption.xml", versleuteling), ("OEBPS/content.opf", opf_v),
        ("OEBPS/tekst/caf\u00e9.xhtml", "<html><body><h1>Koffie</h1><p>In het caf\u00e9.</p></body></html>"),
        ("OEBPS/font.otf", verhuld)])
    zip_schrijf(os.path.join(map_, "leeg.epub"), [
        ("META-INF/container.xml", container),
        ("OEBPS/content.opf", opf.replace("<dc:title>Het Boek</dc:title>", "<dc:title>UNTITLED</dc:title>"))])


# Compound files: header, FAT, directory; every stream at least 4096 bytes
# so that none lives in the mini stream.
def cfb(stromen):
    sector = 512
    namen = list(stromen)
    # Streams below the cut-off of 4096 bytes would belong in the mini stream.
    stromen = {n: d.ljust(4096, b"\0") for n, d in stromen.items()}
    data = [stromen[n] + b"\0" * (-len(stromen[n]) % sector) for n in namen]
    ketens, volgende = [], 0
    for d in data:
        n = len(d) // sector
        ketens.append(list(range(volgende, volgende + n)))
        volgende += n
    dir_sector = volgende
    # Enough FAT sectors for every sector, themselves included; the header
    # holds up to 109 of them (about 7 MB of file).
    fat_aantal = 1
    while fat_aantal * 128 < dir_sector + 1 + fat_aantal:
        fat_aantal += 1
    assert fat_aantal <= 109
    fat_sectoren = list(range(dir_sector + 1, dir_sector + 1 + fat_aantal))
    fat = [0xFFFFFFFF] * (128 * fat_aantal)
    for k in ketens:
        for i, s_ in enumerate(k):
            fat[s_] = k[i + 1] if i + 1 < len(k) else 0xFFFFFFFE
    fat[dir_sector] = 0xFFFFFFFE
    for f in fat_sectoren:
        fat[f] = 0xFFFFFFFD

    def ingang(naam, soort, links, rechts, kind, begin, grootte):
        u = naam.encode("utf-16-le") + b"\0\0"
        return (u.ljust(64, b"\0") + struct.pack("<HBB", len(u), soort, 1)
                + struct.pack("<III", links, rechts, kind) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
                + struct.pack("<IQ", begin, grootte))

    geen = 0xFFFFFFFF
    # Root's child is the first stream; the others hang to its right (a
    # degenerate but valid red-black tree, all black).
    d = ingang("Root Entry", 5, geen, geen, 1 if namen else geen, 0xFFFFFFFE, 0)
    for i, n in enumerate(namen):
        rechts = i + 2 if i + 1 < len(namen) else geen
        d += ingang(n, 2, geen, rechts, geen, ketens[i][0], len(stromen[n]))
    d = d.ljust(sector, b"\0")
    assert len(d) == sector
    kop = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
           + b"\0" * 6 + struct.pack("<IIIIIIIII", 0, fat_aantal, dir_sector, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0))
    kop += b"".join(struct.pack("<I", f) for f in fat_sectoren) + struct.pack("<I", 0xFFFFFFFF) * (109 - fat_aantal)
    assert len(kop) == 512
    return kop + b"".join(data) + d + struct.pack(f"<{len(fat)}I", *fat)


def cfb_word97(stukken, versleuteld=False, tabel1=False):
    """stukken: list of (bytes, True) for 8-bit pieces or (text, False) for
    UTF-16 pieces. Returns the .doc bytes."""
    tekstbegin = 0x600
    wd = bytearray(tekstbegin)
    posities, descriptors, cp = [0], [], 0
    for tekst, acht in stukken:
        fc = len(wd)
        if acht:
            wd += tekst
            descriptors.append((fc * 2) | 0x40000000)
            cp += len(tekst)
        else:
            eenheden = tekst.encode("utf-16-le")
            wd += eenheden
            descriptors.append(fc)
            cp += len(eenheden) // 2
        posities.append(cp)
    vlaggen = (0x0100 if versleuteld else 0) | (0x0200 if tabel1 else 0)
    struct.pack_into("<HH", wd, 0, 0xA5EC, 0x00C1)  # wIdent, nFib
    struct.pack_into("<H", wd, 0x0A, vlaggen)
    # fcMin, fcMac and ccpText, which other readers (catdoc) use.
    struct.pack_into("<II", wd, 0x18, tekstbegin, len(wd))
    struct.pack_into("<I", wd, 0x4C, cp)
    lijst = b"".join(struct.pack("<I", p) for p in posities)
    lijst += b"".join(struct.pack("<HIH", 0, fc, 0) for fc in descriptors)
    clx = b"\x01" + struct.pack("<H", 3) + b"abc" + b"\x02" + struct.pack("<I", len(lijst)) + lijst
    tabel = bytearray(0x80) + clx
    struct.pack_into("<II", wd, 0x01A2, 0x80, len(clx))
    return cfb({"WordDocument": bytes(wd), "1Table" if tabel1 else "0Table": bytes(tabel)})


word97 = cfb_word97


def doc(map_):
    stukken = [
        (b"Eerste alinea.\r\r", True),
        (b"Zo\x92n \x93citaat\x94 \x9c.\r", True),
        ("Link: \x13 HYPERLINK \"x\" \x14Klik hier\x15 en pagina \x13PAGE\x147\x15.\r", False),
        ("Naam\x07Adres\x07\x07Jan\x07 \x07Dorp\x07\x07Regel\x0bbreuk\r\u20ac \u00e9\U0001F600 slot", False),
    ]
    open(os.path.join(map_, "oud.doc"), "wb").write(word97(stukken))
    open(os.path.join(map_, "tabel1.doc"), "wb").write(word97([(b"Uit 1Table.\r", True)], tabel1=True))
    open(os.path.join(map_, "versleuteld.doc"), "wb").write(word97([(b"geheim\r", True)], versleuteld=True))


def overige(map_):
    open(os.path.join(map_, "brief.rtf"), "wb").write(
        b"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 \\snext0 heading 1;}"
        b"{\\s2 Kop 2;}}{\\info{\\title Geheim}}{\\*\\generator Onzin;}\n"
        b"{\\s1 Inleiding\\par}\\pard Hallo \\'e9\\'80\\'8a\\par\r\n"
        b"\\s2 Tweede kop\\par\\pard\\uc1\\u8364? euro\\par\n"
        b"A\\cell B\\cell \\row\\ldblquote x\\rdblquote\\line y\\tab z\\~\\{\\}\\par\n"
        b"laatste}")
    # A smiling face as two halves, a picture's binary data with braces and
    # backslashes in it, and a NUL.
    open(os.path.join(map_, "lach.rtf"), "wb").write(
        b"{\\rtf1\\ansi\\uc1 Hallo \\u-10179?\\u-8704? daar\\par\r\n"
        b"{\\pict\\pngblip\\bin10 \x89P}{\\x\\'\x00\xff}na\\uc0\\u0 plaatje\\par}")
    open(os.path.join(map_, "pagina.html"), "wb").write(
        "<!DOCTYPE html><html><head><title>T</title><style>p{}</style></head><body>"
        "<h1>Kop &amp; meer</h1><p>Hallo&nbsp;wereld</p><!-- weg -->"
        "<table><tr><th>Naam</th><td></td><td>Jan</td></tr></table>"
        "<script>alert('x')</script><p>caf\u00e9</p></body></html>".encode("utf-8"))
    tekst = "eerste  \r\n  tweede\r\n\r\nvierde \u20ac"
    open(os.path.join(map_, "utf16le.txt"), "wb").write(b"\xff\xfe" + tekst.encode("utf-16-le"))
    open(os.path.join(map_, "utf16be.txt"), "wb").write(b"\xfe\xff" + tekst.encode("utf-16-be"))
    open(os.path.join(map_, "utf8bom.txt"), "wb").write(b"\xef\xbb\xbf" + tekst.encode("utf-8"))
    open(os.path.join(map_, "utf16le_zonder_bom.txt"), "wb").write(tekst.encode("utf-16-le"))
    open(os.path.join(map_, "utf16be_zonder_bom.txt"), "wb").write(tekst.encode("utf-16-be"))
    open(os.path.join(map_, "met_nul.txt"), "wb").write(b"voor\x00na\nslot\n")
    open(os.path.join(map_, "cp1252.txt"), "wb").write(b"\x93hi\x94 caf\xe9 \x8a\n")
    open(os.path.join(map_, "notities.md"), "wb").write(b"# Geen kop\nregel\n")
    open(os.path.join(map_, "geen_zip.xlsx"), "wb").write(b"Dit is geen archief.")


def webarchieven(map_):
    """Web archives as a browser saves them, written by Python's email package:
    the page quoted-printable in UTF-8 with a picture beside it, and a page
    alone in base64 and Windows-1252."""
    from email import charset, generator, policy
    from email.mime.image import MIMEImage
    from email.mime.multipart import MIMEMultipart
    from email.mime.text import MIMEText

    def schrijf(naam, bericht):
        with open(os.path.join(map_, naam), "wb") as f:
            generator.BytesGenerator(f, policy=policy.compat32.clone(linesep="\r\n")).flatten(bericht)

    charset.add_charset("utf-8", charset.QP, charset.QP, "utf-8")
    charset.add_charset("windows-1252", charset.BASE64, charset.BASE64, "windows-1252")
    pagina = MIMEText("<html><body><h1>Prijzen</h1><p>Koffie kost \u20ac 2,50 in het caf\u00e9 "
                      "= goedkoop.</p><p>" + "Een lange regel die gebroken wordt. " * 4 + "</p>"
                      '<img src="logo.png" alt="logo"></body></html>', "html", "utf-8")
    pagina["Content-Location"] = "https://voorbeeld.nl/prijzen.html"
    beeld = MIMEImage(b"\x89PNG\r\n\x1a\n" + bytes(40), "png")
    beeld["Content-Location"] = "https://voorbeeld.nl/logo.png"
    archief = MIMEMultipart("related", boundary="----=_NextPart_000_0000_01DA0000.00000000",
                            type="text/html")
    archief["Subject"] = "Prijzen"
    archief["MIME-Version"] = "1.0"
    archief.attach(pagina)
    archief.attach(beeld)
    del archief["MIME-Version"]
    archief["MIME-Version"] = "1.0"
    schrijf("prijzen.mht", archief)

    los = MIMEText("<html><body><p>\u201cCaf\u00e9\u201d \u2013 \u20ac</p></body></html>", "html", "windows-1252")
    schrijf("los.mhtml", los)


def main():
    map_ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
    os.makedirs(map_, exist_ok=True)
    for maak in (docx, xlsx, pptx, opendocument, epub, doc, overige, webarchieven):
        maak(map_)


if __name__ == "__main__":
    main()
