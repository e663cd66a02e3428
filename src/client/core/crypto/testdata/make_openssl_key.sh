#!/bin/sh
# Test fixture, run once at build time: the file key of a password and salt made by the command line
# alone (SHA-256 of password and salt, then 999 more rounds of `openssl dgst`), so the reader's own
# key derivation is checked against an independent maker.
#   make_openssl_key.sh OUT_DIR PASSWORD SALT_HEX   -> OUT_DIR/salt, OUT_DIR/key.hex
set -eu
out="$1"
mkdir -p "$out"
cd "$out"
printf '%s' "$2" > pw
printf '%s' "$3" | xxd -r -p > salt
cat pw salt | openssl dgst -sha256 -binary > k
i=1
while [ "$i" -lt 1000 ]; do
  openssl dgst -sha256 -binary < k > k2
  mv k2 k
  i=$((i + 1))
done
xxd -p -c 64 k > key.hex.tmp
mv key.hex.tmp key.hex
rm -f pw k
