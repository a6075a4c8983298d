#!/usr/bin/env bash
# Installs every Debian package that the two builds and all tests need.
# Safe to run again: apt-get only installs what is missing.
set -euo pipefail

pakketten=(
  # builds
  build-essential cmake ninja-build pkg-config ccache lld
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  clang libclang-rt-14-dev
  # libraries
  googletest libgtest-dev libgmock-dev
  zlib1g-dev libsodium-dev nlohmann-json3-dev
  # Windows tests
  wine wine64 xvfb xauth x11-utils
  # test tools
  iproute2 util-linux python3 unicode-data
  # the dates and bank account numbers of the post tests are compared with these
  python3-stdnum
  # the reminder task file and the calendar file are read back with these
  libxml2-utils python3-icalendar python3-vobject ical2html
  # the Word documents the letters are saved as are read back with these
  python3-docx libreoffice-writer-nogui unzip
  # the mDNS responder that the scanner search's tests ask
  avahi-daemon
  # scanimage with sane-airscan, the eSCL client that judges the stand-in scanner
  sane-airscan sane-utils
  # PDF engine: JPEG decoder headers, oracles and fixture tools
  libstb-dev poppler-utils qpdf python3-reportlab python3-pikepdf
  # PDF engine: the JBIG2 decoder that judges ours (tests and benchmark)
  jbig2dec
  # PDF engine: substitutes for fonts that are not embedded (shipped in onderdelen/)
  fonts-liberation2 fonts-texgyre fonts-dejavu-core fonts-droid-fallback
  # PDF engine: predefined CMaps and CID-to-Unicode tables, built into the engine
  poppler-data
  # PDF engine: JPEG 2000 fixtures and their judge (opj_compress, opj_decompress), PDFs around them
  libopenjp2-tools img2pdf
  # HTTP client of the Linux build; throw-away certificates for its tests
  libcurl4-openssl-dev openssl
  # text recognition in the Linux build (Tesseract with Dutch and English)
  libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-nld tesseract-ocr-eng
  # the document readers' benchmark compares with these converters
  docx2txt xlsx2csv odt2txt catdoc w3m time
  # image files in the Linux build
  libpng-dev libjpeg62-turbo-dev libtiff-dev libwebp-dev libgif-dev
  # the code reader's oracle test and benchmark: code makers, ImageMagick for
  # photographed pictures, and ZXing-C++ and zbarimg as readers to agree with
  zint qrencode imagemagick zbar-tools libzxing-dev
  # test oracles (tests/orakels) run with node
  nodejs
  # the installer (makensis), its signature (osslsigncode) and the judge of its
  # version resource (exiftool)
  nsis osslsigncode libimage-exiftool-perl
  # the model tests' file server (ranges, 206 and 416 from a server of its own)
  nginx-light
)

# Tools that only remake committed fixtures, never needed by the tests:
# "bash scripts/setup.sh --fixtures" (LibreOffice for the Writer form and
# the workbooks of dates).
if [ "${1:-}" = "--fixtures" ]; then
  pakketten+=(libreoffice-writer-nogui libreoffice-calc-nogui python3-uno python3-pil)
fi

# Programs that only the benchmarks compare with, never needed by the tests:
# "bash scripts/setup.sh --benchmarks" (tidy beside the web-page check).
if [ "${1:-}" = "--benchmarks" ]; then
  pakketten+=(tidy)
fi

# The real PDFs the engine's text is compared on: the documentation
# packages named in the corpus manifest (its first column; "-" is a fixture).
korpus="$(dirname "$0")/../tests/pdfmotor/korpus.tsv"
while IFS= read -r p; do pakketten+=("$p"); done < <(awk -F'\t' 'NR > 1 && $1 != "-" && !gezien[$1]++ { print $1 }' "$korpus")

ontbreekt=()
for p in "${pakketten[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    ontbreekt+=("$p")
  fi
done

if [ ${#ontbreekt[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${ontbreekt[@]}"
fi

# The test oracles' npm packages (PDFium as WebAssembly, axe-core over jsdom),
# exactly as locked; installed again only when the lock file changed.
orakels="$(dirname "$0")/../tests/orakels"
if ! cmp -s "$orakels/package-lock.json" "$orakels/node_modules/.quorvel-lock"; then
  (cd "$orakels" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$orakels/package-lock.json" "$orakels/node_modules/.quorvel-lock"
fi
