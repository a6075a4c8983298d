#!/usr/bin/env python3
"""Writes codes/pdf417_tabel.cpp: the bar-and-space pattern of every PDF417
codeword value in each of the three clusters.

The patterns are learnt from symbols that zint draws: random bytes in byte
compaction give data codewords whose values we know, and the error
correction codewords (computed here over GF(929)) give the values above 899.
Every pattern must agree with every other sighting, and every cluster must
end up with all 929 values, or the script stops.

    python3 codes/maak_pdf417_tabel.py > codes/pdf417_tabel.cpp
"""
import random
import subprocess
import sys
import tempfile

P = 929


def correctie(data, niveau):
    k = 2 ** (niveau + 1)
    # generator: product of (x - 3^i), i = 1..k
    g = [1]
    a = 1
    for _ in range(k):
        a = a * 3 % P
        n = [0] * (len(g) + 1)
        for i, c in enumerate(g):
            n[i] = (n[i] + c) % P
            n[i + 1] = (n[i + 1] - c * a) % P
        g = n
    rest = list(data) + [0] * k
    for i in range(len(data)):
        f = rest[i]
        if f:
            for j in range(1, k + 1):
                rest[i + j] = (rest[i + j] - f * g[j]) % P
    return [(-c) % P for c in rest[len(data):]]


def byte_woorden(b, lat):
    uit = [lat]
    i = 0
    while len(b) - i >= 6:
        v = 0
        for x in b[i:i + 6]:
            v = v * 256 + x
        d = []
        for _ in range(5):
            d.append(v % 900)
            v //= 900
        uit += d[::-1]
        i += 6
    uit += list(b[i:])
    return uit


def symbool(data, kolommen, niveau):
    with tempfile.NamedTemporaryFile(suffix=".bin") as f:
        f.write(bytes(data))
        f.flush()
        r = subprocess.run(["zint", "-b", "PDF417", "--binary", f"--cols={kolommen}", f"--secure={niveau}", "--dump",
                            "-i", f.name], capture_output=True, text=True, check=True)
    rijen = []
    for regel in r.stdout.split("\n"):
        if not regel.strip():
            continue
        bits = "".join(f"{int(h, 16):08b}" for h in regel.split())
        rijen.append(bits[:17 * (kolommen + 3) + 18])
    return rijen


def main():
    rnd = random.Random(417)
    tabel = [dict() for _ in range(3)]  # cluster -> value -> pattern
    terug = [dict() for _ in range(3)]
    pogingen = 0
    while any(len(t) < P for t in tabel):
        pogingen += 1
        if pogingen > 4000:
            sys.exit("table incomplete: " + str([len(t) for t in tabel]))
        kolommen = rnd.randint(2, 12)
        niveau = rnd.randint(3, 6)
        lengte = 6 * rnd.randint(1, 12)
        data = [rnd.randint(128, 255) for _ in range(lengte)]
        rijen = symbool(data, kolommen, niveau)
        n_ec = 2 ** (niveau + 1)
        woorden = None
        for lat in (924, 901):
            w = byte_woorden(data, lat)
            totaal = len(w) + 1 + n_ec
            plaats = len(rijen) * kolommen
            if plaats < totaal:
                continue
            w = [plaats - n_ec] + w + [900] * (plaats - totaal)
            kandidaat = w + correctie(w, niveau)
            # accept the reading only when it agrees with what is known
            goed = True
            for r, rij in enumerate(rijen):
                c = r % 3
                for k in range(kolommen):
                    pat = rij[17 * (k + 2):17 * (k + 3)]
                    v = kandidaat[r * kolommen + k]
                    if tabel[c].get(v, pat) != pat or terug[c].get(pat, v) != v:
                        goed = False
            if goed and (woorden is None):
                woorden = kandidaat
                break
        if woorden is None:
            continue
        for r, rij in enumerate(rijen):
            c = r % 3
            for k in range(kolommen):
                pat = rij[17 * (k + 2):17 * (k + 3)]
                v = woorden[r * kolommen + k]
                tabel[c][v] = pat
                terug[c][pat] = v
    print("// Made by codes/maak_pdf417_tabel.py; do not edit.")
    print('#include "codes/pdf417_tabel.h"')
    print()
    print("const std::uint32_t pdf417_patronen[3][929] = {")
    for c in range(3):
        print("    {")
        waarden = [f"0x{int(tabel[c][v], 2):05x}" for v in range(P)]
        for i in range(0, P, 10):
            print("        " + ", ".join(waarden[i:i + 10]) + ",")
        print("    },")
    print("};")


if __name__ == "__main__":
    main()
