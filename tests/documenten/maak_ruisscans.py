#!/usr/bin/python3
"""Draws scanned-looking pages for the choice of reading pass and records how
Tesseract reads them. Each page is drawn at 300 dpi from a known text, then
worn as a home scanner and old paper wear it: a grey and unevenly lit sheet,
paper grain and specks, a slight skew, blur and JPEG artefacts, from clean to
poor. Letters fill the upper half of a sheet; short notes and forms stand on a
whole sheet with so little ink that stretching the grey values (the enhanced
reading pass) lifts the paper's grain into specks.

Writes to tests/documenten/fixtures/ruisscan/:
  NN.jpg          the page (grey JPEG)
  NN.txt          the text as drawn, one line per line
  NN.eerste.txt   Tesseract's reading of the page as it is
  NN.gerekt.txt   Tesseract's reading after the program's grey stretch: the
                  grey values between the darkest 2 % and the 60th percentile
                  spread over the whole range
The pictures are the same every run; the readings are Tesseract's (Debian's
tesseract-ocr, page segmentation 3, 300 dpi, the page's language)."""
import os
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONTS = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
]

BRIEVEN = [
    # Dutch
    """Gemeente Zuiderveld
Afdeling Belastingen
Postbus 412
Geachte mevrouw Bakker,
Hierbij ontvangt u de aanslag gemeentelijke belastingen voor dit jaar.
Het totale bedrag is verdeeld over tien termijnen die wij maandelijks
van uw rekening afschrijven. Bent u het niet eens met de waarde van
uw woning, dan kunt u binnen zes weken bezwaar maken. Dat kan via
onze website of met het formulier dat bij deze brief is gevoegd.
Heeft u vragen, bel dan op werkdagen tussen negen en vijf uur.
Met vriendelijke groet,
De heffingsambtenaar""",
    """Stichting Zorg Dichtbij
Geachte heer De Wit,
Op dinsdag komt onze wijkverpleegkundige bij u thuis voor een gesprek
over de zorg die u nodig heeft. Zij neemt een lijst mee met vragen
over uw gezondheid en over de hulp die u nu krijgt van familie of
buren. Wilt u uw medicijnen en de brief van uw huisarts klaarleggen?
Als het tijdstip niet uitkomt, kunt u ons bellen om een andere
afspraak te maken. Wij helpen u graag verder.
Met hartelijke groet,
Team Noord""",
    """Waterbedrijf Midden
Beste klant,
Volgende week vervangen wij de waterleiding in uw straat. Tijdens de
werkzaamheden kan de druk op de kraan lager zijn dan normaal en op
woensdag is het water een paar uur helemaal afgesloten. Wij raden u
aan om vooraf wat water in flessen te bewaren. Na het werk kan het
water even troebel zijn; laat de kraan dan enkele minuten lopen tot
het weer helder is. Onze excuses voor het ongemak.
Vriendelijke groeten,
Afdeling Netbeheer""",
    """Bibliotheek De Boekenkast
Beste lezer,
Uw abonnement wordt volgende maand verlengd. Als lid kunt u voortaan
ook gesproken boeken lenen en thuis beluisteren met de gratis app.
Voor mensen die slecht zien hebben wij boeken in grote letters en een
voorleesservice op donderdagmiddag. Wilt u uw abonnement stoppen,
laat het ons dan voor het einde van deze maand weten aan de balie of
per telefoon. Wij zien u graag terug in de bibliotheek.
Met vriendelijke groet,
Marieke Janssen""",
    """Woningcorporatie Thuis
Geachte bewoner,
In het voorjaar schilderen wij de kozijnen en deuren van uw woning aan
de buitenkant. De schilders werken van maandag tot en met vrijdag en
hebben geen toegang tot uw woning nodig. Wel vragen wij u om planten
en meubels op het balkon een stukje van de gevel te zetten. Zodra de
precieze datum bekend is, krijgt u van ons een nieuwe brief met alle
informatie. Heeft u nog vragen, neem dan contact met ons op.
Met vriendelijke groet,
Afdeling Onderhoud""",
    """Huisartsenpraktijk Lindenhof
Beste patient,
Vanaf de eerste maandag van volgende maand zijn wij verhuisd naar een
nieuw gebouw aan de overkant van het park. Het telefoonnummer blijft
hetzelfde en ook uw dossier gaat gewoon met ons mee. De nieuwe praktijk
heeft een lift, brede deuren en een ruime wachtkamer. Voor herhaal
recepten kunt u zoals altijd bellen tussen acht en tien uur in de
ochtend. Wij kijken ernaar uit u daar te ontvangen.
Met vriendelijke groet,
Dokter Verhoeven""",
    # English
    """City Council Housing Office
Dear Mr Thompson,
Thank you for your letter about the repairs to your kitchen. Our
inspector will visit your home next Thursday morning to look at the
damp wall and the broken window frame. Please make sure that somebody
is at home to let him in. After the visit we will write to you with a
date for the repairs and the name of the firm that will carry them out.
If you need to change the appointment, please call our office.
Yours sincerely,
Housing Services""",
    """Northern Energy Supply
Dear customer,
Your annual statement is enclosed with this letter. Over the past year
you used slightly less electricity than the year before, and your
monthly payment will therefore go down from the first of next month.
You do not need to do anything. If you would like to read your meter
yourself, you can send us the numbers through our website or by phone
at any time of the day. Thank you for being our customer.
Kind regards,
Customer Service""",
    """Riverside Medical Centre
Dear Mrs Patel,
We are writing to remind you that your yearly check with the practice
nurse is due. The appointment takes about twenty minutes and includes
a blood pressure test and a short talk about your general health.
Please bring a list of the medicines you are taking at the moment.
You can book a time that suits you by calling the reception desk on
weekdays between eight in the morning and six in the evening.
With best wishes,
The Practice Team""",
    """Greenfield Public Library
Dear reader,
The book you reserved last month has now arrived and is waiting for
you at the front desk. We will keep it for you for two weeks. Did you
know that the library also lends audio books and large print books,
and that our volunteers can read letters and forms with you on Friday
afternoons? Ask any member of staff for more information about these
services. We look forward to seeing you again soon.
Best wishes,
Library Services""",
    """Harbour Bank Limited
Dear Ms Clarke,
We have noticed that your bank card will expire at the end of next
month. A new card has been sent to your home address and should arrive
within five working days. Your personal number stays the same. When the
new card arrives, please sign it and destroy the old one by cutting it
through the chip. If the card does not arrive in time, please contact
us so that we can stop it and send you another one.
Yours sincerely,
Card Services""",
    """Westside Water Company
Dear resident,
Next week we will replace the old water pipes in your street. During
the work the water pressure may be lower than usual, and on Wednesday
the water will be turned off for a few hours. We advise you to keep
some water in bottles before the work begins. Afterwards the water may
look cloudy for a short while; let the tap run for a few minutes until
it is clear again. We apologise for any trouble this may cause.
Kind regards,
Network Team""",
]

