#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/CMakeLists.txt as libFuzzer programs with
# AddressSanitizer and UndefinedBehaviorSanitizer (the "fuzz" preset: clang,
# QUORVEL_FUZZ) and runs each one briefly.
#
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET [NAME_PART ...]]
#   SECONDS_PER_TARGET  run time of each target (default 20)
#   NAME_PART ...       only the targets whose name contains one of them
# FUZZ_BOUW chooses the build folder (default build/fuzz); runs at the same
# time need folders of their own.
#
# Seeds (files up to 1 MB from the target's seed folders) are copied into
# FUZZ_BOUW/korpus/NAME, which keeps growing from run to run; a crash or a
# hang (30 s on one input) leaves its input in FUZZ_BOUW/vondsten/NAME/.
# The exit code is 1 when the build failed or any target found something.
set -uo pipefail

wortel=$(cd "$(dirname "$0")/.." && pwd)
tijd=${1:-20}
shift || true
filters=("$@")
bouw=${FUZZ_BOUW:-"$wortel/build/fuzz"}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$wortel} CCACHE_NOHASHDIR=1

mkdir -p "$bouw/korpus" "$bouw/vondsten"
if ! (cd "$wortel" && cmake --preset fuzz -B "$bouw") > "$bouw/instellen.log" 2>&1; then
  tail -n 20 "$bouw/instellen.log"
  echo "!! instellen mislukt (zie $bouw/instellen.log)"
  exit 1
fi

# Each line of fuzzdoelen.txt: a target's name, then its seed folders.
namen=()
declare -A zaden
while read -r naam mappen; do
  [ -n "$naam" ] || continue
  if [ ${#filters[@]} -gt 0 ]; then
    gekozen=0
    for f in "${filters[@]}"; do [[ "$naam" == *"$f"* ]] && gekozen=1; done
    [ $gekozen -eq 1 ] || continue
  fi
  namen+=("$naam")
  zaden[$naam]=$mappen
done < "$bouw/fuzzdoelen.txt"
if [ ${#namen[@]} -eq 0 ]; then
  echo "Geen doelen gekozen."
  exit 1
fi

echo "== bouwen: ${namen[*]}"
if ! cmake --build "$bouw" --target "${namen[@]}" -j "${FUZZ_TAKEN:-$(nproc)}" > "$bouw/bouwlog" 2>&1; then
  grep -E "error|FAILED" "$bouw/bouwlog" | head -n 20
  echo "!! bouwen mislukt (zie $bouw/bouwlog)"
  exit 1
fi

mislukt=()
for naam in "${namen[@]}"; do
  korpus="$bouw/korpus/$naam"
  mkdir -p "$korpus" "$bouw/vondsten/$naam"
  # Seeds keep their folder in their name: two folders may both hold a
  # "brief.pdf", and the second must not be skipped as already present.
  for m in ${zaden[$naam]}; do
    [ -d "$m" ] || continue
    voorvoegsel=$(basename "$m")
    while IFS= read -r -d '' rel; do
      cp -n "$m/$rel" "$korpus/${voorvoegsel}_${rel//\//_}" 2>/dev/null
    done < <(find "$m" -type f -size -1025k -printf '%P\0')
  done

  echo "== $naam: $tijd seconden"
  if "$bouw/fuzz/$naam" -max_total_time="$tijd" -timeout=30 -rss_limit_mb=2560 \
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
