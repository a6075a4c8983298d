#!/usr/bin/env python3
"""Gives a copy of a Windows program another version: the file and product
version of its fixed version block, and the FileVersion and ProductVersion
texts when the new text has the length of the old one. The update tests make
version N+1 of the program this way without building it again.

Usage: zet_versie.py IN OUT OLD NEW   (versions as four numbers, a.b.c.d)
"""
import struct
import sys


def main() -> int:
    invoer, uitvoer, oud, nieuw = sys.argv[1:5]
    data = bytearray(open(invoer, "rb").read())
    delen = [int(d) for d in nieuw.split(".")]
    hoog = (delen[0] << 16) | delen[1]
    laag = (delen[2] << 16) | delen[3]
    # The block follows the key "VS_VERSION_INFO" of the resource; the same
    # four bytes may stand in the program's code as well.
    sleutel = data.find("VS_VERSION_INFO".encode("utf-16-le"))
    plek = data.find(struct.pack("<I", 0xFEEF04BD), sleutel) if sleutel >= 0 else -1
    if plek < 0 or plek - sleutel > 64:
        print("zet_versie.py: no version block in " + invoer, file=sys.stderr)
        return 1
    # dwSignature, dwStrucVersion, then file version (MS, LS) and product version (MS, LS).
    struct.pack_into("<IIII", data, plek + 8, hoog, laag, hoog, laag)
    if len(oud) == len(nieuw):
        data = data.replace(oud.encode("utf-16-le") + b"\0\0", nieuw.encode("utf-16-le") + b"\0\0")
    open(uitvoer, "wb").write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
