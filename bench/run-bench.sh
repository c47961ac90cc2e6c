#!/bin/sh
# Runs every benchmark executable of a build directory; an argument narrows by name.
set -eu
BUILD=$1
FILTER=${2:-}
found=0
for exe in $(find "$BUILD/bench" -type f -perm -u+x -name '*_bench' | sort); do
    case "$(basename "$exe")" in *"$FILTER"*) ;; *) continue ;; esac
    found=1
    echo "== $(basename "$exe")"
    "$exe" --benchmark_counters_tabular=true
done
[ "$found" = 1 ] || echo "no benchmarks matched '$FILTER'"
