#!/usr/bin/env python3
"""Makes the picture of fixtures/product/ that the product self-test reads:
a QR code whose text holds quotation marks, a line feed and a backslash,
drawn by qrencode. Run again only to change it; the picture is committed."""
import os
import subprocess

HIER = os.path.dirname(os.path.abspath(__file__))
MAP = os.path.join(HIER, "fixtures", "product")

# The text the test expects back, escaped, in the self-test's report.
TEKST = 'Bon "Kaas & co"\nMap C:\\bonnen'


def main():
    os.makedirs(MAP, exist_ok=True)
    subprocess.run(["qrencode", "-s", "4", "-m", "4", "-o", os.path.join(MAP, "qr_aanhalingstekens.png"), TEKST],
                   check=True)


if __name__ == "__main__":
    main()
