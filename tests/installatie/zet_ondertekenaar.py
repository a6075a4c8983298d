#!/usr/bin/env python3
"""Gives a copy of a Windows program of ours the certificates whose signature
its update check accepts: the fingerprints after the marker
"QuorvelOndertekenaars:" in the block the program keeps for them
(kern/uitgave.cpp), as a release build would have them. The installer tests
give their throw-away certificate to the programs they install this way,
without building them again.

Usage: zet_ondertekenaar.py IN OUT FINGERPRINT[;FINGERPRINT...]
"""
import sys

MERK = b"QuorvelOndertekenaars:"
BLOK = 512  # ONDERTEKENAARS_BLOK in kern/uitgave.h


def main() -> int:
    invoer, uitvoer, lijst = sys.argv[1:4]
    data = bytearray(open(invoer, "rb").read())
    plek = data.find(MERK)
    if plek < 0 or data.find(MERK, plek + 1) >= 0:
        print("zet_ondertekenaar.py: not exactly one signer block in " + invoer, file=sys.stderr)
        return 1
    waarde = lijst.replace(":", "").lower().encode("ascii")
    ruimte = BLOK - len(MERK)
    if len(waarde) >= ruimte:
        print("zet_ondertekenaar.py: too many fingerprints for the block", file=sys.stderr)
        return 1
    begin = plek + len(MERK)
    data[begin:begin + ruimte] = waarde + b"\0" * (ruimte - len(waarde))
    open(uitvoer, "wb").write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
