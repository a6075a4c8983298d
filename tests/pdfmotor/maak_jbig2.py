#!/usr/bin/env python3
"""Test-only JBIG2 encoder: makes the JBIG2 fixtures of the engine's tests.

Debian has no JBIG2 encoder, so this small one writes the streams the tests
decode: generic regions (arithmetic with each template and typical
prediction, and MMR), refinement regions, a symbol dictionary in the
globals with a text region (arithmetic, with and without refinement), a
Huffman symbol dictionary and text region, a pattern dictionary with a
halftone region, and a striped page of unknown height. Every stream is
checked with Debian's jbig2dec, whose answer (PBM) is committed beside it; a
stream jbig2dec does not decode to the bitmap we meant stops the script. Some
streams are also put in a one-page PDF, and each is a seed of the fuzz target.

    python3 tests/pdfmotor/maak_jbig2.py   (needs jbig2dec: apt-get install jbig2dec)

Never part of the program: the engine only decodes.
"""
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../scripts"))
from pdf_opbouw import pdf_bytes  # noqa: E402

HIER = os.path.dirname(os.path.abspath(__file__))
UIT = os.path.join(HIER, "fixtures", "jbig2")

# ---------------------------------------------------------------- MQ coder
QE = [
    (0x5601, 1, 1, 1), (0x3401, 2, 6, 0), (0x1801, 3, 9, 0), (0x0AC1, 4, 12, 0), (0x0521, 5, 29, 0),
    (0x0221, 38, 33, 0), (0x5601, 7, 6, 1), (0x5401, 8, 14, 0), (0x4801, 9, 14, 0), (0x3801, 10, 14, 0),
    (0x3001, 11, 17, 0), (0x2401, 12, 18, 0), (0x1C01, 13, 20, 0), (0x1601, 29, 21, 0), (0x5601, 15, 14, 1),
    (0x5401, 16, 14, 0), (0x5101, 17, 15, 0), (0x4801, 18, 16, 0), (0x3801, 19, 17, 0), (0x3401, 20, 18, 0),
    (0x3001, 21, 19, 0), (0x2801, 22, 19, 0), (0x2401, 23, 20, 0), (0x2201, 24, 21, 0), (0x1C01, 25, 22, 0),
    (0x1801, 26, 23, 0), (0x1601, 27, 24, 0), (0x1401, 28, 25, 0), (0x1201, 29, 26, 0), (0x1101, 30, 27, 0),
    (0x0AC1, 31, 28, 0), (0x09C1, 32, 29, 0), (0x08A1, 33, 30, 0), (0x0521, 34, 31, 0), (0x0441, 35, 32, 0),
    (0x02A1, 36, 33, 0), (0x0221, 37, 34, 0), (0x0141, 38, 35, 0), (0x0111, 39, 36, 0), (0x0085, 40, 37, 0),
    (0x0049, 41, 38, 0), (0x0025, 42, 39, 0), (0x0015, 43, 40, 0), (0x0009, 44, 41, 0), (0x0005, 45, 42, 0),
    (0x0001, 45, 43, 0), (0x5601, 46, 46, 0),
]


class Mq:
    def __init__(self):
        self.a, self.c, self.ct = 0x8000, 0, 12
        self.buf = [0]  # buf[0] stands before the first byte

    def _byte_out(self):
        if self.buf[-1] == 0xFF:
            self.buf.append((self.c >> 20) & 0xFF)
            self.c &= 0xFFFFF
            self.ct = 7
        elif self.c < 0x8000000:
            self.buf.append((self.c >> 19) & 0xFF)
            self.c &= 0x7FFFF
            self.ct = 8
        else:
            self.buf[-1] += 1
            if self.buf[-1] == 0xFF:
                self.c &= 0x7FFFFFF
                self.buf.append((self.c >> 20) & 0xFF)
                self.c &= 0xFFFFF
                self.ct = 7
            else:
                self.buf.append((self.c >> 19) & 0xFF)
                self.c &= 0x7FFFF
                self.ct = 8

    def _renorm(self):
        while True:
            self.a = (self.a << 1) & 0xFFFFFFFF
            self.c = (self.c << 1) & 0xFFFFFFFF
            self.ct -= 1
            if self.ct == 0:
                self._byte_out()
            if self.a & 0x8000:
                break

    def bit(self, cx, i, d):
        """Codes bit d in context i of the list cx (entries [index, mps])."""
        st = cx.get(i)
        if st is None:
            st = cx[i] = [0, 0]
        qe, nmps, nlps, wissel = QE[st[0]]
        if d == st[1]:
            self.a -= qe
            if (self.a & 0x8000) == 0:
                if self.a < qe:
                    self.a = qe
                else:
                    self.c += qe
                st[0] = nmps
                self._renorm()
            else:
                self.c += qe
        else:
            self.a -= qe
            if self.a < qe:
                self.c += qe
            else:
                self.a = qe
            if wissel:
                st[1] = 1 - st[1]
            st[0] = nlps
            self._renorm()

    def klaar(self):
        temp = self.c + self.a
        self.c |= 0xFFFF
        if self.c >= temp:
            self.c -= 0x8000
        self.c = (self.c << self.ct) & 0xFFFFFFFF
        self._byte_out()
        self.c = (self.c << self.ct) & 0xFFFFFFFF
        self._byte_out()
        uit = self.buf[1:]
        if uit and uit[-1] == 0xFF:
            uit.pop()
        return bytes(uit) + b"\xff\xac"