# Payment lists on a whole sheet, printed on the back of a letter: the
# stretched pass may read them better than the first.
BRIEFJES = [
    """Overzicht termijnen
Termijn 1 28-02-2025 45,10 euro
Termijn 2 31-03-2025 45,10 euro
Termijn 3 30-04-2025 45,10 euro
Totaal 135,30 euro""",
    """Parcel notice
We called on Friday but you were out.
Collect your parcel at the post office
on Mill Lane after ten tomorrow.""",
    """Payments received
Invoice 2041 12-01-2025 84.50
Invoice 2042 09-02-2025 84.50
Invoice 2043 11-03-2025 84.50
Balance 0.00""",
    """Meter reading
Our reader will visit on Tuesday
between eight and one o'clock.
Please keep the meter cupboard clear.""",
]

# Forms on a whole sheet: labels with dotted leaders to write on.
FORMULIEREN = [
    """Aanvraag gehandicaptenparkeerkaart
Naam: ........................................
Adres: ........................................
Postcode en woonplaats: ..............................
Telefoonnummer: ........................................
Datum: ....................  Handtekening: ....................""",
    """Application for a blue badge
Full name: ........................................
Address: ........................................
Date of birth: ........................................
Telephone number: ........................................
Date: ....................  Signature: ....................""",
]

# Short notes on a whole sheet.
NOTITIES = [
    """Herinnering afspraak
Dinsdag 14 januari om 10.30 uur
Polikliniek Oogheelkunde, balie 3
Neem uw pas en uw medicijnen mee.
Kunt u niet komen, bel ons dan op tijd.""",
    """Reminder of your appointment
Tuesday 14 January at 10.30
Eye clinic, second floor, desk 3
Please bring your card and your medicines.
If you cannot come, please call us in time.""",
    """Ophaaldag grofvuil
Woensdag 5 maart tussen zeven en twaalf uur
Zet het grofvuil voor zeven uur aan de straat.
Niet meer dan twee kubieke meter per adres.""",
    """Parcel notice
We called on Friday but you were out.
Collect your parcel at the post office
on Mill Lane after ten tomorrow.""",
]

BREEDTE = 2480  # A4 at 300 dpi: a whole page, or its upper half


