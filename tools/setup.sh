#!/bin/sh
# tools/setup.sh: installs the Debian packages that building and testing need, when any is missing.
# Runs apt-get update once, and only when something has to be installed.
set -e

PACKAGES="
build-essential cmake ninja-build ccache pkg-config python3
zlib1g-dev libexpat1-dev libfreetype-dev libfontconfig-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-liberation2 fonts-stix fonts-urw-base35 fonts-dejavu-core
unicode-data w3c-sgml-lib python3-fonttools python3-pil python3-numpy librsvg2-bin
libpng-dev libgif-dev libxml2-dev ghostscript pngcheck chromium espeak-ng
clang libclang-rt-14-dev lld
parallel groff-base man-db lintian file
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "setup: installing$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
