#!/usr/bin/python3
"""Reads the corpus of real PDFs that the engine's text is measured on:
tests/pdfmotor/korpus.tsv, one PDF a line (package, path, producer family,
whether its fonts carry Unicode maps). Packages are installed by
scripts/setup.sh; a file that is not there is skipped with a message.

Some packages ship their PDFs gzipped: pdf_pad() gives a path to the plain
file, unpacked once into a cache folder.

As a program it prints the entries that are present, tab-separated:
producer family, unicode (ja/nee), path of the plain PDF, path in the
manifest. "--pakketten" prints the Debian packages instead."""
import dataclasses
import gzip
import hashlib
import os
import shutil
import sys
import tempfile

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MANIFEST = os.path.join(REPO, "tests", "pdfmotor", "korpus.tsv")
KOLOMMEN = ["pakket", "pad", "maker", "unicode"]


@dataclasses.dataclass
class Invoer:
    pakket: str  # Debian package, "-" for a committed fixture
    pad: str  # as in the manifest
    maker: str  # producer family
    unicode: bool  # the fonts carry embedded Unicode maps
    bestand: str  # absolute path of the file as installed or committed


class ManifestFout(ValueError):
    pass


def lees(manifest=MANIFEST):
    """Every entry of the manifest, present or not."""
    with open(manifest, encoding="utf-8") as f:
        regels = f.read().splitlines()
    if not regels or regels[0].split("\t") != KOLOMMEN:
        raise ManifestFout(f"{manifest}: the first line must be the header " + "\\t".join(KOLOMMEN))
    uit = []
    for nummer, regel in enumerate(regels[1:], start=2):
        if not regel.strip():
            continue
        velden = regel.split("\t")
        if len(velden) != len(KOLOMMEN) or velden[3] not in ("ja", "nee") or not all(velden):
            raise ManifestFout(f"{manifest}:{nummer}: expected {len(KOLOMMEN)} tab-separated fields, unicode ja or nee")
        pakket, pad, maker, unicode = velden
        bestand = pad if os.path.isabs(pad) else os.path.join(REPO, pad)
        uit.append(Invoer(pakket, pad, maker, unicode == "ja", bestand))
    return uit


def aanwezig(manifest=MANIFEST, melding=sys.stderr):
    """The entries whose file is there; each missing one gets a line on melding."""
    uit = []
    for invoer in lees(manifest):
        if os.path.isfile(invoer.bestand):
            uit.append(invoer)
        elif melding is not None:
            bron = "a committed fixture" if invoer.pakket == "-" else f"package {invoer.pakket}"
            print(f"korpus: skipped {invoer.pad}: not found ({bron})", file=melding)
    return uit


def cachemap():
    return os.environ.get("QUORVEL_KORPUS_CACHE") or os.path.join(tempfile.gettempdir(), f"quorvel-korpus-{os.getuid()}")


def pdf_pad(invoer, map=None):
    """A path to the entry as a plain PDF: the file itself, or for a gzipped
    one its unpacked copy in the cache (made again when the original changed)."""
    if not invoer.bestand.endswith(".gz"):
        return invoer.bestand
    map = map or cachemap()
    os.makedirs(map, exist_ok=True)
    st = os.stat(invoer.bestand)
    sleutel = hashlib.sha1(f"{invoer.bestand}\0{st.st_size}\0{st.st_mtime_ns}".encode()).hexdigest()[:16]
    doel = os.path.join(map, f"{sleutel}_{os.path.basename(invoer.bestand)[:-3]}")
    if not os.path.isfile(doel):
        fd, tijdelijk = tempfile.mkstemp(dir=map, suffix=".deel")
        try:
            with os.fdopen(fd, "wb") as uit, gzip.open(invoer.bestand, "rb") as bron:
                shutil.copyfileobj(bron, uit)
            os.replace(tijdelijk, doel)
        except BaseException:
            os.unlink(tijdelijk)
            raise
    return doel


def main(argv):
    if argv[1:2] == ["--pakketten"]:
        for pakket in sorted({i.pakket for i in lees() if i.pakket != "-"}):
            print(pakket)
        return 0
    for invoer in aanwezig():
        print(f"{invoer.maker}\t{'ja' if invoer.unicode else 'nee'}\t{pdf_pad(invoer)}\t{invoer.pad}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
