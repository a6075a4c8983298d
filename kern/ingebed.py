#!/usr/bin/env python3
"""Turns the files of kern/bronnen/*.txt into a C++ source with their bytes.

Usage: ingebed.py OUTPUT.cpp FILE...
"""
import os
import sys


def main():
    uit, bestanden = sys.argv[1], sys.argv[2:]
    delen = ['#include "kern/ingebed.h"\n', "#include <string_view>\n\nnamespace {\n"]
    namen = []
    for i, bestand in enumerate(sorted(bestanden)):
        naam = os.path.splitext(os.path.basename(bestand))[0]
        data = open(bestand, "rb").read()
        regels = []
        for j in range(0, len(data), 24):
            regels.append("".join(f"\\x{b:02x}" for b in data[j:j + 24]))
        body = "\n".join(f'  "{r}"' for r in regels) or '  ""'
        delen.append(f"constexpr char d{i}[] =\n{body};\n")
        namen.append((naam, f"std::string_view(d{i}, {len(data)})"))
    delen.append("}  // namespace\n\nstd::string_view ingebed([[maybe_unused]] std::string_view naam) {\n")
    for naam, expr in namen:
        delen.append(f'  if (naam == "{naam}") return {expr};\n')
    delen.append("  return {};\n}\n")
    nieuw = "".join(delen)
    if not os.path.exists(uit) or open(uit).read() != nieuw:
        open(uit, "w").write(nieuw)


main()
