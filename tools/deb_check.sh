#!/bin/sh
# tools/deb_check.sh BUILD [--install]: checks the Debian package that `make deb` built in BUILD
# (build-deb): its file list is the programs, their data and the manual pages, no more and no less; its
# dependencies name the font packages and the shared libraries; lintian, where installed, finds no error. With --install
# (as root) it is installed with apt, converts examples/sample.xhtml from /usr/bin as the build
# does, and is removed again.
set -eu
build=$(cd "${1:?usage: deb_check.sh BUILD [--install]}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb_check: $*" >&2; exit 1; }

deb=$(ls "$build"/package/*.deb 2>/dev/null) || fail "no package in $build/package: make deb first"
name=$(dpkg-deb -f "$deb" Package)

# The files it holds, against those it should: the speech rules as the build copies them.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort > "$work/files.txt"
{
    for f in bin/Ostrevel bin/Tavenor share/man/man1/Ostrevel.1.gz share/man/man1/Tavenor.1.gz \
             "share/doc/$name/copyright" "share/doc/$name/changelog.gz" "share/doc/$name/examples/convert-folder.sh" \
             "share/$name/fontconfig.txt" "share/$name/fontinfo.ini" "share/$name/fonts.conf"; do
        echo "./usr/$f"
    done
    (cd "$build/SpeechRules" && find . -type f | sed "s#^\./#./usr/share/$name/SpeechRules/#")
} | sort > "$work/expected.txt"
diff "$work/expected.txt" "$work/files.txt" > "$work/diff.txt" || fail "the package's files are not the expected ones:
$(cat "$work/diff.txt")"
# Every folder and file root's.
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' || fail "files not owned by root"
depends=$(dpkg-deb -f "$deb" Depends)
for font in fonts-liberation2 fonts-stix fonts-urw-base35 fonts-dejavu-core libc6 libfontconfig1 libfreetype6; do
    echo "$depends" | grep -q "$font" || fail "the package does not depend on $font: $depends"
done

if command -v lintian > /dev/null 2>&1; then
    lintian --fail-on error --suppress-tags-from-file "$source/tools/debian/lintian-suppressed" "$deb" \
        > "$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
    cat "$work/lintian.txt"
else
    echo "deb_check: lintian is not installed, not run"
fi

if [ "${2:-}" = "--install" ]; then
    [ "$(id -u)" = 0 ] || fail "--install needs root"
    export ULVO_CACHE_DIR= ULVO_REGISTRY_DIR="$work/registry"
    mkdir -p "$ULVO_REGISTRY_DIR"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" > "$work/apt.log" 2>&1 ||
        fail "apt could not install the package: $(tail -n 20 "$work/apt.log")"
    for bin in "$build/bin" /usr/bin; do
        out="$work/out-$(echo "$bin" | tr / _)"
        mkdir -p "$out"
        cp "$source/examples/sample.xhtml" "$out/sample.xhtml"
        "$bin/Tavenor" -inputdoc "$out/sample.xhtml" -imagetype png -alttext true > "$out/log.txt" 2>&1 ||
            fail "$bin/Tavenor failed: $(cat "$out/log.txt")"
        rm "$out/log.txt"
    done
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$name" > "$work/apt.log" 2>&1 ||
        fail "apt could not remove the package: $(tail -n 20 "$work/apt.log")"
    diff -r "$work/out-$(echo "$build/bin" | tr / _)" "$work/out-_usr_bin" > /dev/null ||
        fail "the packaged Tavenor converts the sample otherwise than the build's"
    [ -e /usr/share/"$name" ] && fail "removing the package left /usr/share/$name"
    echo "deb_check: installed with apt, converted the sample as the build does, removed"
fi
echo "deb_check: $(basename "$deb"): files, dependencies and lintian are right"
