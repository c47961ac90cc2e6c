#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing; with --bench also the
# ones the benchmarks measure against (nginx, lua-cjson, spdlog: installing nginx starts a web
# server, so only `./kx bench` asks for them).
# Idempotent: a machine that has everything is left alone and nothing is downloaded.
set -eu

PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
libgtest-dev libgmock-dev libbenchmark-dev
libluajit2-5.1-dev rapidjson-dev libcurl4-openssl-dev libasio-dev zlib1g-dev libzip-dev
libssl-dev libstb-dev libfmt-dev libcpp-httplib-dev libcli11-dev libsndfile1-dev sox libgcc-12-dev
zip unzip python3 curl"
BENCH_PACKAGES="nginx lua-cjson libspdlog-dev"

case "${1:-}" in
    --bench) PACKAGES="$PACKAGES $BENCH_PACKAGES" ;;
    "") ;;
    *) echo "usage: setup-deps.sh [--bench]" >&2; exit 2 ;;
esac

missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done

[ -z "$missing" ] && exit 0

echo "kx setup: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "kx setup: missing packages:$missing (run as root or install sudo)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
