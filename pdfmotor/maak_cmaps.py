#!/usr/bin/env python3
"""Writes the predefined CMaps of Chinese, Japanese and Korean PDFs and the
CID-to-Unicode tables of their character collections, from Debian's
poppler-data, as a C++ include: one byte array of separately deflated
pieces (one per CMap, one per table) and an index, so the program inflates
only the piece a document asks for.

Run by the build (pdfmotor/CMakeLists.txt):
    maak_cmaps.py OUTPUT [POPPLER_DATA]
"""
import os
import re
import sys
import zlib

BRON = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/poppler"

VERZAMELINGEN = ["GB1", "CNS1", "Japan1", "Korea1"]

# The CMaps a PDF may name without embedding them, per collection.
NAMEN = {
    "GB1": ["GB-EUC-H", "GB-EUC-V", "GBpc-EUC-H", "GBpc-EUC-V", "GBK-EUC-H", "GBK-EUC-V", "GBKp-EUC-H",
            "GBKp-EUC-V", "GBK2K-H", "GBK2K-V", "UniGB-UCS2-H", "UniGB-UCS2-V", "UniGB-UTF16-H", "UniGB-UTF16-V"],
    "CNS1": ["B5pc-H", "B5pc-V", "HKscs-B5-H", "HKscs-B5-V", "ETen-B5-H", "ETen-B5-V", "ETenms-B5-H",
             "ETenms-B5-V", "CNS-EUC-H", "CNS-EUC-V", "UniCNS-UCS2-H", "UniCNS-UCS2-V", "UniCNS-UTF16-H",
             "UniCNS-UTF16-V"],
    "Japan1": ["83pv-RKSJ-H", "90ms-RKSJ-H", "90ms-RKSJ-V", "90msp-RKSJ-H", "90msp-RKSJ-V", "90pv-RKSJ-H",
               "Add-RKSJ-H", "Add-RKSJ-V", "EUC-H", "EUC-V", "Ext-RKSJ-H", "Ext-RKSJ-V", "H", "V",
               "UniJIS-UCS2-H", "UniJIS-UCS2-V", "UniJIS-UCS2-HW-H", "UniJIS-UCS2-HW-V", "UniJIS-UTF16-H",
               "UniJIS-UTF16-V"],
    "Korea1": ["KSC-EUC-H", "KSC-EUC-V", "KSCms-UHC-H", "KSCms-UHC-V", "KSCms-UHC-HW-H", "KSCms-UHC-HW-V",
               "KSCpc-EUC-H", "UniKS-UCS2-H", "UniKS-UCS2-V", "UniKS-UTF16-H", "UniKS-UTF16-V"],
}

TOKEN = re.compile(rb"<[0-9A-Fa-f\s]*>|/[^\s/<>\[\]()]+|\([^)]*\)|\[|\]|[^\s/<>\[\]()]+")


def hexwaarde(t):
    h = re.sub(rb"\s", b"", t[1:-1])
    return int(h, 16), len(h) // 2


def lees(pad):
    """codespace ranges, cid ranges (bytes, lo, hi, cid), usecmap name, vertical."""
    tekst = re.sub(rb"%[^\n]*", b"", open(pad, "rb").read())
    ruimte, cids, gebruikt, verticaal = [], [], None, False
    stapel, modus = [], None
    for t in TOKEN.findall(tekst):
        if t in (b"begincodespacerange", b"begincidrange", b"begincidchar"):
            modus, stapel = t, []
        elif t == b"endcodespacerange":
            for i in range(0, len(stapel) - 1, 2):
                lo, n = hexwaarde(stapel[i])
                hi, _ = hexwaarde(stapel[i + 1])
                ruimte.append((n, lo, hi))
            modus = None
        elif t == b"endcidrange":
            for i in range(0, len(stapel) - 2, 3):
                lo, n = hexwaarde(stapel[i])
                hi, _ = hexwaarde(stapel[i + 1])
                cids.append((n, lo, hi, int(stapel[i + 2])))
            modus = None
        elif t == b"endcidchar":
            for i in range(0, len(stapel) - 1, 2):
                lo, n = hexwaarde(stapel[i])
                cids.append((n, lo, lo, int(stapel[i + 1])))
            modus = None
        elif t == b"usecmap" and stapel:
            gebruikt = stapel[-1][1:].decode()
        elif modus:
            stapel.append(t)
        else:
            stapel = stapel[-4:] + [t]
            if len(stapel) >= 3 and stapel[-3] == b"/WMode" and stapel[-2] == b"1":
                verticaal = True
    return ruimte, cids, gebruikt, verticaal


def varint(uit, v):
    while v >= 0x80:
        uit.append((v & 0x7F) | 0x80)
        v >>= 7
    uit.append(v)


