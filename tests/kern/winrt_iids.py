#!/usr/bin/env python3
"""Checks the parameterised interface IDs of a header of our own Windows
Runtime declarations: every IID constant whose comment gives a type
signature ("// pinterface(...)", possibly over several comment lines) must be
the ID the platform derives from that signature (a name-based UUID, version
5, in the Windows Runtime's namespace). Exits 1 on the first mismatch.

  winrt_iids.py HEADER
"""
import hashlib
import re
import sys
import uuid

NAAMRUIMTE = uuid.UUID("11f47ad5-7b73-42c0-abae-878b1e16adee").bytes


def afgeleid(handtekening):
    h = bytearray(hashlib.sha1(NAAMRUIMTE + handtekening.encode("utf-8")).digest()[:16])
    h[6] = (h[6] & 0x0F) | 0x50
    h[8] = (h[8] & 0x3F) | 0x80
    return uuid.UUID(bytes=bytes(h))


def guid(tekst):
    delen = [int(x, 16) for x in re.findall(r"0x([0-9a-fA-F]+)", tekst)]
    d1, d2, d3, *rest = delen
    return uuid.UUID(bytes=d1.to_bytes(4, "big") + d2.to_bytes(2, "big") + d3.to_bytes(2, "big") + bytes(rest))


def main(pad):
    regels = open(pad, encoding="utf-8").read().splitlines()
    gecontroleerd = 0
    handtekening = None
    for regel in regels:
        commentaar = re.match(r"\s*//\s?(.*)$", regel)
        if commentaar and commentaar.group(1).startswith("pinterface("):
            handtekening = commentaar.group(1).strip()
            continue
        if commentaar and handtekening is not None:
            handtekening += commentaar.group(1).strip()
            continue
        constante = re.match(r"\s*inline constexpr GUID (IID_\w+) = (\{.*\});", regel)
        if constante and handtekening is not None:
            verwacht = afgeleid(handtekening)
            if guid(constante.group(2)) != verwacht:
                print(f"{constante.group(1)}: {guid(constante.group(2))}, afgeleid {verwacht} uit {handtekening}")
                return 1
            gecontroleerd += 1
        handtekening = None
    print(f"{gecontroleerd} afgeleide IID's kloppen")
    return 0 if gecontroleerd > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
