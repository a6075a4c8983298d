#!/usr/bin/python3
"""Makes the workbooks whose dates and times the spreadsheet tests read:
one sheet of dates and times in Dutch and English formats (short and long
dates, month and day names, two-digit years, seconds, elapsed hours, AM and
PM) beside plain numbers, written by LibreOffice as XLSX twice, counting from
1900 (datums.xlsx) and from 1904 (datums1904.xlsx). What LibreOffice shows of
each cell is what the reader must show. Needs Debian's libreoffice-calc-nogui:
/usr/bin/python3 tests/documenten/maak_datum_fixtures.py [folder]
(default tests/documenten/fixtures). The output is committed; LibreOffice
stamps dates into it, so a new run gives other bytes with the same cells."""

import os
import shutil
import subprocess
import sys
import tempfile

STIJLEN = {
    "N1": ('number:language="nl" number:country="NL"',
           '<number:day/><number:text>-</number:text><number:month/><number:text>-</number:text>'
           '<number:year number:style="long"/>'),
    "N2": ('number:language="nl" number:country="NL"',
           '<number:day-of-week number:style="long"/><number:text> </number:text><number:day/><number:text> '
           '</number:text><number:month number:textual="true" number:style="long"/><number:text> </number:text>'
           '<number:year number:style="long"/>'),
    "N3": ('number:language="nl" number:country="NL"',
           '<number:day number:style="long"/><number:text> </number:text><number:month number:textual="true"/>'
           '<number:text> </number:text><number:year/>'),
    "N4": ("", '<number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/>'
               '<number:text>:</number:text><number:seconds number:style="long"/>'),
    "N5": ('number:truncate-on-overflow="false"',
           '<number:hours/><number:text>:</number:text><number:minutes number:style="long"/>'),
    "N6": ('number:language="en" number:country="US"',
           '<number:hours/><number:text>:</number:text><number:minutes number:style="long"/><number:text> '
           '</number:text><number:am-pm/>'),
    "N7": ('number:language="en" number:country="US"',
           '<number:month number:textual="true" number:style="long"/><number:text> </number:text><number:day/>'
           '<number:text>, </number:text><number:year number:style="long"/>'),
    "N8": ('number:language="en" number:country="GB"',
           '<number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/>'
           '<number:text>/</number:text><number:year number:style="long"/>'),
    "N9": ('number:language="nl" number:country="NL"',
           '<number:day/><number:text>-</number:text><number:month/><number:text>-</number:text><number:year/>'),
    "N11": ('number:language="en" number:country="US"',
            '<number:month/><number:text>/</number:text><number:day/><number:text>/</number:text><number:year/>'),
}
TIJDSTIJLEN = {"N4", "N5", "N6"}

# Per row the cells: (kind, value, data style or None).
RIJEN = [
    [("date", "2025-01-20", "N1"), ("date", "2025-03-05", "N2"), ("date", "2025-10-09", "N3"),
     ("time", "PT07H05M09S", "N4"), ("time", "PT37H30M00S", "N5"), ("time", "PT14H30M00S", "N6")],
    [("date", "2024-02-29", "N7"), ("date", "2024-12-31", "N8"), ("date", "1999-07-04", "N9"),
     ("float", "1234.5", "N10"), ("float", "45678", None), ("date", "2025-01-20T09:05:00", "N11")],
]


def werkmap(begin1904):
    stijlen = "".join(
        f'<number:{"time" if n in TIJDSTIJLEN else "date"}-style style:name="{n}" {attr}>{inhoud}'
        f'</number:{"time" if n in TIJDSTIJLEN else "date"}-style>'
        for n, (attr, inhoud) in STIJLEN.items())
    stijlen += ('<number:number-style style:name="N10"><number:number number:decimal-places="2" '
                'number:min-decimal-places="2" number:min-integer-digits="1"/></number:number-style>')
    stijlen += "".join(f'<style:style style:name="ce{n}" style:family="table-cell" style:data-style-name="{n}"/>'
                       for n in list(STIJLEN) + ["N10"])
    rijen = ""
    for rij in RIJEN:
        rijen += "<table:table-row>"
        for soort, waarde, stijl in rij:
            veld = {"date": "office:date-value", "time": "office:time-value", "float": "office:value"}[soort]
            opmaak = f' table:style-name="ce{stijl}"' if stijl else ""
            rijen += (f'<table:table-cell office:value-type="{soort}" {veld}="{waarde}"{opmaak}>'
                      "<text:p>x</text:p></table:table-cell>")
        rijen += "</table:table-row>"
    nuldag = ('<table:calculation-settings><table:null-date table:date-value="1904-01-01"/>'
              "</table:calculation-settings>" if begin1904 else "")
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>{stijlen}</office:automatic-styles>
<office:body><office:spreadsheet>{nuldag}<table:table table:name="Datums">{rijen}</table:table>
</office:spreadsheet></office:body></office:document>
"""


def main():
    map_ = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "fixtures"))
    with tempfile.TemporaryDirectory() as werk:
        for naam, begin1904 in (("datums", False), ("datums1904", True)):
            bron = os.path.join(werk, naam + ".fods")
            with open(bron, "w", encoding="utf-8") as f:
                f.write(werkmap(begin1904))
            subprocess.run(["soffice", f"-env:UserInstallation=file://{werk}/profiel", "--headless",
                            "--convert-to", "xlsx", "--outdir", werk, bron],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            shutil.copy(os.path.join(werk, naam + ".xlsx"), os.path.join(map_, naam + ".xlsx"))


if __name__ == "__main__":
    main()
