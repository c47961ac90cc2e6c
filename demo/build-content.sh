#!/bin/sh
# Builds the demo's content and application package.
# usage: build-content.sh KXPACK OUT_DIR
#   OUT_DIR/app          the application directory: scenes, streaming assets, built-in content v1
#   OUT_DIR/kxdemo.apk   the same as an application package (with the bundle manager's bundles,
#                        built from demo/bundles, under assets/BundleManager)
#   OUT_DIR/server       what kxserve serves: content v2 under Bundles/Android
# v2 is v1 with demo/content-v2 laid over it, less the folders content-v2/removed.txt lists.
# The sound clips (two music tracks, a click) are made here with sox, into both versions.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: build-content.sh KXPACK OUT_DIR" >&2; exit 2; }
kxpack=$1
out=$2

rm -rf "$out/work" "$out/app" "$out/server" "$out/kxdemo.apk"
mkdir -p "$out/work"

cp -R "$here/content" "$out/work/v1"
mkdir -p "$out/work/v1/Assets/ResSource/Sound"
sound="$out/work/v1/Assets/ResSource/Sound"
sox -n -r 44100 -c 2 "$sound/LoginTheme.ogg" synth 4 sine 262 sine 330 gain -14 fade 0.05 4 0.05
sox -n -r 44100 -c 2 "$sound/LoginTheme2.ogg" synth 4 sine 392 sine 494 gain -14 fade 0.05 4 0.05
sox -n -r 48000 -c 1 "$sound/Click.wav" synth 0.04 square 1200 gain -8 fade 0 0.04 0.03
cp -R "$out/work/v1" "$out/work/v2"
(cd "$here/content-v2" && find Assets -type f) | while read -r file; do
    mkdir -p "$out/work/v2/$(dirname "$file")"
    cp "$here/content-v2/$file" "$out/work/v2/$file"
done
while read -r removed; do
    [ -n "$removed" ] && rm -rf "$out/work/v2/$removed"
done < "$here/content-v2/removed.txt"

cp -R "$here/app" "$out/app"
"$kxpack" content "$out/work/v1" "$out/app/assets/Bundles" --name KX --version 1 --layout builtin
"$kxpack" content "$out/work/v2" "$out/server/Bundles" --name KX --version 2 --layout server
"$kxpack" bundle "$here/bundles/build.json" "$here/bundles" "$out/app/assets/BundleManager"
"$kxpack" app "$out/app" "$out/kxdemo.apk"
rm -rf "$out/work"
