#!/bin/sh
# tools/install_check.sh BUILD [--move-build]: installs BUILD into a temporary prefix, moves the
# prefix elsewhere (a relocated install), and checks that the installed programs convert
# examples/sample.xhtml and an expression to the same images and speech as the build's; that
# --help, -h, -? and --version answer on standard output with exit 0; and that the manual pages
# render without a warning and list every option that --help lists. With --move-build the build
# tree is moved away while the installed programs run (and moved back), so that nothing of it
# can be read. Then uninstalls from the manifest and checks that nothing is left, and does the
# same for a staged install (DESTDIR).
set -eu
build=$(cd "${1:?usage: install_check.sh BUILD [--move-build]}" && pwd)
move_build=${2:-}
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
moved=""
# The build's manifest is the user's own install's, which `make uninstall` reads: kept.
[ -f "$build/install_manifest.txt" ] && cp -p "$build/install_manifest.txt" "$work/users_manifest.txt"
cleanup() {
    [ -n "$moved" ] && mv "$moved" "$build"
    if [ -f "$work/users_manifest.txt" ]; then
        cp -p "$work/users_manifest.txt" "$build/install_manifest.txt"
    else
        rm -f "$build/install_manifest.txt"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install_check: $*" >&2; exit 1; }

# Leave the user's font cache and settings alone.
export ULVO_CACHE_DIR=
export ULVO_REGISTRY_DIR="$work/registry"
mkdir -p "$ULVO_REGISTRY_DIR"

cmake --install "$build" --prefix "$work/first" > "$work/install.log"
manifest="$work/install_manifest.txt"
cp "$build/install_manifest.txt" "$manifest"
for f in bin/Tavenor bin/Ostrevel share/man/man1/Tavenor.1.gz share/man/man1/Ostrevel.1.gz; do
    [ -f "$work/first/$f" ] || fail "$f was not installed"
done
# Relocated: the prefix moved whole.
mv "$work/first" "$work/prefix"
prefix="$work/prefix"

convert() {  # convert BIN OUT
    mkdir -p "$2"
    cp "$source/examples/sample.xhtml" "$2/sample.xhtml"
    "$1/Tavenor" -inputdoc "$2/sample.xhtml" -imagetype png -alttext true > "$2.tavenor.log" 2>&1 ||
        fail "$1/Tavenor failed on the sample: $(cat "$2.tavenor.log")"
    expression=$(head -n 1 "$source/examples/corpus/expressions.txt")
    "$1/Ostrevel" -mathml "$expression" -imagetype png -imagefolder "$2" -imagename ostrevel -speechstring \
        > "$2.ostrevel.log" 2>&1 || fail "$1/Ostrevel failed: $(cat "$2.ostrevel.log")"
}
convert "$build/bin" "$work/from-build"
if [ "$move_build" = "--move-build" ]; then
    moved="$build.moved-$$"
    mv "$build" "$moved"
fi
convert "$prefix/bin" "$work/from-prefix"
grep -q 'alttext="[^"]' "$work/from-prefix/sample_out.xhtml" || fail "the installed Tavenor wrote no speech"
diff -r "$work/from-build" "$work/from-prefix" > "$work/diff.txt" ||
    fail "the installed programs' output differs from the build's: $(head -c 2000 "$work/diff.txt")"

for program in Tavenor Ostrevel; do
    for ask in --help -h "-?" "/?"; do
        code=0
        "$prefix/bin/$program" "$ask" > "$work/out.txt" 2> "$work/err.txt" || code=$?
        [ "$code" = 0 ] || fail "$program $ask exited with $code"
        [ -s "$work/err.txt" ] && fail "$program $ask wrote on standard error"
        head -n 1 "$work/out.txt" | grep -q "^Usage: $program -" || fail "$program $ask printed no usage"
    done
    # An answer that cannot be written fails, with a word.
    code=0
    "$prefix/bin/$program" --help > /dev/full 2> "$work/err.txt" || code=$?
    [ "$code" = 1 ] && [ -s "$work/err.txt" ] || fail "$program --help into a full disk exited with $code"
    code=0
    "$prefix/bin/$program" --version > "$work/version.txt" 2>&1 || code=$?
    [ "$code" = 0 ] || fail "$program --version exited with $code"
    grep -Eq "^$program [0-9]+\.[0-9]+\.[0-9]+( \(commit [0-9a-f]+(, with changes)?\))?$" "$work/version.txt" ||
        fail "$program --version printed '$(cat "$work/version.txt")'"

    # The manual page: no warning from groff or man, and every option line of --help in it.
    page="$prefix/share/man/man1/$program.1.gz"
    gzip -dc "$page" | groff -man -ww -z > "$work/groff.txt" 2>&1
    [ -s "$work/groff.txt" ] && fail "groff warns of $program(1): $(cat "$work/groff.txt")"
    MANWIDTH=200 LC_ALL=C man --warnings -l "$page" > "$work/man.txt" 2> "$work/man-err.txt"
    [ -s "$work/man-err.txt" ] && fail "man warns of $program(1): $(cat "$work/man-err.txt")"
    "$prefix/bin/$program" --help | sed -n 's/^   \(-[a-z]*\).*/\1/p' | sort -u > "$work/options.txt"
    [ -s "$work/options.txt" ] || fail "$program --help lists no option"
    while read -r option; do
        grep -q -- "^ *$option\b" "$work/man.txt" || fail "$program(1) does not list $option"
    done < "$work/options.txt"
done
# MANPATH finds the pages of the prefix by name.
MANPATH="$prefix/share/man" man -w Tavenor > /dev/null || fail "man does not find Tavenor(1) under the prefix"

# The manifest lists what was installed (under the first prefix): every file of it goes, and
# nothing is left of the package.
sed "s#^$work/first/#$work/prefix/#" "$manifest" > "$work/manifest.txt"
sh "$source/tools/uninstall.sh" "$work/manifest.txt" > /dev/null
left=$(cd "$prefix" && find . -type f | sort)
[ -z "$left" ] || fail "uninstall left: $left"
[ -e "$prefix/share/lumidrax" ] && fail "uninstall left share/lumidrax"
# A staged install (DESTDIR) writes under the stage only, and the same DESTDIR uninstalls it.
if [ -n "$moved" ]; then mv "$moved" "$build"; moved=""; fi
DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/lumidrax > /dev/null
[ -x "$work/stage/opt/lumidrax/bin/Tavenor" ] || fail "DESTDIR was not put before the prefix"
[ -e /opt/lumidrax ] && fail "the staged install wrote into /opt/lumidrax"
sh "$source/tools/uninstall.sh" "$build/install_manifest.txt" "$work/stage" > /dev/null
left=$(cd "$work/stage" && find . -type f | sort)
[ -z "$left" ] || fail "uninstall from the stage left: $left"
echo "install_check: the relocated install converts as the build does; --help, --version and the manual pages are right"
