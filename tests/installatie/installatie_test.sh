#!/usr/bin/env bash
# Makes the installers the installer tests need and runs those tests under
# Wine in a prefix of their own (prefix_installatie in the build folder), so
# that the installs and the trusted throw-away certificates stay there. The
# programs it installs know the first certificate as the maker's, as a
# release knows the maker's own.
# Judges outside the program: osslsigncode verify for the signatures and
# exiftool for the installer's version.
# Usage: installatie_test.sh BUILD_FOLDER VERSION TEST_PROGRAM
set -euo pipefail
bouw=$(realpath "$1")
versie=$2
programma=$3
bron=$(realpath "$(dirname "$0")/../..")
map=$(mktemp -d "$bouw/installatie-proef.XXXXXX")
prefixmap="$bouw/prefix_installatie"
# Only the own prefix's server is stopped: before that prefix is chosen below,
# WINEPREFIX is the test run's shared prefix, whose other tests still run.
trap '[ "${WINEPREFIX:-}" = "$prefixmap/wineprefix" ] && { wineserver -k 2>/dev/null || true; }; rm -rf "$map"' EXIT

fout() { echo "installatie_test.sh: $*" >&2; exit 1; }

# A throw-away code-signing certificate, the maker's, and a second one of
# another company.
for naam in proef vreemd; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quorvel $naam" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
    -keyout "$map/$naam.key" -out "$map/$naam.pem" 2>/dev/null
  openssl x509 -in "$map/$naam.pem" -outform DER -out "$map/$naam.der"
done
vingerafdruk() { openssl x509 -in "$1" -noout -fingerprint -sha256 | sed 's/.*=//; s/://g' | tr A-F a-f; }
proef_vinger=$(vingerafdruk "$map/proef.pem")
vreemd_vinger=$(vingerafdruk "$map/vreemd.pem")

# Version N, and N+1: build folders whose program takes the first
# certificate for the maker's; N+1 carries the next version.
IFS=. read -r a b c d <<<"$versie"
volgende="$a.$b.$c.$((d + 1))"
mkdir -p "$map/bouw_eigen" "$map/bouw_volgende"
python3 "$(dirname "$0")/zet_ondertekenaar.py" "$bouw/Quorvel.exe" "$map/bouw_eigen/Quorvel.exe" "$proef_vinger"
python3 "$(dirname "$0")/zet_versie.py" "$map/bouw_eigen/Quorvel.exe" "$map/bouw_volgende/Quorvel.exe" \
  "$versie" "$volgende"
ln -s "$bouw/onderdelen" "$map/bouw_eigen/onderdelen"
ln -s "$bouw/onderdelen" "$map/bouw_volgende/onderdelen"

maak() {  # maak BUILD_FOLDER VERSION NAME CERT_NAME|-
  if [ "$4" = - ]; then
    env -u QUORVEL_TEKEN_CERT -u QUORVEL_TEKEN_SLEUTEL \
      bash "$bron/installatie/maak_installatie.sh" "$1" "$2" "$map/$3" >/dev/null
  else
    QUORVEL_TEKEN_CERT="$map/$4.pem" QUORVEL_TEKEN_SLEUTEL="$map/$4.key" \
      bash "$bron/installatie/maak_installatie.sh" "$1" "$2" "$map/$3" >/dev/null
  fi
}
# Two at a time, packed quickly.
export QUORVEL_INSTALLATIE_SNEL=1
maak "$map/bouw_eigen" "$versie" Quorvel-$versie-setup.exe proef &
eerste=$!
maak "$map/bouw_volgende" "$volgende" Quorvel-$volgende-setup.exe proef
wait "$eerste"
maak "$map/bouw_volgende" "$volgende" Quorvel-ongetekend-setup.exe - &
eerste=$!
maak "$map/bouw_volgende" "$volgende" Quorvel-vreemd-setup.exe vreemd
wait "$eerste"

# A signed installer with one byte changed after signing.
python3 - "$map/Quorvel-$volgende-setup.exe" "$map/Quorvel-beschadigd-setup.exe" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0xFF
open(sys.argv[2], "wb").write(data)
PY

# The download folders as the update check gets them: one ZIP archive each.
python3 - "$map" "$volgende" <<'PY'
import sys, zipfile
map, volgende = sys.argv[1:3]
def zip(naam, bestanden):
    with zipfile.ZipFile(f"{map}/{naam}", "w", zipfile.ZIP_STORED) as z:
        for b in bestanden:
            z.write(f"{map}/{b}", b)
zip("update.zip", [f"Quorvel-{volgende}-setup.exe"])
zip("onveilig.zip", ["Quorvel-ongetekend-setup.exe", "Quorvel-beschadigd-setup.exe", "Quorvel-vreemd-setup.exe"])
PY

for getekend in Quorvel-$versie-setup.exe Quorvel-$volgende-setup.exe; do
  osslsigncode verify -CAfile "$map/proef.pem" -in "$map/$getekend" >/dev/null ||
    fout "osslsigncode does not accept the signed $getekend"
done
for fout_getekend in Quorvel-ongetekend-setup.exe Quorvel-vreemd-setup.exe Quorvel-beschadigd-setup.exe; do
  if osslsigncode verify -CAfile "$map/proef.pem" -in "$map/$fout_getekend" >/dev/null 2>&1; then
    fout "osslsigncode accepts $fout_getekend"
  fi
done
exiftool_versie=$(exiftool -s3 -FileVersionNumber "$map/Quorvel-$versie-setup.exe")
[ "$exiftool_versie" = "$versie" ] || fout "exiftool reads version \"$exiftool_versie\", not $versie"

mkdir -p "$prefixmap"
bash "$bron/scripts/wine-prefix.sh" "$prefixmap"
export WINEPREFIX="$prefixmap/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p
export QUORVEL_PROEF_INSTALLATIE="Z:$map/Quorvel-$versie-setup.exe"
export QUORVEL_PROEF_ONGETEKEND="Z:$map/Quorvel-ongetekend-setup.exe"
export QUORVEL_PROEF_BESCHADIGD="Z:$map/Quorvel-beschadigd-setup.exe"
export QUORVEL_PROEF_VREEMD="Z:$map/Quorvel-vreemd-setup.exe"
export QUORVEL_PROEF_UPDATE_ZIP="Z:$map/update.zip"
export QUORVEL_PROEF_ONVEILIGE_UPDATE_ZIP="Z:$map/onveilig.zip"
export QUORVEL_PROEF_VOLGENDE_VERSIE="$volgende"
export QUORVEL_PROEF_CERT="Z:$map/proef.der"
export QUORVEL_PROEF_VREEMD_CERT="Z:$map/vreemd.der"
export QUORVEL_PROEF_VINGERAFDRUK="$proef_vinger"
export QUORVEL_PROEF_VREEMDE_VINGERAFDRUK="$vreemd_vinger"
export QUORVEL_PROEF_EXIFTOOL_VERSIE="$exiftool_versie"
wine "$programma"
