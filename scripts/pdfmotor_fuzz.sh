#!/usr/bin/env bash
# Builds the PDF engine's libFuzzer target with clang (outside the CMake
# presets) and runs it on a seed corpus made from the test fixtures.
# Usage: scripts/pdfmotor_fuzz.sh [seconds]   (default 60)
set -euo pipefail
hier=$(cd "$(dirname "$0")/.." && pwd)
bouw="$hier/build/pdfmotor-fuzz"
mkdir -p "$bouw/corpus" "$bouw/ingesloten"
ln -sfn /usr/include/stb "$bouw/ingesloten/stb"
cp -n "$hier"/tests/pdfmotor/fixtures/*.pdf "$bouw/corpus/" 2>/dev/null || true
bronnen=()
for b in objecten document filters versleuteling lettertypen inhoud tekstpagina formulieren schrijven tekenen fpdf_api ccitt; do
  bronnen+=("$hier/pdfmotor/$b.cpp")
done
clang++ -std=c++2b -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$hier" -isystem "$bouw/ingesloten" \
  "${bronnen[@]}" "$hier/tests/pdfmotor/fuzz_doel.cpp" -lz -o "$bouw/pdfmotor_fuzz"
# Run a single file again: build/pdfmotor-fuzz/pdfmotor_fuzz FILE
"$bouw/pdfmotor_fuzz" -max_total_time="${1:-60}" -rss_limit_mb=2048 -timeout=20 -max_len=200000 -artifact_prefix="$bouw/" \
  "$bouw/corpus"