def main():
    blob = bytearray()
    stukken = []  # (begin, length) of each piece in blob
    index = []
    te_doen = [(v, n) for v in VERZAMELINGEN for n in NAMEN[v]]
    gezien = set()
    while te_doen:
        v, naam = te_doen.pop(0)
        if naam in gezien:
            continue
        gezien.add(naam)
        ruimte, cids, gebruikt, verticaal = lees(os.path.join(BRON, "cMap", "Adobe-" + v, naam))
        if gebruikt and gebruikt not in gezien:
            te_doen.append((v, gebruikt))
        begin = len(blob)
        varint(blob, len(ruimte))
        for n, lo, hi in ruimte:
            blob.append(n)
            varint(blob, lo)
            varint(blob, hi - lo)
        varint(blob, len(cids))
        vorige = 0
        for n, lo, hi, cid in cids:
            blob.append(n)
            varint(blob, lo ^ vorige)
            varint(blob, hi - lo)
            varint(blob, cid)
            vorige = lo
        index.append((naam, VERZAMELINGEN.index(v), gebruikt or "", verticaal, begin, len(blob) - begin))
        stukken.append((begin, len(blob) - begin))
    # A CID's character: among poppler-data's value and the UCS-2 values that
    # the collection's Unicode maps (horizontal and vertical) send to it, the
    # first that is not a compatibility form (a radical, a full-width or
    # vertical form, the no-break space); poppler-data's value first, then
    # the lowest.
    unicode_index = []
    ucs2 = {"GB1": "UniGB-UCS2", "CNS1": "UniCNS-UCS2", "Japan1": "UniJIS-UCS2", "Korea1": "UniKS-UCS2"}
    def is_vorm(u):
        return (u == 0xA0 or 0x2E80 <= u <= 0x2FDF or 0xF900 <= u <= 0xFAFF or 0xFE10 <= u <= 0xFE1F
                or 0xFE30 <= u <= 0xFE4F or 0xFF00 <= u <= 0xFFEF)
    for i, v in enumerate(VERZAMELINGEN):
        waarden = [int(r.split()[0], 16) if r.strip() else 0
                   for r in open(os.path.join(BRON, "cidToUnicode", "Adobe-" + v), encoding="ascii")]
        # CIDs 1 to 95 are the proportional Latin letters of every collection,
        # and the single bytes 0x20 to 0x7E of its legacy encodings are ASCII.
        kandidaten = {cid: {0x1F + cid} for cid in range(1, 96)}
        for naam in NAMEN[v]:
            if "UCS2" in naam or "UTF16" in naam:
                continue
            for n, lo, hi, cid in lees(os.path.join(BRON, "cMap", "Adobe-" + v, naam))[1]:
                if n == 1:
                    for code in range(max(lo, 0x20), min(hi, 0x7E) + 1):
                        kandidaten.setdefault(cid + code - lo, set()).add(code)
        for richting in "HV":
            for n, lo, hi, cid in lees(os.path.join(BRON, "cMap", "Adobe-" + v, f"{ucs2[v]}-{richting}"))[1]:
                for code in range(lo, hi + 1):
                    kandidaten.setdefault(cid + code - lo, set()).add(code)
        for c, codes in kandidaten.items():
            if c >= len(waarden):
                continue
            eigen = waarden[c]
            volgorde = sorted(codes | ({eigen} if eigen else set()), key=lambda u: (is_vorm(u), u != eigen, u))
            waarden[c] = volgorde[0]
        begin = len(blob)
        for w in waarden:
            varint(blob, w)
        unicode_index.append((len(waarden), begin, len(blob) - begin))
        stukken.append((begin, len(blob) - begin))
    # Every piece deflated on its own; the index then names each piece's
    # place in the packed array and its unpacked length.
    gepakt = bytearray()
    plek = {}
    for begin, lengte in stukken:
        p = zlib.compress(bytes(blob[begin:begin + lengte]), 9)
        plek[begin] = (len(gepakt), len(p))
        gepakt += p
    index = [(naam, v, gebruikt, verticaal, *plek[begin], lengte)
             for naam, v, gebruikt, verticaal, begin, lengte in index]
    unicode_index = [(aantal, *plek[begin], lengte) for aantal, begin, lengte in unicode_index]
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("// Generated by pdfmotor/maak_cmaps.py from poppler-data. Do not edit.\n\n")
        f.write("constexpr unsigned char cmap_gegevens[] = {\n")
        for i in range(0, len(gepakt), 24):
            f.write("  " + ",".join(str(b) for b in gepakt[i:i + 24]) + ",\n")
        f.write("};\n\nconstexpr VoorgedefinieerdeCMap cmap_index[] = {\n")
        for naam, v, gebruikt, verticaal, begin, gepakt_lengte, lengte in sorted(index):
            f.write(f'  {{"{naam}", {v}, "{gebruikt}", {str(verticaal).lower()}, {{{begin}, {gepakt_lengte}, {lengte}}}}},\n')
        f.write("};\n\nconstexpr CidUnicodeTabel cid_unicode_index[] = {\n")
        for aantal, begin, gepakt_lengte, lengte in unicode_index:
            f.write(f"  {{{aantal}, {{{begin}, {gepakt_lengte}, {lengte}}}}},\n")
        f.write("};\n")


main()
