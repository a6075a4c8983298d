#!/usr/bin/env python3
"""Makes the code pictures of fixtures/ with zint, qrencode and ImageMagick,
and fixtures/codes.jsonl with what each holds: {"bestand", "formaat",
"tekst"} per code. Run again only to change the set; the pictures are
committed."""
import json
import os
import subprocess
import tempfile

HIER = os.path.dirname(os.path.abspath(__file__))
MAP = os.path.join(HIER, "fixtures")

TICKET = "NS 2026-12-15 Utrecht Centraal > Amsterdam Centraal 2e klas enkele reis 1x volw. 17,60 EUR #9X4K2M"
# Every Aztec mode: upper, lower, mixed, punctuation, digits and a byte.
MODI = "ABC def 123,45. @\\^_`|~\t{}[]<>?; x:y\r\nZ9 caf\u00e9"
# MaxiCode's five code sets with their shifts and latches, and nine digits.
MAXI_SETS = "Pakket 123456789 naar Utrecht; caf\u00e9 \u00c6r\u00f8 \u00b15 \u00bf? {x}\x01"
BETAAL = "BCD\n002\n1\nSCT\nRABONL2U\nGemeente Utrecht\nNL44RABO0123456789\nEUR12.50\n\n\nAanslag 2026"


def zint(naam, args):
    subprocess.run(["zint", "--quietzones", "-o", os.path.join(MAP, naam)] + args, check=True,
                   stdout=subprocess.DEVNULL)


def ontsnapt(tekst):
    return tekst.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def qrencode(naam, args, tekst):
    subprocess.run(["qrencode", "-s", "2", "-m", "4", "-o", os.path.join(MAP, naam)] + args + [tekst], check=True)


