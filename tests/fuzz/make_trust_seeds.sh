#!/usr/bin/env bash
# Writes the seeds of trust_forms_fuzz: a P-256 public key in DER and in base64, and a
# signature. The key pair is made here and thrown away; only public bytes are kept.
set -euo pipefail
seeds=$(cd "$(dirname "$0")" && pwd)/corpus/trust_forms
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$seeds"
openssl ecparam -name prime256v1 -genkey -noout -out "$work/key.pem"
openssl pkey -in "$work/key.pem" -pubout -outform DER -out "$seeds/public_key"
base64 -w 0 "$seeds/public_key" >"$seeds/public_key_base64"
printf 'release list' | openssl dgst -sha256 -sign "$work/key.pem" -out "$seeds/signature"
