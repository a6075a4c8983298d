#!/usr/bin/env python3
"""Real documents for the reader benchmark: Debian's own HTML documentation
converted by LibreOffice into DOCX, ODT, RTF and Word 97 (.doc), and the
HTML pages themselves.

  python3 bench/documenten_maak_echt.py [MAP]

MAP defaults to build/documenten_bench/echt. Documents already converted
are kept. Needs LibreOffice (soffice) and the documentation packages that
scripts/setup.sh installs; a missing source is skipped.
"""

import os
import shutil
import subprocess
import sys
import tempfile

WORTEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

BRONNEN = [
    "/usr/share/doc/bash/bashref.html",
    "/usr/share/doc/bzip2/manual.html",
    "/usr/share/doc/ccache/manual.html",
    "/usr/share/doc/bc/bc.html",
    "/usr/share/doc/fontconfig/fontconfig-user.html",
    "/usr/share/doc/gcc-12/NEWS.html",
    "/usr/share/doc/w3m/MANUAL.html",
    "/usr/share/doc/base-passwd/users-and-groups.html",
    "/usr/share/doc/groff-base/html/mom/docprocessing.html",
    "/usr/share/doc/groff-base/html/mom/typesetting.html",
    "/usr/share/doc/fonts-sil-charis/documentation/features.html",
    "/usr/share/doc/libreoffice-common/access2base.html",
    "/usr/share/doc/w3m/de/MANUAL.html",
    "/usr/share/doc/texlive-base/readme-html.dir/readme.de.html",
    "/usr/share/doc/texlive-doc/dvips/dvips.html",
    "/usr/share/doc/texlive-doc/kpathsea/kpathsea.html",
    "/usr/share/doc/texlive-doc/web2c/web2c.html",
    "/usr/share/doc/texlive-doc/etex/base/etex_ref.html",
    "/usr/share/doc/texlive-doc/texlive/tlmgr.html",
    "/usr/share/doc/texlive-doc/texlive/texlive-en/texlive-en.html",
    "/usr/share/doc/zlib1g-dev/examples/zlib_how.html",
    "/usr/share/doc/groff-base/html/pic.html",
    "/usr/share/doc/groff-base/html/mom/intro.html",
    "/usr/share/doc/fonts-sil-charis/documentation/history.html",
]

# LibreOffice's filter per target.
DOELEN = [
    ("docx", "docx:MS Word 2007 XML"),
    ("odt", "odt:writer8"),
    ("rtf", "rtf:Rich Text Format"),
    ("doc", "doc:MS Word 97"),
]


def main():
    uit = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(WORTEL, "build", "documenten_bench", "echt"))
    os.makedirs(uit, exist_ok=True)
    with tempfile.TemporaryDirectory() as profiel:
        for bron in BRONNEN:
            if not os.path.exists(bron):
                continue
            stam = os.path.basename(os.path.dirname(bron)) + "-" + os.path.splitext(os.path.basename(bron))[0]
            pagina = os.path.join(uit, stam + ".html")
            if not os.path.exists(pagina):
                shutil.copy(bron, pagina)
                print(pagina)
            for ext, filter_ in DOELEN:
                doel = os.path.join(uit, stam + "." + ext)
                if os.path.exists(doel):
                    continue
                with tempfile.TemporaryDirectory() as tmp:
                    invoer = os.path.join(tmp, stam + ".html")
                    shutil.copy(bron, invoer)
                    subprocess.run(["soffice", "-env:UserInstallation=file://" + profiel, "--headless",
                                    "--infilter=HTML (StarWriter)", "--convert-to", filter_, "--outdir", tmp, invoer],
                                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
                    gemaakt = os.path.join(tmp, stam + "." + ext)
                    if os.path.exists(gemaakt):
                        shutil.move(gemaakt, doel)
                        print(doel)


if __name__ == "__main__":
    main()
