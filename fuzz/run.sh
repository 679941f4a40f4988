#!/bin/sh
# fuzz/run.sh: replays each fuzz target's seeds and regression inputs, then fuzzes it for a
# bounded time, and fails when any target finds something (crash, sanitizer report, leak, an
# input over one second, memory over the limit).
#
# Usage: fuzz/run.sh BUILD_FOLDER SECONDS_PER_TARGET [TARGET...]
#   The targets default to those listed in BUILD_FOLDER/fuzz/targets.txt. Inputs come from
#   fuzz/corpus/<target>/seeds and .../regressions (and .../dict as the dictionary); the corpus
#   grown while fuzzing, the logs and any finding stay in BUILD_FOLDER/fuzz-work/<target>/.
#   FUZZ_RSS_MB sets the memory limit (default 2048); FUZZ_JOBS (default 1) how many targets run
#   at a time, each on its own processor, each report printed whole when its target ends.
set -u
cd "$(dirname "$0")/.."
build=${1:?usage: fuzz/run.sh BUILD_FOLDER SECONDS [TARGET...]}
seconds=${2:?usage: fuzz/run.sh BUILD_FOLDER SECONDS [TARGET...]}
shift 2
targets=${*:-$(cat "$build/fuzz/targets.txt")}
rss=${FUZZ_RSS_MB:-2048}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

jobs=${FUZZ_JOBS:-1}
if [ "$jobs" -gt 1 ] && [ "$(echo $targets | wc -w)" -gt 1 ]; then
    # shellcheck disable=SC2086
    if printf '%s\n' $targets | FUZZ_JOBS=1 xargs -P "$jobs" -I{} \
        sh -c 'report=$(sh fuzz/run.sh "$1" "$2" "$3" 2>&1); rc=$?; printf "%s\n" "$report"; exit $rc' \
        sh "$build" "$seconds" {}; then
        exit 0
    fi
    echo "fuzz: findings or failures (the reports above name the targets)"
    exit 1
fi

failed=""
for target in $targets; do
    bin="$build/fuzz/$target"
    corpus="fuzz/corpus/$target"
    work="$build/fuzz-work/$target"
    if [ ! -x "$bin" ] || [ -z "$(ls -A "$corpus/seeds" 2>/dev/null)" ]; then
        echo "$target: missing its program or its seeds ($bin, $corpus/seeds/)"
        failed="$failed $target"
        continue
    fi
    mkdir -p "$work/corpus"
    rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*
    options="-timeout=1 -rss_limit_mb=$rss -artifact_prefix=$work/"
    dict=""
    [ -f "$corpus/dict" ] && dict="-dict=$corpus/dict"

    # Every kept input once, whole, whatever its size (file arguments: no fuzzing).
    inputs=$(find "$corpus/seeds" "$corpus/regressions" -type f 2>/dev/null | sort)
    # shellcheck disable=SC2086
    if ! "$bin" $options $inputs >"$work/replay.log" 2>&1; then
        echo "$target: FAILED replaying its seeds and regression inputs (log: $work/replay.log)"
        tail -n 30 "$work/replay.log"
        failed="$failed $target"
        continue
    fi

    # The regression inputs were replayed above; fuzzing starts from the seeds only, so that a
    # long regression input sets neither the input length nor the pace.
    dirs="$work/corpus $corpus/seeds"
    # shellcheck disable=SC2086
    timeout -k 10 $((seconds + 300)) "$bin" $options $dict -max_total_time="$seconds" \
        -print_final_stats=1 $dirs >"$work/fuzz.log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log" | tail -n 1)
    size=$(find "$work/corpus" -type f | wc -l)
    if [ $rc -ne 0 ]; then
        echo "$target: FAILED after ${runs:-?} executions (exit $rc, log: $work/fuzz.log)"
        grep -E '^(==[0-9]+==|SUMMARY|.*runtime error)' "$work/fuzz.log" | head -n 10
        ls "$work" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | sed "s|^|  input: $work/|"
        echo "  fix the reader, then keep the input in $corpus/regressions/"
        failed="$failed $target"
    else
        echo "$target: ${runs:-?} executions in $seconds s, no finding (grown corpus: $size inputs)"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzz: findings or failures in:$failed"
    exit 1
fi
