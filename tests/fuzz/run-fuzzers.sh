#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build tree for a while, each on a scratch copy of its corpus,
# so the corpus in the repository is never written:
#
#     tests/fuzz/run-fuzzers.sh BUILD_DIR [SECONDS]     (SECONDS defaults to 60)
#
# An input that crashes, trips a sanitizer or a check, runs longer than 10 seconds or makes the
# process use more than 1024 MB is a finding: libFuzzer stops and writes it to
# BUILD_DIR/fuzz/<target>/findings/. Exits 1 when any target found something.
set -uo pipefail

build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd)

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# target, corpus folder, largest input, dictionary (- for none)
targets=(
    "fuzz_project_reader project 20000 project.dict"
    "fuzz_image_loader image 2478 -"
    "fuzz_source_importer source 32768 source.dict"
    "fuzz_source_generator image 2478 -"
    "fuzz_hexpack hexpack 8192 hexpack.dict"
    "fuzz_edit_session edit 4096 -"
)

failed=()
for entry in "${targets[@]}"; do
    read -r name corpus max_len dict <<<"$entry"
    binary=$build/tests/fuzz/$name
    if [ ! -x "$binary" ]; then
        echo "$name: $binary is not built" >&2
        failed+=("$name")
        continue
    fi
    work=$build/fuzz/$name
    rm -rf "$work"
    mkdir -p "$work/corpus" "$work/findings"
    cp "$here/corpus/$corpus"/* "$work/corpus/"

    dict_arg=()
    if [ "$dict" != "-" ]; then
        dict_arg=(-dict="$here/$dict")
    fi

    echo "== $name: $seconds s on a copy of tests/fuzz/corpus/$corpus (log: $work/fuzz.log)"
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len="$max_len" \
        "${dict_arg[@]}" -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" \
        >"$work/fuzz.log" 2>&1
    status=$?
    grep -E 'DONE|^stat::number_of_executed_units|^stat::peak_rss_mb' "$work/fuzz.log"
    if [ $status -ne 0 ]; then
        echo "$name: FINDING (exit $status); input and log in $work" >&2
        grep -E 'ERROR|FINDING|SUMMARY|Test unit written' "$work/fuzz.log" >&2
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found something in: ${failed[*]}" >&2
    exit 1
fi
echo "fuzzing found nothing"
