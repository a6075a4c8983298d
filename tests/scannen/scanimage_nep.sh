#!/usr/bin/env bash
# scanimage with sane-airscan, an eSCL client written by others, scans from the
# stand-in scanner: one page from the glass plate, then the feeder until it is
# empty. Its pages must have the size and colour that the client asked for,
# and carry the stand-in's words. A feeder that stops at its second sheet
# (answered 404 or 500, its status saying the paper jammed) is a jam to it.
#   scanimage_nep.sh STAND_IN_MAP WORK_MAP
set -euo pipefail
nep="$1"
werk="$2"
rm -rf "$werk"
mkdir -p "$werk/sane"
poort="$(cat "$nep/poort")"
echo airscan > "$werk/sane/dll.conf"
{
  printf '[devices]\n"Stand-in" = http://127.0.0.1:%s/eSCL, eSCL\n' "$poort"
  for s in 404 500; do
    printf '"Vast%s" = http://127.0.0.1:%s/nep/stop=1:%s:ScannerAdfJam/eSCL, eSCL\n' "$s" "$poort" "$s"
  done
  printf '[options]\ndiscovery = disable\n'
} > "$werk/sane/airscan.conf"
export SANE_CONFIG_DIR="$werk/sane"
cd "$werk"

fout() { echo "FOUT: $*" >&2; exit 1; }

# The glass plate: airscan asks for colour and its own region (8.5 inches wide).
scanimage -d 'airscan:e0:Stand-in' --format=png --resolution 150 > glas.png
[ "$(identify -format '%w %h %[channels]' glas.png)" = "1275 1754 srgb" ] ||
  fout "glasplaat: $(identify glas.png)"
OMP_THREAD_LIMIT=1 tesseract glas.png - -l nld 2>/dev/null | grep -q "nepscanner" || fout "glasplaat: de woorden van de pagina"

# The feeder: three sheets, then "out of documents".
scanimage -d 'airscan:e0:Stand-in' --source ADF --resolution 75 --format=png --batch=p%d.png 2> adf.log ||
  true
grep -q "Document feeder out of documents" adf.log || fout "invoer: $(cat adf.log)"
grep -q "Batch terminated, 3 pages scanned" adf.log || fout "invoer: $(cat adf.log)"
for p in p1.png p2.png p3.png; do
  [ "$(identify -format '%w %h %[channels]' "$p")" = "637 877 gray" ] || fout "invoer: $(identify "$p")"
done
[ ! -e p4.png ] || fout "invoer: een vierde pagina"

# The feeder that jams at its second sheet, whichever status its fetch gives
# (the devices e1 and e2 of the configuration). airscan fetches the next sheet
# while it still hands the previous one over; on a busy machine the jam then
# comes first and the sheet before it is dropped (the stand-in's log shows
# both fetches answered), so the count may be 0 as well as 1.
i=1
for s in 404 500; do
  scanimage -d "airscan:e$i:Vast$s" --source ADF --resolution 75 --format=png --batch=v$s-%d.png \
    2> vast$s.log || true
  grep -q "Document feeder jammed" vast$s.log || fout "vast $s: $(cat vast$s.log)"
  grep -q -E "Batch terminated, [01] pages? scanned" vast$s.log || fout "vast $s: $(cat vast$s.log)"
  [ ! -e v$s-2.png ] || fout "vast $s: een pagina na de vastgelopen"
  i=$((i + 1))
done
echo "scanimage: glasplaat, invoer en vastgelopen invoer goed"