def teken(tekst, font_pad, grootte, hoogte, afstand=1.45):
    img = Image.new("L", (BREEDTE, hoogte), 255)
    d = ImageDraw.Draw(img)
    f = ImageFont.truetype(font_pad, grootte)
    y = 150
    regels = tekst.split("\n")
    for i, r in enumerate(regels):
        d.text((240, y), r, font=f, fill=20)
        y += int(grootte * afstand)
        if i in (0, len(regels) - 3) or r.endswith(","):
            y += int(grootte * 0.6)
    return img


def slijt(img, graad, rng, achterkant=None):
    """graad 0..1: how worn the scan is. achterkant: the text printed on the
    back of the sheet, which shows through thin paper faintly and mirrored."""
    hoek = (0.5 + 1.5 * graad) * (1 if rng.random() < 0.5 else -1)
    if achterkant is not None:
        door = np.asarray(achterkant.transpose(Image.FLIP_LEFT_RIGHT).filter(ImageFilter.GaussianBlur(2.5)))
        voor = np.asarray(img).astype(np.float32)
        img = Image.fromarray(np.minimum(voor, 255 - (255 - door.astype(np.float32)) * 0.09).astype(np.uint8), "L")
    img = img.rotate(hoek, resample=Image.BICUBIC, fillcolor=255)
    if graad > 0.15:
        img = img.filter(ImageFilter.GaussianBlur(0.4 + 1.0 * graad))
    a = np.asarray(img).astype(np.float32) / 255.0
    papier = 238 - 45 * graad
    inkt = 25 + 35 * graad
    beeld = inkt + (papier - inkt) * a
    # Uneven light: darker towards one corner, as under a lid not quite shut.
    hoogte = img.size[1]
    yy, xx = np.mgrid[0:hoogte, 0:BREEDTE].astype(np.float32)
    licht = 1.0 - (0.08 + 0.22 * graad) * ((xx / BREEDTE) * 0.6 + (yy / hoogte) * 0.4)
    beeld *= licht
    # Paper grain, then specks of dust and fibre.
    beeld += rng.normal(0, 2 + 10 * graad, beeld.shape)
    korrel = np.asarray(Image.fromarray(rng.normal(0, 1, (hoogte // 4, BREEDTE // 4)).astype(np.float32), "F")
                        .resize((BREEDTE, hoogte), Image.BILINEAR))
    beeld += korrel * (3 + 8 * graad)
    n = int((300 + 4000 * graad) * (BREEDTE * hoogte) / 4e6)
    ys, xs = rng.integers(0, hoogte, n), rng.integers(0, BREEDTE, n)
    rs = rng.integers(1, 3 + int(2 * graad), n)
    donker = rng.uniform(40, 140, n)
    for y, x, r, v in zip(ys, xs, rs, donker):
        beeld[max(0, y - r // 2):y + r - r // 2 + 1, max(0, x - r // 2):x + r - r // 2 + 1] = np.minimum(
            beeld[max(0, y - r // 2):y + r - r // 2 + 1, max(0, x - r // 2):x + r - r // 2 + 1], v)
    return Image.fromarray(np.clip(beeld, 0, 255).astype(np.uint8), "L"), int(70 - 30 * graad)


def korrelig(img, graad, rng):
    """A sheet with little ink on grey paper whose grain has the size of a
    letter's stroke: the page reads well as it is, while stretching the grey
    values between the darkest 2 % (paper, as the ink is less) and the paper
    turns the grain into specks all over. graad 0..1."""
    hoek = (1.0 + 1.0 * graad) * (1 if rng.random() < 0.5 else -1)
    img = img.rotate(hoek, resample=Image.BICUBIC, fillcolor=255).filter(ImageFilter.GaussianBlur(0.6))
    hoogte = img.size[1]
    a = np.asarray(img).astype(np.float32) / 255.0
    papier = 215 - 15 * graad
    beeld = 35 + (papier - 35) * a
    yy, xx = np.mgrid[0:hoogte, 0:BREEDTE].astype(np.float32)
    beeld *= 1.0 - 0.10 * ((xx / BREEDTE) * 0.6 + (yy / hoogte) * 0.4)
    beeld += rng.normal(0, 2, beeld.shape)
    schaal = 6
    korrel = np.asarray(Image.fromarray(rng.normal(0, 1, (hoogte // schaal, BREEDTE // schaal)).astype(np.float32), "F")
                        .resize((BREEDTE, hoogte), Image.BICUBIC))
    beeld += korrel * (6 + 4 * graad)
    n = int(200 + 200 * graad)
    ys, xs = rng.integers(0, hoogte, n), rng.integers(0, BREEDTE, n)
    rs = rng.integers(1, 4, n)
    donker = rng.uniform(60, 170, n)
    for y, x, r, v in zip(ys, xs, rs, donker):
        beeld[y:y + r, x:x + r] = np.minimum(beeld[y:y + r, x:x + r], v)
    return Image.fromarray(np.clip(beeld, 0, 255).astype(np.uint8), "L"), int(75 - 10 * graad)


def gerekt(img):
    """The program's grey stretch of a grey picture: the value at the darkest
    2 % becomes black, the 60th percentile white, truncated in between."""
    a = np.asarray(img).astype(np.int64)
    hist = np.bincount(a.ravel(), minlength=256)
    som = np.cumsum(hist)
    n = a.size
    lo = int(np.argmax(som * 100 >= 2 * n))
    hi = int(np.argmax(som * 100 >= 60 * n))
    if hi == lo:
        return img
    v = np.clip((a.astype(np.float32) - lo) / float(hi - lo), 0.0, 1.0)
    return Image.fromarray(np.trunc(v * np.float32(255.0)).astype(np.uint8), "L")


def lees(pad, taal, doel):
    uit = subprocess.run(["tesseract", pad, "-", "-l", taal, "--psm", "3", "--dpi", "300",
                          "-c", "textord_tabfind_vertical_text=0"],
                         check=True, capture_output=True, env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
    regels = [r for r in uit.decode("utf-8").split("\n") if r.strip()]
    with open(doel, "w", encoding="utf-8") as f:
        f.write("\n".join(regels) + "\n")


def bewaar(map_, nr, img, kwaliteit, tekst, taal, lezen):
    naam = os.path.join(map_, f"{nr:02d}")
    img.save(naam + ".jpg", quality=kwaliteit, optimize=True)
    with open(naam + ".txt", "w", encoding="utf-8") as f:
        f.write(tekst + "\n")
    if lezen:
        # Read the saved JPEG, as the program does.
        opgeslagen = Image.open(naam + ".jpg").convert("L")
        lees(naam + ".jpg", taal, naam + ".eerste.txt")
        tmp = naam + ".gerekt.png"
        gerekt(opgeslagen).save(tmp)
        try:
            lees(tmp, taal, naam + ".gerekt.txt")
        finally:
            os.remove(tmp)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    lezen = "--zonder-lezen" not in sys.argv
    alleen = [int(a.split("=")[1]) for a in sys.argv[1:] if a.startswith("--pagina=")]
    map_ = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "ruisscan")
    os.makedirs(map_, exist_ok=True)
    rng = np.random.default_rng(20261215)
    nr = 0
    # Letters on half a sheet, Dutch and English alternating, clean to poor.
    for i in range(4):
        nr += 1
        tekst = BRIEVEN[(i // 2) + (0 if i % 2 == 0 else 6)]
        graad = 0.6 * i / 3
        img = teken(tekst, FONTS[i % len(FONTS)], 40 + (i % 3) * 4, 1754)
        img, kwaliteit = slijt(img, graad, rng)
        if not alleen or nr in alleen:
            bewaar(map_, nr, img, kwaliteit, tekst, "nld" if i % 2 == 0 else "eng", lezen)
    # Notes and forms on whole sheets of grainy grey paper.
    stukken = [(NOTITIES[0], "nld"), (FORMULIEREN[0], "nld"), (NOTITIES[1], "eng"), (FORMULIEREN[1], "eng"),
               (NOTITIES[2], "nld"), (NOTITIES[3], "eng")]
    for k, (tekst, taal) in enumerate(stukken):
        nr += 1
        # Beyond about 0.5 the first reading is junk as well.
        graad = 0.5 * k / (len(stukken) - 1)
        img = teken(tekst, FONTS[(k + 1) % len(FONTS)], 46, 3508, 2.2)
        img, kwaliteit = korrelig(img, graad, rng)
        if not alleen or nr in alleen:
            bewaar(map_, nr, img, kwaliteit, tekst, taal, lezen)
    # Payment lists printed on the back of a letter whose text shows through.
    for k in range(2):
        nr += 1
        tekst = BRIEFJES[2 * k]
        img = teken(tekst, FONTS[k % len(FONTS)], 44, 3508)
        achter = teken(BRIEVEN[k] + "\n" + BRIEVEN[k + 6], FONTS[(k + 1) % len(FONTS)], 42, 3508)
        img, kwaliteit = slijt(img, 0.3 + 0.2 * k, rng, achter)
        if not alleen or nr in alleen:
            bewaar(map_, nr, img, kwaliteit, tekst, "nld" if k == 0 else "eng", lezen)


main()
