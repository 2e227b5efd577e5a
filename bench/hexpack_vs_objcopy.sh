#!/usr/bin/env bash
# Times HEXPACK against binutils' objcopy on the same Intel HEX input: a full image of 16-byte
# records (65535 bytes, the most MemSize can address), converted to BIX by both, and to
# compressed IIC by HEXPACK. Prints the median times and the ratio HEXPACK / objcopy.
#   usage: bench/hexpack_vs_objcopy.sh [path to HEXPACK]   (default: build/bin/HEXPACK)
# Environment: RUNS (default 200), WARMUP (default 10).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
hexpack="$(realpath "${1:-$root/build/bin/HEXPACK}")"
runs="${RUNS:-200}"
warmup="${WARMUP:-10}"

for tool in hyperfine objcopy awk; do
    command -v "$tool" >/dev/null || { echo "hexpack_vs_objcopy.sh: $tool not found" >&2; exit 1; }
done
[ -x "$hexpack" ] || { echo "hexpack_vs_objcopy.sh: $hexpack not built" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" # the commands below name their files relative to it

# 4096 data records of 16 bytes (the last one 15) from 0x0000 up, then the end record.
awk 'BEGIN {
    for (a = 0; a < 65535; a += 16) {
        n = 65535 - a; if (n > 16) n = 16
        line = sprintf(":%02X%04X00", n, a); sum = n + int(a / 256) + a % 256
        for (i = 0; i < n; i++) { b = (a + i) * 7 % 256; line = line sprintf("%02X", b); sum += b }
        printf "%s%02X\n", line, (256 - sum % 256) % 256
    }
    print ":00000001FF"
}' >fw.hex

# Both must produce the same image before their times mean anything.
"$hexpack" -M 0xFFFF -O hexpack.bix fw.hex >/dev/null
objcopy -I ihex -O binary fw.hex objcopy.bix
cmp -s hexpack.bix objcopy.bix || { echo "hexpack_vs_objcopy.sh: BIX outputs differ" >&2; exit 1; }

hyperfine --shell=none --warmup "$warmup" --runs "$runs" --export-csv times.csv \
    -n "HEXPACK BIX" "$hexpack -M 0xFFFF -O hexpack.bix fw.hex" \
    -n "objcopy BIX" "objcopy -I ihex -O binary fw.hex objcopy.bix" \
    -n "HEXPACK IIC compressed" "$hexpack -IC -M 0xFFFF -O hexpack.iic fw.hex"

# times.csv: command,mean,stddev,median,user,system,min,max (seconds)
awk -F, 'NR > 1 { median[$1] = $4 }
END {
    printf "\nmedian HEXPACK BIX            %8.3f ms\n", median["HEXPACK BIX"] * 1000
    printf "median objcopy BIX            %8.3f ms\n", median["objcopy BIX"] * 1000
    printf "median HEXPACK IIC compressed %8.3f ms\n", median["HEXPACK IIC compressed"] * 1000
    printf "ratio HEXPACK / objcopy (BIX) %8.3f\n", median["HEXPACK BIX"] / median["objcopy BIX"]
    printf "ratio HEXPACK IIC / objcopy   %8.3f\n", median["HEXPACK IIC compressed"] / median["objcopy BIX"]
}' times.csv
