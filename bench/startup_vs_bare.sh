#!/usr/bin/env bash
# Times the whole process of the Designer starting with the sample project, showing and painting
# its main window and quitting (TARV_DESIGNER_EXIT_AFTER_PAINT=1), against a bare QMainWindow
# program built in the same tree doing the same, in one hyperfine run, offscreen. Prints the
# median times and the ratio Designer / bare of the medians; the target is at most 1.5.
#   usage: bench/startup_vs_bare.sh [build folder]   (default: build)
# Environment: RUNS (default 60), WARMUP (default 10).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
designer="$build/bin/Designer"
sample="$build/bin/fifo/fifo.tvp"
bare="$build/bench/BareMainWindow"
runs="${RUNS:-60}"
warmup="${WARMUP:-10}"

fail() { echo "startup_vs_bare.sh: $*" >&2; exit 1; }
for tool in hyperfine awk timeout; do
    command -v "$tool" >/dev/null || fail "$tool not found"
done
for f in "$designer" "$bare"; do
    [ -x "$f" ] || fail "$f not built"
done
[ -f "$sample" ] || fail "$sample not built"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Settings of a user who has run the program before and turned the start-up help off, so no help
# window opens; no system settings at all.
mkdir -p "$work/config/Varnel" "$work/system"
cat >"$work/config/Varnel/TARV Designer.ini" <<'EOF'
[Software]
Varnel\TARV%20Designer\Settings\FirstInvoc=0
Varnel\TARV%20Designer\Settings\HelpAutoShow=0
Varnel\TARV%20Designer\Settings\ProjDir=
Varnel\TARV%20Designer\Settings\Defaults\StartDocType=0
EOF
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/system"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen TARV_DESIGNER_EXIT_AFTER_PAINT=1

# Both must start, paint and end by themselves before their times mean anything.
ends_alone() {
    local rc=0
    timeout 30 "$@" >"$work/out" 2>&1 || rc=$?
    [ $rc -eq 0 ] || fail "$* did not quit after its first paint (exit $rc): $(head -c 500 "$work/out")"
}
ends_alone "$designer" "$sample"
ends_alone "$bare"

hyperfine --shell=none --warmup "$warmup" --runs "$runs" --export-csv "$work/times.csv" \
    -n "Designer" "$(printf '%q %q' "$designer" "$sample")" \
    -n "bare QMainWindow" "$(printf '%q' "$bare")"

# times.csv: command,mean,stddev,median,user,system,min,max (seconds). The median is the figure;
# the fastest runs show what is left when the machine is busy with other work.
awk -F, 'NR > 1 { median[$1] = $4; fastest[$1] = $7 }
END {
    ratio = median["Designer"] / median["bare QMainWindow"]
    printf "\nmedian Designer with the sample %8.1f ms   fastest %6.1f ms\n",
        median["Designer"] * 1000, fastest["Designer"] * 1000
    printf "median bare QMainWindow         %8.1f ms   fastest %6.1f ms\n",
        median["bare QMainWindow"] * 1000, fastest["bare QMainWindow"] * 1000
    printf "ratio Designer / bare           %8.2f      fastest %6.2f (target at most 1.5: %s)\n",
        ratio, fastest["Designer"] / fastest["bare QMainWindow"], ratio <= 1.5 ? "met" : "NOT met"
}' "$work/times.csv"
