#!/usr/bin/python3
"""Makes cjk.pdf for the PDF engine's text tests: Japanese, Chinese and
Korean lines in ReportLab's built-in CID fonts, which are not embedded and
carry no ToUnicode map, so a reader needs the predefined CMaps (UniJIS,
UniGB, UniKS) and the collections' CID-to-Unicode tables. The file is
committed in tests/pdfmotor/fixtures/; run this again only to change it.
Needs python3-reportlab."""
import os
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.cidfonts import UnicodeCIDFont
from reportlab.pdfgen import canvas

doel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
os.makedirs(doel, exist_ok=True)

REGELS = [
    ("HeiseiMin-W3", "日本語の手紙です。明日の午後三時に会いましょう。"),
    ("HeiseiKakuGo-W5", "請求書番号 12345、お支払いは三月末日までにお願いします。"),
    ("STSong-Light", "这是一封中文信。请在星期五之前回复。"),
    ("HYSMyeongJo-Medium", "안녕하세요. 이것은 한국어 편지입니다."),
    ("HYGothic-Medium", "회의는 내일 오후 3시에 있습니다."),
]

pad = os.path.join(doel, "cjk.pdf")
c = canvas.Canvas(pad, pagesize=A4, invariant=1)
y = 780
for naam, tekst in REGELS:
    pdfmetrics.registerFont(UnicodeCIDFont(naam))
    c.setFont(naam, 14)
    c.drawString(60, y, tekst)
    y -= 30
c.showPage()
c.save()
