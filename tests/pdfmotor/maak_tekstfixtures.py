#!/usr/bin/python3
"""Makes the text-layer fixtures of the PDF engine's tests that need a real
word processor: right-to-left lines (Hebrew, Arabic, mixed with Latin,
digits and brackets) written by LibreOffice with DejaVu Sans, glyphs in the
order they are shown. The files are committed in tests/pdfmotor/fixtures/;
run this again only to change them. Needs libreoffice-writer and
fonts-dejavu-core."""
import os
import shutil
import subprocess
import sys
import tempfile

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)

RECHTS_LINKS = """<html><head><meta charset="utf-8">
<style>body { font-family: 'DejaVu Sans'; font-size: 12pt }</style></head><body>
<p dir="rtl">שלום עולם, זהו מכתב (חשוב) מספר 42.</p>
<p dir="rtl">مرحبا بالعالم، هذه رسالة (مهمة) رقم 42.</p>
<p>Dutch text with Hebrew עברית inside and Arabic عربي too.</p>
<p dir="rtl">נא לשלם 150 ש"ח עד 12/05/2026 [בבקשה]</p>
<p dir="rtl">لا إله إلا الله، ٣ أيام و«اقتباس» هنا.</p>
<p dir="rtl">הצגה ב-PDF עם Quorvel 2.0 היום</p>
</body></html>
"""

with tempfile.TemporaryDirectory() as werk:
    html = os.path.join(werk, "rechts_links.html")
    with open(html, "w", encoding="utf-8") as f:
        f.write(RECHTS_LINKS)
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{werk}/profiel",
                    "--infilter=HTML (StarWriter)", "--convert-to", "pdf:writer_pdf_Export", "--outdir", werk, html],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.copy(os.path.join(werk, "rechts_links.pdf"), os.path.join(doel, "rechts_links.pdf"))
