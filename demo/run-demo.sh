#!/bin/sh
# Runs the demo application in the headless runner.
# usage: run-demo.sh BUILD_DIR [--data DIR]
# Without --data a fresh temporary data directory is used; it is printed at the end either way.
# Exits with the runner's status.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: run-demo.sh BUILD_DIR [--data DIR]" >&2; exit 2; }
build=$1
shift
data=""
while [ $# -gt 0 ]; do
    case "$1" in
        --data)
            [ $# -ge 2 ] || { echo "run-demo.sh: --data needs a directory" >&2; exit 2; }
            data=$2
            shift 2
            ;;
        *) echo "run-demo.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done

runner="$build/tools/kxshell/kxshell"
[ -x "$runner" ] || { echo "run-demo.sh: no runner at $runner (build first)" >&2; exit 2; }
[ -n "$data" ] || data=$(mktemp -d "${TMPDIR:-/tmp}/kx-demo.XXXXXX")

status=0
"$runner" --app "$here/app" --data "$data" || status=$?
echo "demo data directory: $data"
exit "$status"