def int_code(mq, cx, v, oob=False):
    prev = [1]

    def bit(d):
        mq.bit(cx, prev[0], d)
        p = prev[0]
        prev[0] = ((p << 1) | d) if p < 256 else ((((p << 1) | d) & 511) | 256)

    if oob:
        for d in (1, 0, 0, 0):
            bit(d)
        return
    s = 1 if v < 0 else 0
    w = -v if v < 0 else v
    bit(s)
    for n, off, prefix in ((2, 0, [0]), (4, 4, [1, 0]), (6, 20, [1, 1, 0]), (8, 84, [1, 1, 1, 0]),
                           (12, 340, [1, 1, 1, 1, 0]), (32, 4436, [1, 1, 1, 1, 1])):
        if w - off < (1 << n):
            for d in prefix:
                bit(d)
            for k in range(n - 1, -1, -1):
                bit(((w - off) >> k) & 1)
            return
    raise ValueError(v)


def id_code(mq, cx, v, lengte):
    prev = 1
    for k in range(lengte - 1, -1, -1):
        d = (v >> k) & 1
        mq.bit(cx, prev, d)
        prev = (prev << 1) | d


# ------------------------------------------------------- generic regions
def px(bm, x, y):
    h = len(bm)
    if y < 0 or y >= h or x < 0 or x >= len(bm[0]):
        return 0
    return bm[y][x]


def context(g, x, y, t, at):
    p = lambda dx, dy: px(g, x + dx, y + dy)
    if t == 0:
        bits = [p(-1, 0), p(-2, 0), p(-3, 0), p(-4, 0), p(at[0], at[1]), p(2, -1), p(1, -1), p(0, -1), p(-1, -1),
                p(-2, -1), p(at[2], at[3]), p(at[4], at[5]), p(1, -2), p(0, -2), p(-1, -2), p(at[6], at[7])]
    elif t == 1:
        bits = [p(-1, 0), p(-2, 0), p(-3, 0), p(at[0], at[1]), p(2, -1), p(1, -1), p(0, -1), p(-1, -1), p(-2, -1),
                p(2, -2), p(1, -2), p(0, -2), p(-1, -2)]
    elif t == 2:
        bits = [p(-1, 0), p(-2, 0), p(at[0], at[1]), p(1, -1), p(0, -1), p(-1, -1), p(-2, -1), p(1, -2), p(0, -2),
                p(-1, -2)]
    else:
        bits = [p(-1, 0), p(-2, 0), p(-3, 0), p(-4, 0), p(at[0], at[1]), p(1, -1), p(0, -1), p(-1, -1), p(-2, -1),
                p(-3, -1)]
    c = 0
    for i, b in enumerate(bits):
        c |= b << i
    return c


STANDAARD_AT = {0: [3, -1, -3, -1, 2, -2, -2, -2], 1: [3, -1], 2: [2, -1], 3: [2, -1]}
TP_CONTEXT = [0x9B25, 0x0795, 0x00E5, 0x0195]


def generiek_code(mq, cx, g, t, at, tpgd=False):
    h = len(g)
    ltp = 0
    for y in range(h):
        if tpgd:
            gelijk = 1 if g[y] == (g[y - 1] if y > 0 else [0] * len(g[y])) else 0
            mq.bit(cx, TP_CONTEXT[t], gelijk ^ ltp)
            ltp = gelijk
            if ltp:
                continue
        for x in range(len(g[y])):
            mq.bit(cx, context(g, x, y, t, at), g[y][x])


def verfijn_context(g, ref, x, y, dx, dy, at):
    p = lambda a, b: px(g, x + a, y + b)
    r = lambda a, b: px(ref, x - dx + a, y - dy + b)
    bits = [p(-1, 0), p(1, -1), p(0, -1), p(at[0], at[1]), r(1, 1), r(0, 1), r(-1, 1), r(1, 0), r(0, 0), r(-1, 0),
            r(1, -1), r(0, -1), r(at[2], at[3])]
    c = 0
    for i, b in enumerate(bits):
        c |= b << i
    return c


def verfijn_code(mq, cx, g, ref, dx, dy, at):
    for y in range(len(g)):
        for x in range(len(g[0])):
            mq.bit(cx, verfijn_context(g, ref, x, y, dx, dy, at), g[y][x])


# ------------------------------------------------------------------- MMR
def fax_codes():
    """The fax run-length codes, read from the engine's decoder tables."""
    tekst = open(os.path.join(HIER, "..", "..", "pdfmotor", "ccitt.cpp")).read()
    delen = {}
    for naam in ("wit_eind", "zwart_eind", "uitgebreid"):
        m = re.search(naam + r"\[\] = \{(.*?)\};", tekst, re.S)
        delen[naam] = {int(l): b for b, l in re.findall(r'\{"([01]+)", (\d+)\}', m.group(1))}
    wit = {**delen["wit_eind"], **delen["uitgebreid"]}
    zwart = {**delen["zwart_eind"], **delen["uitgebreid"]}
    return wit, zwart


