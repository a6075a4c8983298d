#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang++) and runs each one briefly.
#
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET [NAME_PART ...]]
#   SECONDS_PER_TARGET  run time of each target (default 20)
#   NAME_PART ...       only the targets whose name contains one of them
# FUZZ_BOUW chooses the work folder (default build/fuzz); runs at the same
# time need folders of their own.
#
# A fuzz file declares in comment lines at its top:
#   // bronnen: kern/zip.cpp kern/utf8.cpp      sources to compile with it (required)
#   // bibliotheken: -lz                        extra link arguments (optional)
#   // zaden: tests/zip/fixtures                seed folders (optional; default
#                                               every tests/*/fixtures folder)
# Paths are relative to the repository. Seeds (files up to 1 MB) are copied
# into build/fuzz/korpus/NAME, which keeps growing from run to run; a crash or
# hang leaves its input in build/fuzz/vondsten/NAME/. The exit code is 1 when
# any target failed to build or found something. Header-only libraries
# (nlohmann, stb) come from a folder of links, as in the CMake build.
set -uo pipefail

wortel=$(cd "$(dirname "$0")/.." && pwd)
tijd=${1:-20}
shift || true
filters=("$@")
bouw=${FUZZ_BOUW:-"$wortel/build/fuzz"}
CXX=${CXX:-clang++}
mkdir -p "$bouw/bin" "$bouw/korpus" "$bouw/vondsten" "$bouw/ingesloten"
for kop in nlohmann stb; do
  [ -e "/usr/include/$kop" ] && [ ! -e "$bouw/ingesloten/$kop" ] && ln -s "/usr/include/$kop" "$bouw/ingesloten/$kop"
done

# fuzz/hulp stands in for headers the fuzz compiler's library lacks (<expected>).
vlaggen=(-std=c++2b -g -O1 -fno-omit-frame-pointer
         -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
         -I"$wortel/fuzz/hulp" -I"$wortel" -isystem "$bouw/ingesloten")

kop() {  # kop FILE KEY: the value of "// KEY:" in the file's first 10 lines
  sed -n "1,10s#^// *$2: *##p" "$1" | head -n1
}

mislukt=()
for bestand in "$wortel"/fuzz/*_fuzz.cpp; do
  [ -e "$bestand" ] || continue
  naam=$(basename "$bestand" .cpp)
  if [ ${#filters[@]} -gt 0 ]; then
    gekozen=0
    for f in "${filters[@]}"; do [[ "$naam" == *"$f"* ]] && gekozen=1; done
    [ $gekozen -eq 1 ] || continue
  fi
  bronnen=()
  for b in $(kop "$bestand" bronnen); do bronnen+=("$wortel/$b"); done
  read -r -a bibliotheken <<< "$(kop "$bestand" bibliotheken)"
  zaden=$(kop "$bestand" zaden)

  echo "== $naam: bouwen"
  if ! "$CXX" "${vlaggen[@]}" "$bestand" "${bronnen[@]}" "${bibliotheken[@]}" -o "$bouw/bin/$naam" \
       2> "$bouw/$naam.bouwlog"; then
    echo "!! $naam: bouwen mislukt (zie $bouw/$naam.bouwlog)"
    tail -n 20 "$bouw/$naam.bouwlog"
    mislukt+=("$naam (bouwen)")
    continue
  fi

  korpus="$bouw/korpus/$naam"
  mkdir -p "$korpus" "$bouw/vondsten/$naam"
  if [ -n "$zaden" ]; then
    mappen=()
    for z in $zaden; do mappen+=("$wortel/$z"); done
  else
    mappen=("$wortel"/tests/*/fixtures)
  fi
  for m in "${mappen[@]}"; do
    [ -d "$m" ] && find "$m" -type f -size -1025k -exec cp -n {} "$korpus/" \; 2>/dev/null
  done

  echo "== $naam: $tijd seconden"
  if "$bouw/bin/$naam" -max_total_time="$tijd" -timeout=10 -rss_limit_mb=2560 \
       -print_final_stats=1 -artifact_prefix="$bouw/vondsten/$naam/" "$korpus" > "$bouw/$naam.log" 2>&1; then
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$bouw/$naam.log" | sed "s/^/   /"
  else
    echo "!! $naam: fout gevonden (zie $bouw/$naam.log)"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$bouw/$naam.log" | head -n 10
    mislukt+=("$naam")
  fi
done

if [ ${#mislukt[@]} -gt 0 ]; then
  echo "Mislukt: ${mislukt[*]}"
  exit 1
fi
echo "Alle doelen zonder vondsten."
