#!/bin/sh
# Installs the Debian packages the build, the tests and the benchmarks need, when missing.
# Idempotent: a machine that has everything is left alone and nothing is downloaded.
set -eu

PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
libgtest-dev libgmock-dev libbenchmark-dev
libluajit2-5.1-dev rapidjson-dev libcurl4-openssl-dev libasio-dev zlib1g-dev libzip-dev
libssl-dev libstb-dev libfmt-dev libcpp-httplib-dev libfreetype-dev fonts-wqy-microhei
zip unzip python3 curl nginx lua-cjson libspdlog-dev"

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
