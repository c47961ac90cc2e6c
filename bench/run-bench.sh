#!/bin/sh
# Runs every benchmark executable of a build directory; an argument narrows by name. Fails when
# nothing matches or a benchmark fails.
set -eu
BUILD=$1
FILTER=${2:-}
found=0
failed=""
for exe in $(find "$BUILD/bench" -type f -perm -u+x -name '*_bench' | sort); do
    case "$(basename "$exe")" in *"$FILTER"*) ;; *) continue ;; esac
    found=1
    echo "== $(basename "$exe")"
    "$exe" --benchmark_counters_tabular=true || failed="$failed $(basename "$exe")"
done
if [ "$found" = 0 ]; then
    echo "run-bench.sh: no benchmark matches '$FILTER'" >&2
    exit 1
fi
if [ -n "$failed" ]; then
    echo "run-bench.sh: failed:$failed" >&2
    exit 1
fi
