#!/usr/bin/env bash
# Makes the installer of a Windows build folder with makensis: Quorvel.exe
# and onderdelen/ are gathered in a folder beside the installer and packed by
# quorvel.nsi. When QUORVEL_TEKEN_CERT and QUORVEL_TEKEN_SLEUTEL name a
# certificate and its private key (PEM files), the program, the PDF engine,
# the installer and its uninstaller are signed; without them the installer
# is unsigned, and this says so. QUORVEL_INSTALLATIE_SNEL=1 packs quickly.
# Usage: maak_installatie.sh BUILD_FOLDER VERSION INSTALLER
set -euo pipefail
bouw=$(realpath "$1")
versie=$2
uitvoer=$(realpath -m "$3")
hier=$(dirname "$(realpath "$0")")

if ! [[ "$versie" =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "maak_installatie.sh: version \"$versie\" is not four numbers" >&2
  exit 1
fi
for nodig in "$bouw/Quorvel.exe" "$bouw/onderdelen/pdfium.dll"; do
  [ -f "$nodig" ] || { echo "maak_installatie.sh: $nodig is missing; build the windows preset first" >&2; exit 1; }
done

tekenen=
if [ -n "${QUORVEL_TEKEN_CERT:-}" ] || [ -n "${QUORVEL_TEKEN_SLEUTEL:-}" ]; then
  for f in "${QUORVEL_TEKEN_CERT:-}" "${QUORVEL_TEKEN_SLEUTEL:-}"; do
    [ -f "$f" ] || { echo "maak_installatie.sh: QUORVEL_TEKEN_CERT and QUORVEL_TEKEN_SLEUTEL must both name a file (\"$f\")" >&2; exit 1; }
  done
  tekenen=yes
fi

inhoud="$uitvoer.inhoud"
rm -rf "$inhoud"
mkdir -p "$inhoud"
trap 'rm -rf "$inhoud"' EXIT
cp "$bouw/Quorvel.exe" "$inhoud/"
# The engine, its fonts and their licences; no link libraries.
cp -rL "$bouw/onderdelen" "$inhoud/"
find "$inhoud/onderdelen" -name '*.a' -delete

opties=(-V2 -NOCD "-DVERSIE=$versie" "-DINHOUD=$inhoud" "-DUITVOER=$uitvoer")
# QUORVEL_INSTALLATIE_SNEL=1 packs quickly and larger (the tests).
[ -n "${QUORVEL_INSTALLATIE_SNEL:-}" ] && opties+=(-DSNEL)
if [ -n "$tekenen" ]; then
  bash "$hier/teken.sh" "$inhoud/Quorvel.exe"
  bash "$hier/teken.sh" "$inhoud/onderdelen/pdfium.dll"
  opties+=("-DTEKENEN=bash $hier/teken.sh")
fi
makensis "${opties[@]}" "$hier/quorvel.nsi"
if [ -n "$tekenen" ]; then
  echo "Installer: $uitvoer (signed with $QUORVEL_TEKEN_CERT)"
else
  echo "Installer: $uitvoer"
  echo "NOTE: this installer and the program in it are UNSIGNED (QUORVEL_TEKEN_CERT and QUORVEL_TEKEN_SLEUTEL are not set); the update check of an installed Quorvel refuses an unsigned installer."
fi
