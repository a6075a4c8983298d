#!/usr/bin/env python3
"""Writes kern/opstart/opstartvolgorde.txt: the functions of the program that
a start and the reading of ordinary documents run, in the order they first
ran, one (mangled) name a line. The native build without sanitizers links
with it (quorvel_eigen_looptijd in cmake/Quorvel.cmake), so that this code
lies together and a start touches few pages of the program; a name that is
no longer in the program is passed over, and a function missing from the
list is only laid out elsewhere, so the list never changes what the program
does.

  python3 kern/opstart/maak_opstartvolgorde.py QUORVEL [DOCUMENT...]

QUORVEL is a Linux build's `quorvel` without sanitizers. Each document below
is read with `--proef-lezen` under Valgrind's callgrind, which names every
function that ran; then each DOCUMENT given, such as the real documents that
bench/documenten_maak_echt.py makes: the fixtures are small, and long texts
run code of their own (sectors beyond the short stream of a Word file, the
search for dates and tasks in the text).
"""

import os
import subprocess
import sys
import tempfile

WORTEL = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURES = os.path.join(WORTEL, "tests", "documenten", "fixtures")
# Text, RTF, Word 97 and the office packages: the documents that need no
# engine or module of their own.
DOCUMENTEN = ["lezen.txt", "cp1252.txt", "utf16le.txt", "brief.rtf", "lach.rtf", "oud.doc", "tabel1.doc",
              "tekst.odt", "brief.docx", "boek.xlsx", "dias.pptx", "pagina.html"]


def functies(quorvel, document, map_):
    uit = os.path.join(map_, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no", "--compress-pos=no",
                    f"--callgrind-out-file={uit}", quorvel, "--proef-lezen", document,
                    os.path.join(map_, "verslag.txt")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    programma = os.path.realpath(quorvel)
    namen = []
    object_ = None
    with open(uit, encoding="utf-8", errors="replace") as f:
        for regel in f:
            if regel.startswith("ob="):
                object_ = os.path.realpath(regel[3:].strip())
            elif regel.startswith("fn=") and object_ == programma:
                namen.append(regel[3:].strip())
    return namen


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    gezien = set()
    volgorde = []
    with tempfile.TemporaryDirectory() as map_:
        documenten = [os.path.join(FIXTURES, d) for d in DOCUMENTEN] + [os.path.abspath(d) for d in sys.argv[2:]]
        for document in documenten:
            for naam in functies(sys.argv[1], document, map_):
                # Callgrind writes "name'2" for a function that calls itself.
                naam = naam.split("'")[0]
                if naam and naam not in gezien and not naam.startswith("0x"):
                    gezien.add(naam)
                    volgorde.append(naam)
    with open(os.path.join(WORTEL, "kern", "opstart", "opstartvolgorde.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(volgorde) + "\n")
    print(f"{len(volgorde)} functies")


if __name__ == "__main__":
    main()
