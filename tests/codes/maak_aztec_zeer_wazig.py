#!/usr/bin/env python3
"""Makes fixtures/foto_aztec_zeer_wazig.jpg: a train ticket's Aztec code
at a few pixels a module, turned and tilted, so blurred that its
modules only stand out against their neighbours when set against them
strongly. It is picture 43 of the Aztec benchmark set (80 pictures, the
benchmark's own seed), copied as it is (the reader's thresholds go by
blocks from the picture's corner: a piece cut out reads otherwise).

Usage: tests/codes/maak_aztec_zeer_wazig.py
"""
import os
import shutil
import subprocess
import sys
import tempfile

HIER = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(HIER, "..", "..", "bench", "codes_maak_bench.py")


def main():
    with tempfile.TemporaryDirectory() as map_:
        subprocess.run([sys.executable, BENCH, map_, "80", "--soort", "Aztec"], check=True)
        shutil.copyfile(os.path.join(map_, "foto0043.jpg"), os.path.join(HIER, "fixtures", "foto_aztec_zeer_wazig.jpg"))


if __name__ == "__main__":
    main()
