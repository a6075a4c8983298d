#!/usr/bin/python3
"""Writes what Python's own libraries say about dates, bank account numbers
and the JSON of My post, for the tests of brieven/ to compare with.

    maak_vergelijking.py MAP

datums.txt        "jaar maand dag ordinaal" per combination, "-" for no date
ibans.txt         "soort<TAB>nummer<TAB>0|1<TAB>in groepen" per number
post_invoer.txt   per entry its six fields as hexadecimal UTF-8, in record order
post.json         json.dumps of those entries as My post writes them
herinneringen_invoer.txt  per reminder its four texts as hexadecimal UTF-8 and its id
herinneringen.json        json.dumps of those reminders as the reminder store writes them
"""
import datetime
import json
import os
import random
import sys

from stdnum import iban
from stdnum.iso7064 import mod_97_10

map_ = sys.argv[1]
os.makedirs(map_, exist_ok=True)

with open(os.path.join(map_, "datums.txt"), "w") as f:
    for jaar in range(1899, 2202):
        for maand in range(0, 14):
            for dag in range(0, 33):
                try:
                    o = datetime.date(jaar, maand, dag).toordinal()
                except ValueError:
                    o = "-"
                f.write(f"{jaar} {maand} {dag} {o}\n")

r = random.Random(13616)
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
CIJFERS = "0123456789"


def willekeurig(tekens, n):
    return "".join(r.choice(tekens) for _ in range(n))


def met_controle(land, bban, goed):
    cijfers = iban.calc_check_digits(land + "00" + bban)
    if not goed:
        cijfers = f"{(int(cijfers) + r.randint(1, 96)) % 97 + 2:02d}"[-2:]
    return land + cijfers + bban


regels = []
# Countries without a fixed length here: only the ISO 7064 checksum decides.
for _ in range(3000):
    land = r.choice(["SE", "NO", "PL", "DK", "FI", "PT", "IE", "XK", "QA", "ZZ"])
    bban = willekeurig(LETTERS + CIJFERS, r.randint(11, 30))
    nummer = met_controle(land, bban, r.random() < 0.5) if r.random() < 0.8 else land + willekeurig(CIJFERS, 2) + bban
    goed = mod_97_10.is_valid(nummer[4:] + nummer[:4])
    regels.append(("mod97", nummer, goed))
# NL, DE and GB with the layout of their national part.
for _ in range(3000):
    land = r.choice(["NL", "DE", "GB"])
    bban = {"NL": lambda: willekeurig(LETTERS, 4) + willekeurig(CIJFERS, 10),
            "DE": lambda: willekeurig(CIJFERS, 18),
            "GB": lambda: willekeurig(LETTERS, 4) + willekeurig(CIJFERS, 14)}[land]()
    if r.random() < 0.1:  # one character too many or too few
        bban = bban[:-1] if r.random() < 0.5 else bban + "7"
    nummer = met_controle(land, bban, r.random() < 0.6)
    regels.append(("iban", nummer, iban.is_valid(nummer)))
with open(os.path.join(map_, "ibans.txt"), "w") as f:
    for soort, nummer, goed in regels:
        f.write(f"{soort}\t{nummer}\t{int(bool(goed))}\t{iban.format(nummer)}\n")

VELDEN = ["datum", "naam", "afzender", "pad", "tekst", "soort"]
stukken = [
    {"datum": "2026-03-02 14:05", "naam": "brief \"aanslag\".pdf", "afzender": "Belastingdienst",
     "pad": "C:\\Users\\Anna\\brief.pdf", "tekst": "Regel een\r\nTab\there, U+0001 \x01, slash / en é\n",
     "soort": "belasting"},
    {"datum": "2026-03-01 09:00", "naam": "", "afzender": "", "pad": "",
     "tekst": "\b\f\x1f\x7f \u2028 \u00a0 \U0001F600 \\\"", "soort": ""},
    {"datum": "gisteren", "naam": "café", "afzender": "Gemeente Utrecht", "pad": "/tmp/a b/c.txt",
     "tekst": "Beste inwoner,\n\nDit is een proef.", "soort": "gemeente"},
]
with open(os.path.join(map_, "post_invoer.txt"), "w") as f:
    for s in stukken:
        f.write(" ".join(s[v].encode("utf-8").hex() or "-" for v in VELDEN) + "\n")
with open(os.path.join(map_, "post.json"), "wb") as f:
    f.write(json.dumps(stukken, sort_keys=True, separators=(",", ":"), ensure_ascii=False).encode("utf-8"))

HVELDEN = ["datum", "wat", "document", "gemeld"]
herinneringen = [
    {"datum": "2026-03-02", "wat": "Betaal \"water\" & <gas>\r\n\tC:\\x", "document": "brief.pdf", "gemeld": "",
     "id": 1},
    {"datum": "2026-03-02", "wat": "\b\f\x1f\x7f \u2028 \U0001F600 é", "document": "", "gemeld": "2026-03-01",
     "id": 18446744073709551615},
    {"datum": "2027-01-31", "wat": "", "document": "a'b.txt", "gemeld": "", "id": 7},
]
with open(os.path.join(map_, "herinneringen_invoer.txt"), "w") as f:
    for h in herinneringen:
        f.write(" ".join(h[v].encode("utf-8").hex() or "-" for v in HVELDEN) + f" {h['id']}\n")
with open(os.path.join(map_, "herinneringen.json"), "wb") as f:
    f.write(json.dumps(herinneringen, sort_keys=True, separators=(",", ":"), ensure_ascii=False).encode("utf-8"))
