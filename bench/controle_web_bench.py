#!/usr/bin/python3
"""Benchmark of the web-page check on a large page, next to other programs
that read the same page.

  bench/controle_web_bench.py [--map MAP] [--megabytes N] [--herhalingen N] [--geen-bouw]

Writes an 8 MB page (MAP/pagina.html, default build/controle_bench/web) made
of numbered sections as a news site would have them: headings (one level
skipped now and then), paragraphs with links (some empty, some vague),
pictures (some without a text), a form with labels, placeholders and radio
buttons, a data table, light grey text and an inline picture. Builds the
program in the release build of bench/controle_bench.py, then times
"--proef-controleren" on the page beside `tidy -q -e` (package tidy:
bash scripts/setup.sh --benchmarks) and axe-core over jsdom (node
tests/orakels/axe_feiten.mjs; on 8 MB that row takes hours). Prints the
fastest wall time and the largest resident set size (GNU time) of N runs
(default 3).

Measured on the 8 MB page on a heavily loaded 8-core machine (medians of 5
runs, whole processes): the check 1.3 s processor time (10.1 s wall) and
76 MB, tidy -q -e 1.2 s (8.2 s wall) and 68 MB; axe-core over jsdom had not
finished after 73 minutes at 3.4 GB (66 s for a 50 kB page of the same make)."""
import argparse
import os
import sys

WORTEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from controle_bench import bouw, meet_rijen  # noqa: E402

KOP = """<!DOCTYPE html>
<html lang="nl">
<head>
<meta charset="utf-8">
<title>Nieuws uit de gemeente</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
</head>
<body>
<h1>Nieuws uit de gemeente</h1>
"""

STAART = "</body>\n</html>\n"


def afdeling(n):
    """One section; every few sections carries one of the usual problems."""
    delen = [f'<section id="s{n}">', f"<h2>Afdeling {n}: wegen, water en groen</h2>"]
    # A skipped level every ninth section (h2 then h4).
    delen.append(f"<h{4 if n % 9 == 0 else 3}>Werk in wijk {n % 40}</h{4 if n % 9 == 0 else 3}>")
    for a in range(3):
        zinnen = " ".join(f"Dit is zin {z} van bericht {a} over de werkzaamheden in straat {n}."
                          for z in range(4))
        delen.append(f"<p>{zinnen} <a href=\"/nieuws/{n}/{a}\">Lees het bericht over straat {n}</a>.</p>")
    if n % 10 == 0:
        delen.append(f'<p><a href="/leeg/{n}"></a> <a href="/meer/{n}">klik hier</a></p>')
    alt = "" if n % 7 == 0 else f' alt="Kaart van wijk {n % 40}"'
    delen.append(f'<p><img src="/beelden/kaart{n}.png"{alt} width="200" height="120"></p>')
    delen.append(f'<p style="color: #999; background-color: #fff">Bijgewerkt op dag {n % 28 + 1}.</p>')
    delen.append(
        f'<form action="/melding/{n}"><label for="naam{n}">Naam</label> <input id="naam{n}" type="text" name="naam">'
        f' <input type="email" name="post" placeholder="Uw e-mailadres">'
        f' <input type="radio" name="keuze{n}" value="ja"> <input type="radio" name="keuze{n}" value="nee">'
        f" <button>Melding versturen</button></form>")
    rijen = "".join(f"<tr><td>Week {w}</td><td>{(n * w) % 97} meldingen</td></tr>" for w in range(1, 6))
    delen.append(f"<table><caption>Meldingen in wijk {n % 40}</caption>"
                 f"<tr><th>Week</th><th>Aantal</th></tr>{rijen}</table>")
    if n % 25 == 0:
        delen.append('<svg role="img" width="10" height="10"><circle cx="5" cy="5" r="4"></circle></svg>')
    delen.append("</section>")
    return "\n".join(delen) + "\n"


def maak_pagina(pad, grootte):
    stukken, lengte, n = [KOP], len(KOP) + len(STAART), 1
    while lengte < grootte:
        s = afdeling(n)
        stukken.append(s)
        lengte += len(s.encode("utf-8"))
        n += 1
    stukken.append(STAART)
    with open(pad, "w", encoding="utf-8") as f:
        f.write("".join(stukken))
    return pad


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--map", default=os.path.join(WORTEL, "build", "controle_bench", "web"))
    a.add_argument("--megabytes", type=float, default=8)
    a.add_argument("--herhalingen", type=int, default=3)
    a.add_argument("--geen-bouw", action="store_true")
    args = a.parse_args()
    os.makedirs(args.map, exist_ok=True)
    pagina = maak_pagina(os.path.join(args.map, "pagina.html"), int(args.megabytes * 1000 * 1000))
    bouwmap = os.path.join(WORTEL, "build", "controle_bench", "bouw")
    quorvel = os.path.join(bouwmap, "quorvel") if args.geen_bouw else bouw(bouwmap)
    orakel = os.path.join(WORTEL, "tests", "orakels", "axe_feiten.mjs")
    meet_rijen([
        ("Quorvel", [quorvel, "--proef-controleren", pagina, "r.txt"]),
        ("tidy -q -e", ["tidy", "-q", "-e", pagina]),
        ("axe-core (node)", ["node", orakel, pagina]),
    ], args.herhalingen)


if __name__ == "__main__":
    main()