def main():
    os.makedirs(MAP, exist_ok=True)
    codes = []

    def code(bestand, formaat, tekst):
        codes.append({"bestand": bestand, "formaat": formaat, "tekst": tekst})

    for bestand, args, formaat, tekst in [
        ("ean13.png", ["-b", "EANX", "-d", "590123412345"], "EAN-13", "5901234123457"),
        ("ean8.png", ["-b", "EANX", "-d", "9638507"], "EAN-8", "96385074"),
        ("upca.png", ["-b", "UPCA", "-d", "03600029145"], "UPC-A", "036000291452"),
        ("upce.png", ["-b", "UPCE", "-d", "0123456"], "UPC-E", "01234565"),
        ("code128.png", ["-b", "CODE128", "-d", "Quorvel 128 ÄÖ"], "Code 128", "Quorvel 128 ÄÖ"),
        ("gs1_128.png", ["-b", "GS1_128", "-d", "[01]09501101530003[10]ABC123[17]251231"], "Code 128",
         "010950110153000310ABC123\x1d17251231"),
        ("code39.png", ["-b", "CODE39", "-d", "E+X+T"], "Code 39", "E+X+T"),
        ("itf.png", ["-b", "C25INTER", "-d", "12345670"], "ITF", "12345670"),
        ("codabar.png", ["-b", "CODABAR", "-d", "A40156B"], "Codabar", "A40156B"),
        ("codabar_tekens.png", ["-b", "CODABAR", "-d", "C-$:/.+0123456789D"], "Codabar", "C-$:/.+0123456789D"),
        ("code93.png", ["-b", "CODE93", "-d", "CODE 93-./+$%"], "Code 93", "CODE 93-./+$%"),
        ("code93_ascii.png", ["-b", "CODE93", "--esc", "-d", "Kaas & ei: 2,50!\\t@~"], "Code 93",
         "Kaas & ei: 2,50!\t@~"),
        # GS1 DataBar: omnidirectional, truncated (the same row lower), and
        # expanded with each way of packing its data.
        ("databar.png", ["-b", "DBAR_OMN", "-d", "2001234567890"], "GS1 DataBar", "0120012345678909"),
        ("databar_laag.png", ["-b", "DBAR_OMN", "--height=13", "-d", "0950110153000"], "GS1 DataBar",
         "0109501101530003"),
        ("databar_exp.png", ["-b", "DBAR_EXP", "-d", "[01]98898765432106[3202]012345[15]991231"],
         "GS1 DataBar Expanded", "0198898765432106320201234515991231"),
        ("databar_exp_tekst.png", ["-b", "DBAR_EXP", "-d", "[01]00012345678905[10]ABC-12/x%[21]12345"],
         "GS1 DataBar Expanded", "010001234567890510ABC-12/x%\x1d2112345"),
        ("databar_exp_alleen.png", ["-b", "DBAR_EXP", "-d", "[90]A1b2*C3[99]0123456789"],
         "GS1 DataBar Expanded", "90A1b2*C3\x1d990123456789"),
        ("databar_exp_3103.png", ["-b", "DBAR_EXP", "-d", "[01]90012345678908[3103]001750"],
         "GS1 DataBar Expanded", "01900123456789083103001750"),
        ("databar_exp_3922.png", ["-b", "DBAR_EXP", "-d", "[01]90012345678908[3922]795"],
         "GS1 DataBar Expanded", "01900123456789083922795"),
        ("databar_exp_3932.png", ["-b", "DBAR_EXP", "-d", "[01]90012345678908[3932]9781234"],
         "GS1 DataBar Expanded", "019001234567890839329781234"),
        # Stacked: the rows are read on lines of their own and joined.
        ("databar_gestapeld.png", ["-b", "DBAR_STK", "-d", "2001234567890"], "GS1 DataBar", "0120012345678909"),
        ("databar_gestapeld_omni.png", ["-b", "DBAR_OMNSTK", "-d", "0871039850040"], "GS1 DataBar",
         "0108710398500403"),
        ("databar_exp_gestapeld.png", ["-b", "DBAR_EXPSTK", "--cols=2", "-d", "[01]98898765432106[3202]012345[15]991231"],
         "GS1 DataBar Expanded", "0198898765432106320201234515991231"),
        ("databar_exp_gestapeld3.png", ["-b", "DBAR_EXPSTK", "--cols=1", "-d", "[01]00012345678905[10]ABC-12/x"],
         "GS1 DataBar Expanded", "010001234567890510ABC-12/x"),
        # Stacked in more rows: every second row runs the other way (but a
        # shorter last row after an odd number of pairs), and a row of two
        # pairs with the same finder (B1 B2) gives the same places read from
        # either end.
        ("databar_exp_gestapeld_lang.png",
         ["-b", "DBAR_EXPSTK", "--cols=2", "-d", "[01]21608822464296[3103]026778[15]241221[10]NZ"],
         "GS1 DataBar Expanded", "012160882246429631030267781524122110NZ"),
        ("databar_exp_gestapeld_b1b2.png",
         ["-b", "DBAR_EXPSTK", "--cols=2", "-d", "[01]67550857978700[15]680222[3922]22731[13]221226[21]UFX8A"],
         "GS1 DataBar Expanded", "016755085797870015680222392222731\x1d1322122621UFX8A"),
        ("databar_exp_gestapeld_smal.png",
         ["-b", "DBAR_EXPSTK", "--cols=1", "-d", "[01]42177436687597[10]CRWTB[15]820313[21]MBRPJDH2[3103]114315"],
         "GS1 DataBar Expanded", "014217743668759710CRWTB\x1d1582031321MBRPJDH2\x1d3103114315"),
        ("databar_exp_gestapeld_breed.png",
         ["-b", "DBAR_EXPSTK", "--cols=3", "-d", "[01]82105908821642[3922]75885[11]910914[17]360524[21]NGFKDHQJOTGG"],
         "GS1 DataBar Expanded", "0182105908821642392275885\x1d119109141736052421NGFKDHQJOTGG"),
        ("databar_exp_datum.png", ["-b", "DBAR_EXP", "-d", "[01]90012345678908[3102]001750[11]100312"],
         "GS1 DataBar Expanded", "0190012345678908310200175011100312"),
        # Limited: GTINs from 0 and 1, at two and three pixels a module.
        ("databar_beperkt.png", ["-b", "DBAR_LTD", "-d", "0123456789012"], "GS1 DataBar Limited", "0101234567890128"),
        ("databar_beperkt_19.png", ["-b", "DBAR_LTD", "-d", "1999999999999"], "GS1 DataBar Limited",
         "0119999999999991"),
        ("databar_beperkt_groot.png", ["-b", "DBAR_LTD", "--scale=1.5", "-d", "0000000000001"], "GS1 DataBar Limited",
         "0100000000000017"),
    ]:
        zint(bestand, args)
        code(bestand, formaat, tekst)

    # An expanded DataBar whose element string GS1 does not allow (a GTIN
    # of seven digits): it reads as nothing.
    zint("databar_exp_ongeldig.png", ["-b", "DBAR_EXP", "--gs1nocheck", "-d", "[01]1234567"])

    qrencode("qr_v1_l.png", ["-l", "L"], "01234567")
    code("qr_v1_l.png", "QR Code", "01234567")
    tekst = "HET ALFANUMERIEKE DEEL 12345 EN DAN " * 4
    qrencode("qr_v7_q.png", ["-l", "Q", "-v", "7"], tekst)
    code("qr_v7_q.png", "QR Code", tekst)
    tekst = "".join(chr(0x21 + (i * 7) % 90) for i in range(1200))
    qrencode("qr_v40_h.png", ["-l", "H", "-v", "40", "-8"], tekst)
    code("qr_v40_h.png", "QR Code", tekst)
    zint("qr_eci_utf8.png", ["-b", "QRCODE", "--eci=26", "-d", "Grüße €"])
    code("qr_eci_utf8.png", "QR Code", "Grüße €")
    zint("qr_kanji.png", ["-b", "QRCODE", "-d", "点茗"])
    code("qr_kanji.png", "QR Code", "点茗")
    with tempfile.NamedTemporaryFile("wb", delete=False) as f:
        f.write("café".encode("latin-1"))
    subprocess.run(["qrencode", "-s", "2", "-m", "4", "-8", "-r", f.name, "-o", os.path.join(MAP, "qr_latijn1.png")],
                   check=True)
    os.unlink(f.name)
    code("qr_latijn1.png", "QR Code", "café")
    zint("qr_gs1.png", ["-b", "QRCODE", "--gs1", "-d", "[01]09501101530003[10]AB1[17]251231"])
    code("qr_gs1.png", "QR Code", "010950110153000310AB1\x1d17251231")

    for bestand, args, tekst in [
        ("dm_ascii.png", ["--square"], "Hallo 12345678"),
        ("dm_c40.png", ["--square"], "ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        ("dm_text.png", ["--square"], "abcdefghijklmnopqrstuvwxyz"),
        ("dm_rechthoek.png", ["--vers=28"], "Rechthoekig 42"),
        ("dm_eci.png", ["--square", "--eci=26"], "Grüße €"),
        ("dm_latijn1.png", ["--square"], "Crème brûlée à 5"),
    ]:
        zint(bestand, ["-b", "DATAMATRIX"] + args + ["-d", tekst])
        code(bestand, "Data Matrix", tekst)
    zint("dm_x12.png", ["-b", "DATAMATRIX", "--square", "--esc", "-d", "ABC>DEF*GHI\\rJKL>MNO*PQR\\r"])
    code("dm_x12.png", "Data Matrix", "ABC>DEF*GHI\rJKL>MNO*PQR\r")
    zint("dm_gs1.png", ["-b", "DATAMATRIX", "--gs1", "-d", "[01]09501101530003[10]AB12[17]251231"])
    code("dm_gs1.png", "Data Matrix", "010950110153000310AB12\x1d17251231")
    tekst = "".join(chr(0x20 + (i * 11) % 95) for i in range(1500))
    zint("dm_144.png", ["-b", "DATAMATRIX", "--vers=24", "-d", tekst])
    code("dm_144.png", "Data Matrix", tekst)

    # PDF417: every compaction, an ECI, a compact symbol and a segment of a
    # structured message (whose macro block adds nothing to the text).
    for bestand, args, tekst in [
        ("pdf417_tekst.png", ["--secure=2"], "Instapkaart KL1234 AMS-JFK; stoel 12A, gate D7 (08:45) @ \"100%\"!"),
        ("pdf417_getallen.png", ["--secure=5", "--cols=4"], "3141592653589793238462643383279502884197169399375105"),
        ("pdf417_bytes.png", ["--eci=26"], "Grüße € 123"),
        ("pdf417_compact.png", ["-b", "PDF417COMP"], "Compact PDF417 code"),
        ("pdf417_deel.png", ["--structapp=2,3,417"], "Tweede deel van drie"),
    ]:
        zint(bestand, ["-b", "PDF417"] + args + ["-d", tekst])
        if bestand == "pdf417_deel.png":
            # Read alone, the segment says which parts of its message are missing.
            tekst += "\nEr ontbreken delen van deze code: 1, 3 (van 3)."
        code(bestand, "PDF417", tekst)

    # The three segments of one structured message on one label, out of
    # order: read as one message.
    with tempfile.TemporaryDirectory() as t:
        delen = ["Eerste deel, ", "tweede deel, ", "derde deel."]
        for i, deel in enumerate(delen):
            subprocess.run(["zint", "--quietzones", "-b", "PDF417", "--structapp=%d,3,8024" % (i + 1), "-d", deel, "-o",
                            os.path.join(t, "d%d.png" % i)], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "1200x300", "xc:white", os.path.join(t, "d2.png"), "-geometry", "+20+40",
                        "-composite", os.path.join(t, "d0.png"), "-geometry", "+420+40", "-composite",
                        os.path.join(t, "d1.png"), "-geometry", "+820+40", "-composite", "-colorspace", "Gray",
                        os.path.join(MAP, "pdf417_delen.png")], check=True)
    code("pdf417_delen.png", "PDF417", "".join(delen))
    # Two symbols stacked three modules apart (zint's two pixels a module),
    # and the two segments of one message laid out the same way: each
    # symbol read on its own, the message whole.
    with tempfile.TemporaryDirectory() as t:
        for bestand, symbolen in [
            ("pdf417_onder_elkaar.png", [["-d", "Bovenste code 12345"], ["-d", "Onderste code ABCDE"]]),
            ("pdf417_delen_onder_elkaar.png", [["--structapp=1,2,4711", "-d", "Het eerste deel van de brief, "],
                                               ["--structapp=2,2,4711", "-d", "en hier het tweede deel."]]),
        ]:
            plaatjes = []
            for i, args in enumerate(symbolen):
                plaatjes.append(os.path.join(t, "s%d.png" % i))
                subprocess.run(["zint", "-b", "PDF417", "--cols=3", "-o", plaatjes[-1]] + args, check=True,
                               stdout=subprocess.DEVNULL)
            subprocess.run(["convert", plaatjes[0], plaatjes[1], "-background", "white", "-splice", "0x6",
                            "-append", "-chop", "0x6", "+repage", "-bordercolor", "white", "-border", "20",
                            "-colorspace", "Gray", os.path.join(MAP, bestand)], check=True)
    code("pdf417_onder_elkaar.png", "PDF417", "Bovenste code 12345")
    code("pdf417_onder_elkaar.png", "PDF417", "Onderste code ABCDE")
    code("pdf417_delen_onder_elkaar.png", "PDF417", "Het eerste deel van de brief, en hier het tweede deel.")
    # Micro QR: every version and level, each mode, and a photographed one.
    for bestand, args, tekst in [
        ("mqr_m1.png", ["--vers=1"], "12345"),
        ("mqr_m2_l.png", ["--vers=2", "--secure=1"], "AB12CD"),
        ("mqr_m2_m.png", ["--vers=2", "--secure=2"], "QR-42"),
        ("mqr_m3_l.png", ["--vers=3", "--secure=1"], "Kaas!"),
        ("mqr_m3_m.png", ["--vers=3", "--secure=2"], "01234567890123"),
        ("mqr_m4_l.png", ["--vers=4", "--secure=1"], "MICRO QR 2026 OK"),
        ("mqr_m4_m.png", ["--vers=4", "--secure=2"], "q.nl/a1"),
        ("mqr_m4_q.png", ["--vers=4", "--secure=3"], "点茗"),
    ]:
        zint(bestand, ["-b", "MICROQR"] + args + ["-d", tekst])
        code(bestand, "Micro QR Code", tekst)
    with tempfile.TemporaryDirectory() as t:
        subprocess.run(["zint", "--quietzones", "-b", "MICROQR", "--scale=4", "-d", "A1-7734-B", "-o",
                        os.path.join(t, "m.png")], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "360x300", "xc:gray90", os.path.join(t, "m.png"), "-gravity", "center",
                        "-composite", "-background", "gray90", "-rotate", "-27", "-distort", "Perspective",
                        "0,0 10,6 400,0 380,20 0,340 0,330 400,340 400,340", "-blur", "0x1", "-seed", "29",
                        "-attenuate", "0.4", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "50",
                        os.path.join(MAP, "foto_mqr.jpg")], check=True)
    code("foto_mqr.jpg", "Micro QR Code", "A1-7734-B")
    # Aztec: compact, full-range and rune symbols, every mode, an ECI, GS1
    # data, a long binary shift and a part of a structured message.
    for bestand, args, tekst in [
        ("aztec_compact.png", ["-b", "AZTEC", "--vers=3", "-d", "Kaartje 12345"], "Kaartje 12345"),
        ("aztec_vol.png", ["-b", "AZTEC", "--vers=20", "-d", "Reis " * 150], "Reis " * 150),
        ("aztec_modi.png", ["-b", "AZTEC", "--esc", "-d", ontsnapt(MODI)], MODI),
        ("aztec_eci.png", ["-b", "AZTEC", "--eci=26", "-d", "Grüße € 2026"], "Grüße € 2026"),
        ("aztec_gs1.png", ["-b", "AZTEC", "--gs1", "-d", "[01]09501101530003[10]AB12[17]251231"],
         "010950110153000310AB12\x1d17251231"),
        ("aztec_bytes.png", ["-b", "AZTEC", "-d", "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ" * 2], "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ" * 2),
        ("aztec_deel.png", ["-b", "AZTEC", "--structapp=2,3,REIS", "-d", "Tweede deel van drie"], "Tweede deel van drie"),
        ("aztec_rune.png", ["-b", "AZRUNE", "-d", "200"], "200"),
    ]:
        zint(bestand, args + ["--scale=2"])
        code(bestand, "Aztec", tekst)

    # Rectangular Micro QR: the smallest and largest sizes and some between,
    # both levels, every mode (digits, letters, bytes, Kanji, UTF-8 through
    # an ECI, GS1 data, modes mixed), and a photographed one.
    for bestand, args, tekst in [
        ("rmqr_r7x43_m.png", ["--vers=1", "--secure=2"], "2026"),
        ("rmqr_r7x139_h.png", ["--vers=5", "--secure=4"], "RMQR R7X139 H-42"),
        ("rmqr_r11x27_h.png", ["--vers=11", "--secure=4"], "0314"),
        ("rmqr_r13x77_m.png", ["--vers=20", "--secure=2"], "Kaas & ei: 2,50 euro"),
        ("rmqr_r15x59_h.png", ["--vers=24", "--secure=4"], "点茗"),
        ("rmqr_r17x139_m.png", ["--vers=32", "--secure=2"],
         "Onderdeel 4711-0815; partij 2026-12-15; 31415926535897932384626433832795028841971693993751"),
        ("rmqr_r9x77_m.png", ["--vers=8", "--secure=2", "--eci=26"], "Grüße € 2026"),
        ("rmqr_gs1.png", ["--vers=27", "--secure=2", "--gs1"], "[01]09501101530003[10]AB12[17]251231"),
        ("rmqr_gemengd.png", ["--vers=22", "--secure=4"], "ABC-1234567890123 kaas"),
    ]:
        zint(bestand, ["-b", "RMQR"] + args + ["-d", tekst])
        if "--gs1" in args:
            tekst = "010950110153000310AB12\x1d17251231"
        code(bestand, "rMQR Code", tekst)
    with tempfile.TemporaryDirectory() as t:
        subprocess.run(["zint", "--quietzones", "-b", "RMQR", "--scale=3", "--vers=14", "-d", "LOT 7734-B / 2026",
                        "-o", os.path.join(t, "r.png")], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "560x260", "xc:gray90", os.path.join(t, "r.png"), "-gravity", "center",
                        "-composite", "-background", "gray90", "-rotate", "21", "-distort", "Perspective",
                        "0,0 12,8 560,0 540,16 0,260 0,250 560,260 560,260", "-blur", "0x1", "-seed", "31",
                        "-attenuate", "0.4", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "50",
                        os.path.join(MAP, "foto_rmqr.jpg")], check=True)
    code("foto_rmqr.jpg", "rMQR Code", "LOT 7734-B / 2026")
    # Clean symbols as a page renders them: made at one pixel a module and
    # resampled to three in the middle of a page (the edges blur a little,
    # the symbol lies off the pixel grid by a fraction). A large full-range
    # Aztec symbol and Micro QR codes whose far modules a map fitted to the
    # finder alone misses.
    with tempfile.TemporaryDirectory() as t:
        for bestand, args, formaat, tekst, pagina in [
            ("aztec_vol_geschaald.png", ["-b", "AZTEC", "--secure=2"], "Aztec", "0370796813576228285314139380024298445717"
             "157446273946384871375031302764721306612660904894368425427900655019160377184361193524040269428901001058"
             "84268653679294804054184752410718", (1024, 768)),
            ("mqr_m3_geschaald.png", ["-b", "MICROQR", "--secure=1"], "Micro QR Code", "7pcSAOog", (1024, 768)),
            ("mqr_m3_geschaald_klein.png", ["-b", "MICROQR", "--secure=1"], "Micro QR Code", "JUGz", (800, 600)),
            ("mqr_m4_geschaald.png", ["-b", "MICROQR", "--secure=3"], "Micro QR Code", "I", (800, 600)),
        ]:
            klein = os.path.join(t, "k.png")
            subprocess.run(["zint", "--quietzones", "--scale=0.5", "-o", klein] + args + ["-d", tekst], check=True,
                           stdout=subprocess.DEVNULL)
            w, h = (int(v) for v in subprocess.run(["identify", "-format", "%w %h", klein], check=True,
                                                   capture_output=True, text=True).stdout.split())
            paren = " ".join("%d,%d %.2f,%.2f" % (x, y, pagina[0] / 2 + 3 * (x - w / 2), pagina[1] / 2 + 3 * (y - h / 2))
                             for x, y in [(0, 0), (w, 0), (w, h), (0, h)])
            subprocess.run(["convert", "-size", "%dx%d" % pagina, "xc:white", "(", klein, "-alpha", "set",
                            "-virtual-pixel", "transparent", "-define", "distort:viewport=%dx%d+0+0" % pagina,
                            "-distort", "Perspective", paren, ")", "-composite", "-colorspace", "Gray",
                            os.path.join(MAP, bestand)], check=True)
            code(bestand, formaat, tekst)
    # MaxiCode: modes 2 and 3 with their structured carrier message (also in
    # the transport format, whose header stays in front), every code set and
    # nine digits in mode 4, modes 5 and 6, an ECI and a part of a structured
    # message.
    for bestand, args, tekst in [
        ("maxi_modus2.png", ["--mode=2", "--primary=152382802840001", "--esc", "-d",
                             "[)>\\R01\\G961Z00004951\\GUPSN\\G06X610\\G159\\G1234567\\G1/1\\G\\GY\\G634 ALPHA DR"
                             "\\GPITTSBURGH\\GPA\\R\\E"],
         "[)>\x1e01\x1d96152382802\x1d840\x1d001\x1d1Z00004951\x1dUPSN\x1d06X610\x1d159\x1d1234567\x1d1/1"
         "\x1d\x1dY\x1d634 ALPHA DR\x1dPITTSBURGH\x1dPA\x1e\x04"),
        ("maxi_modus2_kort.png", ["--mode=2", "--primary=12345528001", "-d", "Pakket 1 van 2"],
         "12345\x1d528\x1d001\x1dPakket 1 van 2"),
        ("maxi_modus3.png", ["--mode=3", "--primary=B1050056999", "-d", "HELLO WORLD"],
         "B1050 \x1d056\x1d999\x1dHELLO WORLD"),
        ("maxi_modus4.png", ["--mode=4", "-d", MAXI_SETS], MAXI_SETS),
        ("maxi_modus5.png", ["--mode=5", "-d", "Extra veilig: 2026-12-15"], "Extra veilig: 2026-12-15"),
        ("maxi_modus6.png", ["--mode=6", "-d", "LEZER INSTELLEN 42"], "LEZER INSTELLEN 42"),
        ("maxi_eci.png", ["--mode=4", "--eci=7", "-d", "Жук 7"], "Жук 7"),
        ("maxi_deel.png", ["--mode=4", "--structapp=2,3", "-d", "Tweede deel van drie"], "Tweede deel van drie"),
    ]:
        zint(bestand, ["-b", "MAXICODE"] + args)
        code(bestand, "MaxiCode", tekst)

    # A page with a payment code and a product code.
    with tempfile.TemporaryDirectory() as t:
        subprocess.run(["qrencode", "-l", "M", "-s", "4", "-m", "4", "-o", os.path.join(t, "q.png"), BETAAL],
                       check=True)
        subprocess.run(["zint", "--quietzones", "-b", "EANX", "-d", "871039850040", "-o", os.path.join(t, "e.png")],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "700x400", "xc:white", os.path.join(t, "q.png"), "-geometry", "+40+60",
                        "-composite", os.path.join(t, "e.png"), "-geometry", "+400+120", "-composite",
                        "-colorspace", "Gray", os.path.join(MAP, "betaal_en_ean.png")], check=True)
        # Photographed: turned, blurred, noisy, as JPEG.
        subprocess.run(["convert", "-size", "500x500", "xc:white", os.path.join(t, "q.png"), "-gravity", "center",
                        "-composite", "-seed", "21", "-background", "white", "-rotate", "33", "-blur", "0x1.2", "-attenuate",
                        "0.5", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "60",
                        os.path.join(MAP, "foto_qr.jpg")], check=True)
        subprocess.run(["convert", "-size", "600x400", "xc:gray90", os.path.join(t, "e.png"), "-gravity", "center",
                        "-composite", "-background", "gray90", "-rotate", "-8", "-blur", "0x1", "-colorspace",
                        "Gray", "-quality", "70", os.path.join(MAP, "foto_ean.jpg")], check=True)
        # An EAN-13 whose bars, read on the lines through its digits, also
        # hold an EAN-8 (13581787): only the EAN-13 is there.
        subprocess.run(["zint", "--quietzones", "-b", "EANX", "-d", "735817839705", "-o", os.path.join(t, "b.png")],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "800x500", "xc:gray85", "(", os.path.join(t, "b.png"), "-scale", "200%",
                        ")", "-gravity", "center", "-composite", "-background", "gray85", "-rotate", "-6", "-blur",
                        "0x0.8", "-seed", "19", "-attenuate", "0.4", "+noise", "Gaussian", "-colorspace", "Gray",
                        "-quality", "40", os.path.join(MAP, "foto_ean_binnen.jpg")], check=True)
        # A Limited symbol on a label, photographed: turned, blurred, noisy,
        # as JPEG.
        subprocess.run(["zint", "--quietzones", "-b", "DBAR_LTD", "--scale=1.5", "-d", "1501234567890", "-o",
                        os.path.join(t, "l.png")], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "500x300", "xc:gray88", os.path.join(t, "l.png"), "-gravity", "center",
                        "-composite", "-background", "gray88", "-rotate", "7", "-blur", "0x0.8", "-seed", "37",
                        "-attenuate", "0.5", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "50",
                        os.path.join(MAP, "foto_databar_beperkt.jpg")], check=True)
        # A boarding pass, photographed: tilted, blurred, noisy, as JPEG.
        subprocess.run(["zint", "--quietzones", "-b", "PDF417", "--scale=1", "-d", "M1JANSEN/PIETER EABC123 AMSJFKKL 0643 "
                        "123Y012A0042 100", "-o", os.path.join(t, "p.png")], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "700x400", "xc:gray92", os.path.join(t, "p.png"), "-gravity", "center",
                        "-composite", "-background", "gray92", "-rotate", "4", "-blur", "0x0.8", "-seed", "23",
                        "-attenuate", "0.4", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "50",
                        os.path.join(MAP, "foto_pdf417.jpg")], check=True)
        # A train ticket, photographed: skewed, turned, unevenly lit, blurred,
        # noisy, as JPEG.
        subprocess.run(["zint", "--quietzones", "-b", "AZTEC", "--scale=3", "-d", TICKET, "-o",
                        os.path.join(t, "a.png")], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "700x600", "xc:gray93", os.path.join(t, "a.png"), "-gravity", "center",
                        "-composite", "-virtual-pixel", "background", "-background", "gray93", "-distort",
                        "Perspective", "0,0 20,30 700,0 680,0 0,600 0,600 700,600 660,570", "-rotate", "-17",
                        "(", "+clone", "-sparse-color", "Barycentric", "0,0 gray100 %w,%h gray70", ")", "-compose",
                        "Multiply", "-composite", "-blur", "0x0.8", "-seed", "29", "-attenuate", "0.4", "+noise",
                        "Gaussian", "-colorspace", "Gray", "-quality", "50", os.path.join(MAP, "foto_aztec.jpg")],
                       check=True)
        # A stacked expanded DataBar on loose fruit, photographed the same way.
        subprocess.run(["zint", "--quietzones", "-b", "DBAR_EXPSTK", "--cols=2", "--scale=1.5", "-d",
                        "[01]90012345678908[3922]149[99]FRUIT", "-o", os.path.join(t, "s.png")], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "700x600", "xc:gray86", os.path.join(t, "s.png"), "-gravity", "center",
                        "-composite", "-background", "gray86", "-rotate", "4", "-blur", "0x0.9", "-seed", "31",
                        "-attenuate", "0.4", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "50",
                        os.path.join(MAP, "foto_databar_gestapeld.jpg")], check=True)
        # DataBar on a shop label, photographed: tilted, blurred, noisy, as JPEG.
        for naam, args in [("o.png", ["-b", "DBAR_OMN", "--scale=3", "-d", "0871039850040"]),
                           ("x.png", ["-b", "DBAR_EXP", "--scale=1.5", "-d", "[01]98712345678909[3103]000525[15]270131"])]:
            subprocess.run(["zint", "--quietzones", "-o", os.path.join(t, naam)] + args, check=True,
                           stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "900x600", "xc:gray88", os.path.join(t, "o.png"), "-geometry", "+60+80",
                        "-composite", os.path.join(t, "x.png"), "-geometry", "+60+330", "-composite", "-background",
                        "gray88", "-rotate", "-5", "-blur", "0x1", "-seed", "29", "-attenuate", "0.4", "+noise",
                        "Gaussian", "-colorspace", "Gray", "-quality", "50", os.path.join(MAP, "foto_databar.jpg")],
                       check=True)
        # Stacked DataBar turned well away from the rows and columns, whose
        # low rows no row or column crosses whole: a stacked symbol and a
        # stacked expanded one; and a truncated symbol, as low, turned ten
        # degrees. And a stacked symbol at two pixels a module turned eight
        # degrees, where its finders and wide bars cut each row's stretch
        # of bars in two. Blurred, noisy, as JPEG.
        for naam, args, hoek, seed in [
                ("foto_databar_gestapeld_8graden.jpg", ["-b", "DBAR_STK", "-d", "0950110153000"], "-8", "57"),
                ("foto_databar_laag_schuin.jpg", ["-b", "DBAR_OMN", "--height=13", "-d", "2913579246801"], "-10", "47"),
                ("foto_databar_gestapeld_schuin.jpg", ["-b", "DBAR_STK", "--scale=1.5", "-d", "4751812583507"], "33", "41"),
                ("foto_databar_exp_gestapeld_schuin.jpg", ["-b", "DBAR_EXPSTK", "--cols=2", "--scale=1.2", "-d",
                                                           "[01]90012345678908[3103]001750[15]270131"], "-38", "43")]:
            subprocess.run(["zint", "--quietzones", "-o", os.path.join(t, "g.png")] + args, check=True,
                           stdout=subprocess.DEVNULL)
            subprocess.run(["convert", "-size", "640x480", "xc:gray88", os.path.join(t, "g.png"), "-gravity", "center",
                            "-composite", "-background", "gray88", "-rotate", hoek, "-blur", "0x0.7", "-seed", seed,
                            "-attenuate", "0.4", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "60",
                            os.path.join(MAP, naam)], check=True)
        # A tall DataBar, which the rows read whole though it is turned ten
        # degrees, right above a low one turned with it, which they do not:
        # the bars of both make one stretch at an angle.
        for naam, args in [("hoog.png", ["-b", "DBAR_OMN", "--scale=1.5", "-d", "5012345678900"]),
                           ("laag.png", ["-b", "DBAR_OMN", "--height=13", "--scale=1.5", "-d", "4006381333931"])]:
            subprocess.run(["zint", "--quietzones", "-o", os.path.join(t, naam)] + args, check=True,
                           stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "640x480", "xc:gray88", os.path.join(t, "hoog.png"), "-geometry", "+150+70",
                        "-composite", os.path.join(t, "laag.png"), "-geometry", "+150+250", "-composite", "-background",
                        "gray88", "-rotate", "-10", "-blur", "0x0.7", "-seed", "53", "-attenuate", "0.4", "+noise",
                        "Gaussian", "-colorspace", "Gray", "-quality", "60",
                        os.path.join(MAP, "foto_databar_hoog_en_laag.jpg")], check=True)
        # A parcel label, photographed: seen at a slant, turned, unevenly
        # lit, blurred, noisy, as JPEG.
        subprocess.run(["zint", "--quietzones", "-b", "MAXICODE", "--mode=3", "--primary=3511AB528001", "-d",
                        "Pakket 12 van 40", "-o", os.path.join(t, "m.png")], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "600x560", "xc:gray93", os.path.join(t, "m.png"), "-gravity", "center",
                        "-composite", "-virtual-pixel", "background", "-background", "gray93", "-distort",
                        "Perspective", "0,0 30,20 600,0 570,0 0,560 0,560 600,560 600,520", "-rotate", "23",
                        "(", "+clone", "-sparse-color", "Barycentric", "0,0 gray100 %w,%h gray70", ")", "-compose",
                        "Multiply", "-composite", "-blur", "0x0.8", "-seed", "31", "-attenuate", "0.4", "+noise",
                        "Gaussian", "-colorspace", "Gray", "-quality", "50", os.path.join(MAP, "foto_maxi.jpg")],
                       check=True)
    code("foto_aztec.jpg", "Aztec", TICKET)
    code("foto_databar_gestapeld.jpg", "GS1 DataBar Expanded", "01900123456789083922149\x1d99FRUIT")
    code("foto_databar.jpg", "GS1 DataBar", "0108710398500403")
    code("foto_databar_beperkt.jpg", "GS1 DataBar Limited", "0115012345678907")
    code("foto_databar_gestapeld_schuin.jpg", "GS1 DataBar", "0147518125835076")
    code("foto_databar_gestapeld_8graden.jpg", "GS1 DataBar", "0109501101530003")
    code("foto_databar_laag_schuin.jpg", "GS1 DataBar", "0129135792468013")
    code("foto_databar_exp_gestapeld_schuin.jpg", "GS1 DataBar Expanded", "0190012345678908310300175015270131")
    # A picture of the DataBar benchmark (bench/codes_maak_bench.py, kept
    # as it came out): on lines across the lower edge of the tilted Limited
    # symbol its bars, read from the far end, passed for an omnidirectional
    # symbol.
    code("foto_databar_beperkt_rand.png", "GS1 DataBar Expanded", "019952428101798339226907")
    code("foto_databar_beperkt_rand.png", "GS1 DataBar Limited", "0114932343809107")
    code("foto_databar.jpg", "GS1 DataBar Expanded", "01987123456789093103000525" "15270131")
    code("foto_maxi.jpg", "MaxiCode", "3511AB\x1d528\x1d001\x1dPakket 12 van 40")
    # foto_databar_gestapeld_klein.jpg is not made here: it is picture
    # foto0046.jpg of the benchmark's DataBar set (bench/codes_maak_bench.py
    # MAP 160 --soort "GS1 DataBar"): a small stacked symbol at an angle whose
    # rows' bars lie in pieces that each give a rougher direction.
    code("foto_databar_gestapeld_klein.jpg", "GS1 DataBar", "0164770287700846")
    # foto_databar_exp_gestapeld_paar.jpg is not made here either: it is
    # picture foto0073.jpg of the benchmark's set of stacked expanded DataBar
    # (bench/codes_maak_bench.py MAP 120 --soort "DataBar gestapeld"), two
    # symbols at an angle, on whose rows a line at an angle once read an
    # omnidirectional symbol that is not there. (The test holds it.)
    # foto_maxi_rasterrijen.jpg is not made here: it is picture foto0026.jpg of
    # the benchmark's MaxiCode set (bench/codes_maak_bench.py MAP 60 --soort
    # MaxiCode), whose hexagons once gave a false GS1 DataBar Expanded read.
    code("foto_maxi_rasterrijen.jpg", "MaxiCode", "[)>\x1e01\x1d21948704046\x1d722\x1d104\x1d1Z52886320\x1dUPSN"
         "\x1dF2KJVV\x1d356\x1d8182237\x1d1/1\x1d\x1dY\x1dYZICNV\x1dUT\x1e\x04")
    # schuin_ean13_deel.png is not made here: it is a page with an EAN-13 drawn
    # as paths (4048311165175, modules of 1.74 pt, turned 33.8 degrees, as
    # bench/codes_maak_pdf_bench.py draws them), drawn in grey at 150 dpi and
    # kept as it came out. Rows leaving it through the ends of its bars once
    # read a UPC-E that is not there; it holds no code the rows can read
    # whole, so it is not listed (streepcodes_test.cpp holds it).
    # ean13_rechts_een_drie.png is not made here either: it is a part
    # (220 x 160 from 215,400) of picture foto0139.jpg of the benchmark's
    # EAN-13 set (bench/codes_maak_bench.py MAP 200 7 --soort EAN-13), whose
    # rows once read a UPC-E within the EAN-13 (streepcodes_test.cpp holds
    # it).
    code("foto_pdf417.jpg", "PDF417", "M1JANSEN/PIETER EABC123 AMSJFKKL 0643 123Y012A0042 100")
    code("foto_ean_binnen.jpg", "EAN-13", "7358178397051")
    code("betaal_en_ean.png", "QR Code", BETAAL)
    code("betaal_en_ean.png", "EAN-13", "8710398500403")
    code("foto_qr.jpg", "QR Code", BETAAL)
    code("foto_ean.jpg", "EAN-13", "8710398500403")

    zonder_bedrag = "BCD\n002\n1\nSCT\nRABONL2U\nGemeente Utrecht\nNL44RABO0123456789"
    qrencode("betaal_zonder_bedrag.png", ["-l", "M"], zonder_bedrag)
    code("betaal_zonder_bedrag.png", "QR Code", zonder_bedrag)

    with open(os.path.join(MAP, "codes.jsonl"), "w", encoding="utf-8") as f:
        for c in codes:
            f.write(json.dumps(c, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