def loop_bits(codes, n):
    s = ""
    while n >= 2560:
        s += codes[2560]
        n -= 2560
    if n >= 64:
        s += codes[n // 64 * 64]
        n %= 64
    return s + codes[n]


def mmr_code(g):
    wit, zwart = fax_codes()
    b = len(g[0])

    def wissels(rij):
        w, vorige = [], 0
        for x, v in enumerate(rij):
            if v != vorige:
                w.append(x)
                vorige = v
        return w + [b, b]

    ref = [b, b]
    uit = ""
    for rij in g:
        cod = wissels(rij)
        a0, kleur = -1, 0
        while a0 < b:
            a1 = next(p for p in cod if p > a0) if a0 >= 0 else cod[0]
            i = 0
            while i < len(ref) and (ref[i] <= a0 or (i & 1) != kleur):
                i += 1
            b1 = ref[i] if i < len(ref) else b
            b2 = ref[i + 1] if i + 1 < len(ref) else b
            if b2 < a1:
                uit += "0001"
                a0 = b2
            elif abs(a1 - b1) <= 3:
                uit += {0: "1", 1: "011", 2: "000011", 3: "0000011", -1: "010", -2: "000010", -3: "0000010"}[a1 - b1]
                a0 = a1
                kleur ^= 1
            else:
                a2 = next(p for p in cod if p > a1)
                start = max(a0, 0)
                eerst, dan = (zwart, wit) if kleur else (wit, zwart)
                uit += "001" + loop_bits(eerst, a1 - start) + loop_bits(dan, a2 - a1)
                a0 = a2
        ref = cod
    uit += "000000000001000000000001"
    uit += "0" * (-len(uit) % 8)
    return bytes(int(uit[i:i + 8], 2) for i in range(0, len(uit), 8))


# --------------------------------------------------------------- Huffman
def huff_tabel(regels):
    """Canonical codes for lines (preflen, rangelen, rangelow, soort)."""
    tel = {}
    for r in regels:
        if r[0]:
            tel[r[0]] = tel.get(r[0], 0) + 1
    codes, eerste, lmax = {}, 0, max(tel)
    volgende = {}
    for l in range(1, lmax + 1):
        eerste = 0 if l == 1 else (eerste + tel.get(l - 1, 0)) << 1
        volgende[l] = eerste
    for i, r in enumerate(regels):
        if r[0]:
            codes[i] = format(volgende[r[0]], "0%db" % r[0])
            volgende[r[0]] += 1
    return codes


STANDAARD = {
    1: [(1, 4, 0, "g"), (2, 8, 16, "g"), (3, 16, 272, "g"), (3, 32, 65808, "h")],
    2: [(1, 0, 0, "g"), (2, 0, 1, "g"), (3, 0, 2, "g"), (4, 3, 3, "g"), (5, 6, 11, "g"), (6, 32, 75, "h"),
        (6, 0, 0, "o")],
    4: [(1, 0, 1, "g"), (2, 0, 2, "g"), (3, 0, 3, "g"), (4, 3, 4, "g"), (5, 6, 12, "g"), (5, 32, 76, "h")],
    6: [(5, 10, -2048, "g"), (4, 9, -1024, "g"), (4, 8, -512, "g"), (4, 7, -256, "g"), (5, 6, -128, "g"),
        (5, 5, -64, "g"), (4, 5, -32, "g"), (2, 7, 0, "g"), (3, 7, 128, "g"), (3, 8, 256, "g"), (4, 9, 512, "g"),
        (4, 10, 1024, "g"), (6, 32, -2049, "l"), (6, 32, 2048, "h")],
    8: [(8, 3, -15, "g"), (9, 1, -7, "g"), (8, 1, -5, "g"), (9, 0, -3, "g"), (7, 0, -2, "g"), (4, 0, -1, "g"),
        (2, 1, 0, "g"), (5, 0, 2, "g"), (6, 0, 3, "g"), (3, 4, 4, "g"), (6, 1, 20, "g"), (4, 4, 22, "g"),
        (4, 5, 38, "g"), (5, 6, 70, "g"), (5, 7, 134, "g"), (6, 7, 262, "g"), (7, 8, 390, "g"), (6, 10, 646, "g"),
        (9, 32, -16, "l"), (9, 32, 1670, "h"), (2, 0, 0, "o")],
    11: [(1, 0, 1, "g"), (2, 1, 2, "g"), (4, 0, 4, "g"), (4, 1, 5, "g"), (5, 1, 7, "g"), (5, 2, 9, "g"),
         (6, 2, 13, "g"), (7, 2, 17, "g"), (7, 3, 21, "g"), (7, 4, 29, "g"), (7, 5, 45, "g"), (7, 6, 77, "g"),
         (7, 32, 141, "h")],
}


def huff_code(nummer, v, oob=False):
    regels = STANDAARD[nummer]
    codes = huff_tabel(regels)
    for i, (pl, rl, laag, soort) in enumerate(regels):
        if oob:
            if soort == "o":
                return codes[i]
            continue
        if soort == "g" and laag <= v < laag + (1 << rl):
            return codes[i] + (format(v - laag, "0%db" % rl) if rl else "")
    for i, (pl, rl, laag, soort) in enumerate(regels):
        if soort == "h" and v >= laag:
            return codes[i] + format(v - laag, "032b")
        if soort == "l" and v <= laag:
            return codes[i] + format(laag - v, "032b")
    raise ValueError((nummer, v))


def bits_naar_bytes(s):
    s += "0" * (-len(s) % 8)
    return bytes(int(s[i:i + 8], 2) for i in range(0, len(s), 8))


# -------------------------------------------------------------- segments
def segment(nummer, soort, data, pagina=1, verwijzingen=(), lengte=None):
    kop = struct.pack(">IB", nummer, soort | (0x40 if pagina > 255 else 0))
    kop += bytes([len(verwijzingen) << 5])
    for v in verwijzingen:
        kop += bytes([v]) if nummer <= 256 else struct.pack(">H", v)
    kop += bytes([pagina]) if pagina <= 255 else struct.pack(">I", pagina)
    kop += struct.pack(">I", len(data) if lengte is None else lengte)
    return kop + data


def pagina_info(b, h, standaard=0, streep=0):
    return struct.pack(">IIIIBH", b, h, 0, 0, standaard << 2, streep)


def regio_info(b, h, x=0, y=0, op=0):
    return struct.pack(">IIIIB", b, h, x, y, op)


def generiek_segment(g, t=0, tpgd=False, at=None, mmr=False, x=0, y=0, op=0):
    at = at or STANDAARD_AT[t]
    data = regio_info(len(g[0]), len(g), x, y, op)
    if mmr:
        return data + bytes([1]) + mmr_code(g)
    data += bytes([(t << 1) | (8 if tpgd else 0)]) + bytes(v & 0xFF for v in at)
    mq = Mq()
    generiek_code(mq, {}, g, t, at, tpgd)
    return data + mq.klaar()


def verfijning_segment(ref, g, tpgr=False, op=4):
    """An immediate refinement region over the page at (0, 0): template 0, adaptive pixels (-1, -1)."""
    b, h = len(g[0]), len(g)
    data = regio_info(b, h, 0, 0, op) + bytes([2 if tpgr else 0]) + bytes([0xFF, 0xFF, 0xFF, 0xFF])
    mq, cx, ltp = Mq(), {}, 0

    def gelijkmatig(x, y):
        v = px(ref, x, y)
        return all(px(ref, x + i, y + j) == v for i in (-1, 0, 1) for j in (-1, 0, 1))

    for y in range(h):
        if tpgr:
            typisch = int(all(g[y][x] == px(ref, x, y) for x in range(b) if gelijkmatig(x, y)))
            mq.bit(cx, 0x100, typisch ^ ltp)
            ltp = typisch
        for x in range(b):
            if ltp and gelijkmatig(x, y):
                continue
            mq.bit(cx, verfijn_context(g, ref, x, y, 0, 0, [-1, -1, -1, -1]), g[y][x])
    return data + mq.klaar()


# ---------------------------------------------------------------- images
def leeg(b, h):
    return [[0] * b for _ in range(h)]


def tekst_beeld(b, h, zaad):
    """Lines of blocky letter shapes, as a scanned page of print looks."""
    rnd = random.Random(zaad)
    g = leeg(b, h)
    y = 6
    while y + 14 < h:
        x = 4
        while x + 10 < b:
            w = rnd.randint(4, 9)
            if rnd.random() < 0.15:
                x += w
                continue
            for yy in range(y + rnd.randint(0, 4), y + 12):
                for xx in range(x, x + w):
                    if rnd.random() < 0.75 or xx in (x, x + w - 1):
                        g[yy][xx] = 1
            x += w + rnd.randint(1, 3)
        y += 17
    return g


def glyfen(zaad, n):
    rnd = random.Random(zaad)
    uit = []
    for i in range(n):
        w, h = rnd.randint(3, 12), rnd.choice([8, 8, 10, 12])
        gl = [[1 if (rnd.random() < 0.55 or x in (0, w - 1) or y == h - 1) else 0 for x in range(w)] for y in range(h)]
        uit.append(gl)
    return uit


def plaatsingen(gl, b, h, zaad, n_regels=5):
    """Instances (s, t, id) of glyphs along lines of text, top-left corners."""
    rnd = random.Random(zaad)
    uit = []
    t = 4
    for _ in range(n_regels):
        s = 3
        while True:
            i = rnd.randrange(len(gl))
            if s + len(gl[i][0]) >= b:
                break
            uit.append((s, t, i))
            s += len(gl[i][0]) + rnd.randint(1, 4)
        t += 16
        if t + 14 >= h:
            break
    return uit


def teken(b, h, gl, inst):
    g = leeg(b, h)
    for s, t, i in inst:
        for yy, rij in enumerate(gl[i]):
            for xx, v in enumerate(rij):
                if v and 0 <= t + yy < h and 0 <= s + xx < b:
                    g[t + yy][s + xx] |= 1
    return g


# ---------------------------------------------- dictionaries and regions
def symbool_wb_arith(gl, t=0):
    """A symbol dictionary of the glyphs, grouped in height classes."""
    at = STANDAARD_AT[t]
    data = struct.pack(">H", t << 10) + bytes(v & 0xFF for v in at)
    data += struct.pack(">II", len(gl), len(gl))
    mq = Mq()
    iadh, iadw, iaex, gb = {}, {}, {}, {}
    volgorde = sorted(range(len(gl)), key=lambda i: (len(gl[i]), len(gl[i][0])))
    hoogte = 0
    i = 0
    while i < len(volgorde):
        h = len(gl[volgorde[i]])
        int_code(mq, iadh, h - hoogte)
        hoogte = h
        breedte = 0
        while i < len(volgorde) and len(gl[volgorde[i]]) == h:
            g = gl[volgorde[i]]
            int_code(mq, iadw, len(g[0]) - breedte)
            breedte = len(g[0])
            generiek_code(mq, gb, g, t, at)
            i += 1
        int_code(mq, iadw, 0, oob=True)
    int_code(mq, iaex, 0)
    int_code(mq, iaex, len(gl))
    return data + mq.klaar(), volgorde


def tekst_regio_arith(b, h, inst, volgorde, codelengte, verfijn=None, op=0):
    """A text region placing instances (s, t, symbol number in dictionary order).

    verfijn maps an instance number to (bitmap, rdx, rdy) for refined ones."""
    vl = 1 << 4  # TOPLEFT, one strip, OR
    if verfijn is not None:
        vl |= 2
    data = regio_info(b, h, 0, 0, op) + struct.pack(">H", vl)
    if verfijn is not None:
        data += bytes([0xFF, 0xFF, 0xFF, 0xFF])
    data += struct.pack(">I", len(inst))
    nummer_van = {g: n for n, g in enumerate(volgorde)}
    mq = Mq()
    cx = {k: {} for k in ("dt", "fs", "ds", "id", "ri", "rdw", "rdh", "rdx", "rdy", "gr")}
    stript = 0
    int_code(mq, cx["dt"], 0)
    firsts = 0
    regels = {}
    for k, (s, t, i) in enumerate(inst):
        regels.setdefault(t, []).append((s, i, k))
    for t in sorted(regels):
        int_code(mq, cx["dt"], t - stript)
        stript = t
        curs = None
        for s, i, k in sorted(regels[t]):
            if curs is None:
                int_code(mq, cx["fs"], s - firsts)
                firsts = s
            else:
                int_code(mq, cx["ds"], s - curs)
            id_code(mq, cx["id"], nummer_van[i], codelengte)
            w = glyf_breedte[i]
            if verfijn is not None:
                if k in verfijn:
                    bm, rdx, rdy = verfijn[k]
                    int_code(mq, cx["ri"], 1)
                    rdw, rdh = len(bm[0]) - w, len(bm) - glyf_hoogte[i]
                    for naam, v in (("rdw", rdw), ("rdh", rdh), ("rdx", rdx), ("rdy", rdy)):
                        int_code(mq, cx[naam], v)
                    verfijn_code(mq, cx["gr"], bm, glyf[i], (rdw >> 1) + rdx, (rdh >> 1) + rdy, [-1, -1, -1, -1])
                    w = len(bm[0])
                else:
                    int_code(mq, cx["ri"], 0)
            curs = s + w - 1
        int_code(mq, cx["ds"], 0, oob=True)
    return data + mq.klaar()


glyf, glyf_breedte, glyf_hoogte = [], {}, {}


def zet_glyfen(gl):
    glyf[:] = gl
    glyf_breedte.clear()
    glyf_hoogte.clear()
    for i, g in enumerate(gl):
        glyf_breedte[i] = len(g[0])
        glyf_hoogte[i] = len(g)


def symbool_wb_huffman(gl):
    """Huffman symbol dictionary: standard tables, uncompressed height-class bitmaps."""
    data = struct.pack(">H", 1) + struct.pack(">II", len(gl), len(gl))
    volgorde = sorted(range(len(gl)), key=lambda i: (len(gl[i]), len(gl[i][0])))
    s = ""
    hoogte = 0
    i = 0
    while i < len(volgorde):
        h = len(gl[volgorde[i]])
        s += huff_code(4, h - hoogte)
        hoogte = h
        breedte = 0
        klasse = []
        while i < len(volgorde) and len(gl[volgorde[i]]) == h:
            g = gl[volgorde[i]]
            s += huff_code(2, len(g[0]) - breedte)
            breedte = len(g[0])
            klasse.append(g)
            i += 1
        s += huff_code(2, 0, oob=True)
        s += huff_code(1, 0)  # BMSIZE 0: the collective bitmap uncompressed
        s += "0" * (-len(s) % 8)
        for y in range(h):
            rij = "".join("".join(str(v) for v in g[y]) for g in klasse)
            s += rij + "0" * (-len(rij) % 8)
    s += huff_code(1, 0) + huff_code(1, len(gl))
    return data + bits_naar_bytes(s), volgorde


def tekst_regio_huffman(b, h, inst, volgorde):
    vl = 1 | (1 << 4)
    data = regio_info(b, h) + struct.pack(">HH", vl, 0) + struct.pack(">I", len(inst))
    n = len(volgorde)
    codelengte = max(1, (n - 1).bit_length())
    # The symbol ID table: every symbol the same code length.
    looplengtes = [0] * 35
    looplengtes[codelengte] = 1
    s = "".join(format(v, "04b") for v in looplengtes)
    loopcodes = huff_tabel([(l, 0, i, "g") for i, l in enumerate(looplengtes)])
    s += loopcodes[codelengte] * n
    s += "0" * (-len(s) % 8)
    idcodes = huff_tabel([(codelengte, 0, i, "g") for i in range(n)])
    nummer_van = {g: k for k, g in enumerate(volgorde)}
    s += huff_code(11, 1)  # STRIPT -1: this table has no 0
    stript, firsts = -1, 0
    regels = {}
    for s_, t, i in inst:
        regels.setdefault(t, []).append((s_, i))
    for t in sorted(regels):
        s += huff_code(11, t - stript)
        stript = t
        curs = None
        for x, i in sorted(regels[t]):
            if curs is None:
                s += huff_code(6, x - firsts)
                firsts = x
            else:
                s += huff_code(8, x - curs)
            s += idcodes[nummer_van[i]]
            curs = x + glyf_breedte[i] - 1
        s += huff_code(8, 0, oob=True)
    return data + bits_naar_bytes(s)


def halftoon(b, h, cel=4, niveaus=8, zaad=5, mmr=False):
    """A pattern dictionary of dot sizes and a halftone region of a grey ramp with a blot.

    With mmr the patterns and each grey-scale bit plane are MMR coded, every
    plane ending with its end-of-block code on a byte boundary."""
    pats = []
    for n in range(niveaus):
        p = leeg(cel, cel)
        k = 0
        volg = [(y, x) for y in range(cel) for x in range(cel)]
        random.Random(n).shuffle(volg)
        for y, x in volg[: n * cel * cel // (niveaus - 1)]:
            p[y][x] = 1
        pats.append(p)
    coll = [sum((pats[n][y] for n in range(niveaus)), []) for y in range(cel)]
    at = [-cel, 0, -3, -1, 2, -2, -2, -2]
    pd = bytes([1 if mmr else 0, cel, cel]) + struct.pack(">I", niveaus - 1)
    if mmr:
        pd += mmr_code(coll)
    else:
        mq = Mq()
        generiek_code(mq, {}, coll, 0, at)
        pd += mq.klaar()
    gw, gh = b // cel, h // cel
    rnd = random.Random(zaad)
    grijs = [[min(niveaus - 1, (x * niveaus) // gw + (1 if (x - gw // 2) ** 2 + (y - gh // 2) ** 2 < 40 else 0))
              for x in range(gw)] for y in range(gh)]
    bpp = (niveaus - 1).bit_length()
    ht = regio_info(b, h) + bytes([1 if mmr else 0]) + struct.pack(">IIiiHH", gw, gh, 0, 0, cel * 256, 0)
    mq = Mq()
    cx = {}
    for j in range(bpp - 1, -1, -1):
        vlak = [[((v >> j) & 1) ^ (((v >> (j + 1)) & 1) if j < bpp - 1 else 0) for v in rij] for rij in grijs]
        if mmr:
            ht += mmr_code(vlak)
        else:
            generiek_code(mq, cx, vlak, 0, [3, -1, -3, -1, 2, -2, -2, -2])
    if not mmr:
        ht += mq.klaar()
    beeld = leeg(b, h)
    for m in range(gh):
        for n in range(gw):
            p = pats[grijs[m][n]]
            for y in range(cel):
                for x in range(cel):
                    if p[y][x]:
                        beeld[m * cel + y][n * cel + x] = 1
    del rnd
    return pd, ht, beeld


# ------------------------------------------------------------- writing out
def pbm(g):
    b, h = len(g[0]), len(g)
    uit = b"P4\n%d %d\n" % (b, h)
    for rij in g:
        s = "".join(str(v) for v in rij)
        uit += bits_naar_bytes(s)
    return uit


def lees_pbm(data):
    delen = data.split(b"\n", 2)
    b, h = map(int, delen[1].split())
    return b, h, delen[2]


def pdf(naam, b, h, pagina, globalen, decode=False, masker=False, a4=False):
    """A one-page PDF showing the stream as an image of the page's size, 72 dpi (or filling an A4 page)."""
    objecten = []
    parms = b""
    if globalen:
        objecten.append(b"<< /Length %d >>\nstream\n" % len(globalen) + globalen + b"\nendstream")
        parms = b" /DecodeParms << /JBIG2Globals 5 0 R >>"
    soort = b"/ImageMask true" if masker else b"/ColorSpace /DeviceGray /BitsPerComponent 1"
    if decode:
        soort += b" /Decode [1 0]" if not masker else b" /Decode [1 0]"
    beeld = (b"<< /Type /XObject /Subtype /Image /Width %d /Height %d %s /Filter /JBIG2Decode%s /Length %d >>\nstream\n"
             % (b, h, soort, parms, len(pagina)) + pagina + b"\nendstream")
    mb, mh = (595, 842) if a4 else (b, h)
    inhoud = b"q %d 0 0 %d 0 0 cm /Im Do Q" % (mb, mh)
    if masker:
        inhoud = b"0 0 0.6 rg " + inhoud
    objs = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << /XObject << /Im 4 0 R >> >> /Contents 6 0 R >>"
        % (mb, mh),
        beeld,
        objecten[0] if objecten else b"<< >>",
        b"<< /Length %d >>\nstream\n" % len(inhoud) + inhoud + b"\nendstream",
    ]
    uit = pdf_bytes(objs, kop=b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
    with open(os.path.join(UIT, naam + ".pdf"), "wb") as f:
        f.write(uit)


def schrijf(naam, stroom, bedoeld, globalen=b"", pdf_ook=True, zaad_ook=True, **pdf_opties):
    """Writes the stream, checks jbig2dec's bitmap against the meant one and keeps jbig2dec's."""
    pad = os.path.join(UIT, naam + ".jb2")
    with open(pad, "wb") as f:
        f.write(stroom)
    args = ["jbig2dec", "-q", "-t", "pbm", "-o", os.path.join(UIT, naam + ".pbm")]
    if globalen:
        gpad = os.path.join(UIT, naam + ".glob.jb2")
        with open(gpad, "wb") as f:
            f.write(globalen)
        args += [gpad, pad]
    else:
        args += ["-e", pad]
    subprocess.run(args, check=True)
    with open(os.path.join(UIT, naam + ".pbm"), "rb") as f:
        b, h, px = lees_pbm(f.read())
    if pbm(bedoeld) != b"P4\n%d %d\n" % (b, h) + px:
        sys.exit("jbig2dec decodes %s to another bitmap than was meant" % naam)
    if pdf_ook:
        pdf(naam, b, h, stroom, globalen, **pdf_opties)
    if not zaad_ook:
        print(naam, len(stroom), "bytes", b, "x", h)
        return
    # The fuzz target's seed: the globals' length in two bytes, the globals, the stream.
    zaden = os.path.join(HIER, "..", "..", "fuzz", "zaden", "jbig2")
    os.makedirs(zaden, exist_ok=True)
    with open(os.path.join(zaden, naam), "wb") as f:
        f.write(struct.pack(">H", len(globalen)) + globalen + stroom)
    print(naam, len(stroom), "bytes", b, "x", h)


def main():
    os.makedirs(UIT, exist_ok=True)
    b, h = 200, 96
    beeld = tekst_beeld(b, h, 1)
    for t in range(4):
        for tpgd in (False, True):
            naam = "generiek_t%d%s" % (t, "_tp" if tpgd else "")
            st = segment(0, 48, pagina_info(b, h)) + segment(1, 38, generiek_segment(beeld, t, tpgd)) + segment(2, 49, b"")
            schrijf(naam, st, beeld, pdf_ook=(t == 0 and not tpgd))
    # Non-standard adaptive pixels.
    st = segment(0, 48, pagina_info(b, h)) + segment(1, 38, generiek_segment(beeld, 0, True, at=[-2, -1, 2, -2, -3, -1, 1, -2]))
    schrijf("generiek_at", st, beeld, pdf_ook=False)
    # Adaptive pixels far from the current one: on its own row, right of it,
    # far left and several rows up; and one on its own row for template 1.
    st = segment(0, 48, pagina_info(b, h)) + segment(1, 38, generiek_segment(beeld, 0, at=[-70, 0, 10, -1, -50, -2, 4, -5]))
    schrijf("generiek_at_ver", st, beeld, pdf_ook=False)
    st = segment(0, 48, pagina_info(b, h)) + segment(1, 38, generiek_segment(beeld, 1, True, at=[-5, 0]))
    schrijf("generiek_t1_at", st, beeld, pdf_ook=False)
    # MMR, drawn with /Decode [1 0] in its PDF.
    st = segment(0, 48, pagina_info(b, h)) + segment(1, 38, generiek_segment(beeld, mmr=True)) + segment(2, 49, b"")
    schrijf("generiek_mmr", st, beeld, decode=True)
    # Two regions on a page of white default pixels: OR, then XOR.
    onder = tekst_beeld(120, 40, 2)
    samen = [rij[:] for rij in beeld]
    for y in range(40):
        for x in range(120):
            samen[30 + y][50 + x] ^= onder[y][x]
    st = (segment(0, 48, pagina_info(b, h)) + segment(1, 38, generiek_segment(beeld, 1)) +
          segment(2, 38, generiek_segment(onder, 2, x=50, y=30, op=2)) + segment(3, 49, b""))
    schrijf("combinatie", st, samen, pdf_ook=False)
    # A striped page of unknown height, ended by end-of-stripe segments.
    deel1, deel2 = beeld[:48], beeld[48:]
    st = (segment(0, 48, pagina_info(b, 0xFFFFFFFF, streep=0x8000 | 48)) +
          segment(1, 38, generiek_segment(deel1, 0)) + segment(2, 50, struct.pack(">I", 47)) +
          segment(3, 38, generiek_segment(deel2, 3, y=48)) + segment(4, 50, struct.pack(">I", 95)) +
          segment(5, 49, b""))
    schrijf("strepen", st, beeld, pdf_ook=False)
    # A refinement region over what a generic region drew, with and without typical prediction.
    basis = tekst_beeld(120, 48, 7)
    doel = [r[:] for r in basis]
    rnd = random.Random(3)
    for _ in range(60):
        doel[rnd.randrange(48)][rnd.randrange(120)] ^= 1
    for tpgr in (False, True):
        st = (segment(0, 48, pagina_info(120, 48)) + segment(1, 38, generiek_segment(basis, 0)) +
              segment(2, 42, verfijning_segment(basis, doel, tpgr)) + segment(3, 49, b""))
        schrijf("verfijning_tp" if tpgr else "verfijning", st, doel, pdf_ook=False)
    # Symbol dictionary in the globals and a text region (arithmetic), as image mask.
    gl = glyfen(3, 14)
    zet_glyfen(gl)
    b2, h2 = 240, 90
    inst = plaatsingen(gl, b2, h2, 4)
    wb, volgorde = symbool_wb_arith(gl)
    globalen = segment(0, 0, wb, pagina=0)
    codelengte = (len(gl) - 1).bit_length()
    st = (segment(1, 48, pagina_info(b2, h2)) + segment(2, 6, tekst_regio_arith(b2, h2, inst, volgorde, codelengte),
                                                       verwijzingen=[0]) + segment(3, 49, b""))
    schrijf("tekst_arith", st, teken(b2, h2, gl, inst), globalen=globalen, masker=True)
    # The same with some instances refined to another bitmap.
    verfijn = {}
    bedoeld_inst = []
    rnd = random.Random(9)
    for k, (s, t, i) in enumerate(inst):
        if k % 3 == 1:
            g = [rij[:] for rij in gl[i]]
            for _ in range(3):
                g[rnd.randrange(len(g))][rnd.randrange(len(g[0]))] ^= 1
            verfijn[k] = (g, 0, 0)
    bedoeld = leeg(b2, h2)
    for k, (s, t, i) in enumerate(inst):
        g = verfijn[k][0] if k in verfijn else gl[i]
        for yy, rij in enumerate(g):
            for xx, v in enumerate(rij):
                if v and 0 <= t + yy < h2 and 0 <= s + xx < b2:
                    bedoeld[t + yy][s + xx] |= 1
    st = (segment(1, 48, pagina_info(b2, h2)) +
          segment(2, 6, tekst_regio_arith(b2, h2, inst, volgorde, codelengte, verfijn=verfijn), verwijzingen=[0]) +
          segment(3, 49, b""))
    schrijf("tekst_verfijnd", st, bedoeld, globalen=globalen, pdf_ook=False)
    # Huffman symbol dictionary and text region, in one stream.
    wb, volgorde = symbool_wb_huffman(gl)
    st = (segment(0, 0, wb) + segment(1, 48, pagina_info(b2, h2)) +
          segment(2, 6, tekst_regio_huffman(b2, h2, inst, volgorde), verwijzingen=[0]) + segment(3, 49, b""))
    schrijf("tekst_huffman", st, teken(b2, h2, gl, inst))
    # Pattern dictionary and halftone region.
    pd, ht, bedoeld = halftoon(160, 80)
    st = (segment(0, 16, pd) + segment(1, 48, pagina_info(160, 80)) + segment(2, 22, ht, verwijzingen=[0]) +
          segment(3, 49, b""))
    schrijf("halftoon", st, bedoeld)
    # The same with the patterns and the grey-scale planes in MMR.
    pd, ht, bedoeld = halftoon(160, 80, mmr=True)
    st = (segment(0, 16, pd) + segment(1, 48, pagina_info(160, 80)) + segment(2, 22, ht, verwijzingen=[0]) +
          segment(3, 49, b""))
    schrijf("halftoon_mmr", st, bedoeld, pdf_ook=False)
    # A scanned letter as a copier stores it: the page of the recognition
    # fixture at 150 dpi, one generic region with typical prediction, on A4.
    brief = lees_brief()
    st = (segment(0, 48, pagina_info(len(brief[0]), len(brief))) + segment(1, 38, generiek_segment(brief, 0, True)) +
          segment(2, 49, b""))
    schrijf("brief", st, brief, zaad_ook=False, a4=True)


def lees_brief():
    """The recognition fixture's letter, black where it is darker than half grey."""
    png = os.path.join(HIER, "..", "documenten", "fixtures", "ocr", "brief.png")
    with tempfile.TemporaryDirectory() as werk:
        uit = os.path.join(werk, "brief.pbm")
        subprocess.run(["convert", png, "-threshold", "50%", uit], check=True)
        with open(uit, "rb") as f:
            data = f.read()
    m = re.match(rb"P4\s+(\d+)\s+(\d+)\s", data)
    b, h = int(m.group(1)), int(m.group(2))
    px = data[m.end():]
    rijbytes = (b + 7) // 8
    return [[(px[y * rijbytes + x // 8] >> (7 - x % 8)) & 1 for x in range(b)] for y in range(h)]


if __name__ == "__main__":
    main()
