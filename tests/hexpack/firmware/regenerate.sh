#!/usr/bin/env bash
# Compiles the test firmware with SDCC into the Intel HEX files the HEXPACK tests read.
# Run it after changing a program here and commit the .ihx files with it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
command -v sdcc >/dev/null || { echo "regenerate.sh: sdcc not found" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for program in blink table timer; do
    sdcc -mmcs51 --std-c11 -o "$work/$program.ihx" "$here/$program.c"
    cp "$work/$program.ihx" "$here/$program.ihx"
done
