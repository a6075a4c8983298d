#!/usr/bin/env bash
# Signs a Windows program file in place with osslsigncode (Authenticode,
# SHA-256), with the certificate and private key (PEM) that
# QUORVEL_TEKEN_CERT and QUORVEL_TEKEN_SLEUTEL name.
# Usage: teken.sh FILE
set -euo pipefail
bestand=$1
osslsigncode sign -certs "$QUORVEL_TEKEN_CERT" -key "$QUORVEL_TEKEN_SLEUTEL" -h sha256 \
  -n Quorvel -in "$bestand" -out "$bestand.getekend" >/dev/null
mv -f "$bestand.getekend" "$bestand"
