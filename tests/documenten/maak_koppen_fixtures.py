#!/usr/bin/python3
"""Makes the documents whose headings the reader tests compare: one small
text with a title, numbered headings of two levels, a line break and a
non-breaking space in a heading and a table, written by LibreOffice as DOCX,
RTF and Word 97 (.doc). The DOCX's headings are the ones the other two must
give. Needs Debian's libreoffice-writer-nogui:
/usr/bin/python3 tests/documenten/maak_koppen_fixtures.py [folder]
(default tests/documenten/fixtures). The output is committed; LibreOffice
stamps dates into it, so a new run gives other bytes with the same text."""

import os
import shutil
import subprocess
import sys
import tempfile

DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:styles>
 <style:style style:name="Standard" style:family="paragraph"/>
 <style:style style:name="Heading" style:family="paragraph" style:parent-style-name="Standard"/>
 <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
  style:parent-style-name="Heading" style:default-outline-level="1"/>
 <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph"
  style:parent-style-name="Heading" style:default-outline-level="2"/>
 <style:style style:name="Title" style:family="paragraph" style:parent-style-name="Heading"/>
 <text:outline-style style:name="Outline">
  <text:outline-level-style text:level="1" style:num-format="1" style:num-suffix="."/>
  <text:outline-level-style text:level="2" style:num-format="1" text:display-levels="2" style:num-suffix="."/>
 </text:outline-style>
</office:styles>
<office:body><office:text>
 <text:p text:style-name="Title">Koppen en stijlen</text:p>
 <text:p text:style-name="Standard">Een inleiding.</text:p>
 <text:h text:style-name="Heading_20_1" text:outline-level="1">Eerste hoofdstuk</text:h>
 <text:p text:style-name="Standard">Tekst onder de kop.</text:p>
 <text:h text:style-name="Heading_20_2" text:outline-level="2">Een deel<text:line-break/>over twee regels</text:h>
 <table:table table:name="T"><table:table-column table:number-columns-repeated="2"/>
  <table:table-row><table:table-cell><text:p>Naam</text:p></table:table-cell>
   <table:table-cell><text:p>Plaats</text:p></table:table-cell></table:table-row>
 </table:table>
 <text:h text:style-name="Heading_20_1" text:outline-level="1">Tweede\u00a0hoofdstuk</text:h>
 <text:p text:style-name="Standard">Slot.</text:p>
</office:text></office:body></office:document>
"""


def main():
    map_ = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures"))
    with tempfile.TemporaryDirectory() as werk:
        bron = os.path.join(werk, "koppen.fodt")
        with open(bron, "w", encoding="utf-8") as f:
            f.write(DOCUMENT)
        for soort in ("docx", "rtf", "doc"):
            subprocess.run(["soffice", f"-env:UserInstallation=file://{werk}/profiel", "--headless",
                            "--convert-to", soort, "--outdir", werk, bron],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            shutil.copy(os.path.join(werk, "koppen." + soort), os.path.join(map_, "koppen." + soort))


if __name__ == "__main__":
    main()
