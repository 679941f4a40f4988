#!/bin/sh
# tools/batch/batch_test.sh TAVENOR: the batch recipe on this machine. A folder of documents (one
# with a blank and a quote in its name, one whose math cannot be read) is converted by
# convert-folder.sh with two jobs: the failed document is named, alone, and fails the batch, and
# every other output is whole: well-formed, every math element with its image and speech, and
# the same document and images as a run of Tavenor alone makes. Skipped (77) without parallel.
set -eu
tavenor=$(cd "$(dirname "${1:?usage: batch_test.sh TAVENOR}")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
command -v parallel > /dev/null 2>&1 || { echo "GNU parallel is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "batch_test: $*" >&2; exit 1; }
export ULVO_CACHE_DIR=
export ULVO_REGISTRY_DIR="$work/registry"
mkdir -p "$ULVO_REGISTRY_DIR" "$work/docs"

cp "$source/examples/sample.xhtml" "$work/docs/sample.xhtml"
# A page of the first lines of two corpus files, one <p> each.
page() {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml"><body>\n'
    head -n 4 "$1" | sed '/<math[^>]*xmlns=/!s#<math\([ >]\)#<math xmlns="http://www.w3.org/1998/Math/MathML"\1#; s#.*#<p>&</p>#'
    printf '</body></html>\n'
}
page "$source/examples/corpus/textbook-sample.txt" > "$work/docs/text book's.xhtml"
page "$source/examples/corpus/pandoc-sample.txt" > "$work/docs/pandoc.xhtml"
printf '<html><body><p><math><mi>x</mi></p></body></html>\n' > "$work/docs/broken.xhtml"

code=0
sh "$here/convert-folder.sh" -j 2 -t "$tavenor" "$work/out" "$work/docs/"*.xhtml > "$work/batch.log" 2>&1 || code=$?
[ "$code" = 1 ] || fail "the batch with a broken document exited with $code: $(cat "$work/batch.log")"
[ "$(cat "$work/out/failed.txt")" = "$work/docs/broken.xhtml" ] ||
    fail "failed.txt is not the broken document alone: $(cat "$work/out/failed.txt")"
grep -q "1 of 4 documents failed" "$work/batch.log" || fail "the batch does not say what failed: $(cat "$work/batch.log")"
grep -q "broken.xhtml" "$work/batch.log" || fail "the batch does not name the broken document"

for doc in "$work/docs/sample.xhtml" "$work/docs/text book's.xhtml" "$work/docs/pandoc.xhtml"; do
    name=$(basename "$doc")
    stem=${name%.*}
    out="$work/out/$name"
    [ -f "$out" ] || fail "no output for $name"
    # Alone, into a folder of the same layout.
    mkdir -p "$work/alone"
    (cd "$work/alone" && "$tavenor" -inputdoc "$doc" -outputdoc "$name" -imagefolder "${stem}_images" \
        -imagetype png -alttext true > /dev/null 2>&1) || fail "Tavenor alone failed on $name"
    cmp -s "$out" "$work/alone/$name" || fail "the batch's $name differs from Tavenor's alone"
    diff -r "$work/out/${stem}_images" "$work/alone/${stem}_images" > /dev/null ||
        fail "the batch's images of $name differ from Tavenor's alone"
    python3 - "$out" <<'EOF' || fail "the output $name is not whole"
import os, sys, urllib.parse, xml.parsers.expat as expat
# Well-formed; the entities of an external document type (never fetched) stay unread.
path = sys.argv[1]
maths = []
parser = expat.ParserCreate(namespace_separator=' ')
parser.SetParamEntityParsing(expat.XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE)
parser.ExternalEntityRefHandler = lambda *args: 1
parser.StartElementHandler = lambda name, attrs: maths.append(attrs) if name.endswith('Math/MathML math') else None
with open(path, 'rb') as f:
    parser.ParseFile(f)
assert maths, 'no math element'
for m in maths:
    image, speech = m.get('altimg'), m.get('alttext')
    assert image and speech, 'a math element without altimg or alttext'
    with open(os.path.join(os.path.dirname(path), urllib.parse.unquote(image)), 'rb') as f:
        assert f.read(8) == b'\x89PNG\r\n\x1a\n', image + ' is no PNG'
EOF
done

# Without the broken document the batch passes.
rm "$work/docs/broken.xhtml"
sh "$here/convert-folder.sh" -j 2 -t "$tavenor" "$work/out2" "$work/docs/"*.xhtml > "$work/batch2.log" 2>&1 ||
    fail "the batch of good documents failed: $(cat "$work/batch2.log")"
[ -s "$work/out2/failed.txt" ] && fail "failed.txt of a good batch is not empty"
echo "batch_test: the failed document is named and fails the batch; every other output is whole"
