#!/bin/sh
# Runs every fuzz target of a fuzz build, seeded, within one total time budget.
# usage: run-fuzzers.sh BUILD_DIR [TOTAL_SECONDS [PARALLEL [FILTER]]]
#   BUILD_DIR      a build of the fuzz preset (it lists its targets in fuzz-targets.txt)
#   TOTAL_SECONDS  wall-clock budget for all targets together (default 360)
#   PARALLEL       targets run at once (default 2); the budget is shared out evenly
#   FILTER         only targets whose name contains it
# Each target starts from a copy of its seed folder (the seeds in the source tree stay as they
# are) with its dictionary. Prints the executions and coverage of each target; exits 1 when any
# target crashed, leaked or timed out (its crash input and log are kept in BUILD_DIR/fuzz-runs).
set -eu

build=${1:?usage: run-fuzzers.sh BUILD_DIR [TOTAL_SECONDS [PARALLEL [FILTER]]]}
total=${2:-360}
parallel=${3:-2}
filter=${4:-}
build=$(cd "$build" && pwd)
list="$build/fuzz-targets.txt"
[ -f "$list" ] || { echo "run-fuzzers: no $list (configure and build the fuzz preset first)" >&2; exit 2; }

runs="$build/fuzz-runs"
rm -rf "$runs"
mkdir -p "$runs"
tab=$(printf '\t')
grep -v '^$' "$list" | while IFS="$tab" read -r name binary corpus dict; do
    case "$name" in *"$filter"*) printf '%s\t%s\t%s\t%s\n' "$name" "$binary" "$corpus" "$dict" ;; esac
done > "$runs/targets.txt"
count=$(wc -l < "$runs/targets.txt")
[ "$count" -gt 0 ] || { echo "run-fuzzers: no target matches '$filter'" >&2; exit 2; }
# Lanes run ceil(count / parallel) targets one after another; a second per target is startup.
rounds=$(((count + parallel - 1) / parallel))
each=$((total / rounds - 1))
[ "$each" -ge 1 ] || each=1
echo "run-fuzzers: $count targets, $parallel at a time, ${each}s each (budget ${total}s)"

# One target: fresh working corpus from its seeds, then libFuzzer for its share of the budget.
run_one() {
    name=$1 binary=$2 corpus=$3 dict=$4
    work="$runs/$name"
    mkdir -p "$work/corpus"
    [ -n "$corpus" ] && [ -d "$corpus" ] && cp -R "$corpus/." "$work/corpus/" 2>/dev/null || true
    seeds=$(find "$work/corpus" -type f | wc -l)
    set -- -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/" -close_fd_mask=3
    [ -n "$dict" ] && set -- "$@" -dict="$dict"
    status=0
    (cd "$work" && "$binary" "$@" "$work/corpus") > "$work/log" 2>&1 || status=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$work/log" | tail -1 | sed 's/cov: //')
    if [ "$status" -eq 0 ]; then
        echo "$name: ${execs:-?} executions, coverage ${cov:-?}, $seeds seeds, ok"
    else
        echo "$name: FAILED (exit $status) after ${execs:-?} executions; see $work/log"
        grep -m3 -E 'ERROR: |SUMMARY: |Test unit written' "$work/log" | sed 's/^/    /'
        touch "$runs/failed"
    fi
}

# PARALLEL lanes, each taking every PARALLEL-th target.
lane=0
while [ "$lane" -lt "$parallel" ]; do
    (
        n=0
        while IFS="$tab" read -r name binary corpus dict; do
            [ $((n % parallel)) -eq "$lane" ] && run_one "$name" "$binary" "$corpus" "$dict"
            n=$((n + 1))
        done < "$runs/targets.txt"
    ) &
    lane=$((lane + 1))
done
wait
[ ! -e "$runs/failed" ]
