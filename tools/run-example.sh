#!/bin/sh
# tools/run-example.sh BIN: converts the bundled example document with Tavenor from BIN: every
# math element gets a PNG image beside the output document, an altimg attribute naming it and its
# spoken text in alttext; then Ostrevel turns one expression into an image and a speech string.
bin=${1:-build/bin}
cd "$(dirname "$0")/.."
out=build/example
mkdir -p "$out"
cp examples/sample.xhtml "$out/sample.xhtml"
rm -rf "$out/sample_out.xhtml" "$out/_images"
echo "Tavenor -inputdoc $out/sample.xhtml -imagetype png -alttext true"
"$bin/Tavenor" -inputdoc "$out/sample.xhtml" -imagetype png -alttext true
code=$?
echo "Tavenor exited with $code"
if [ $code -ne 0 ] || [ ! -f "$out/sample_out.xhtml" ]; then
    echo "no output document was written"
    exit 1
fi
elements=$(grep -o '<math[ >]' "$out/sample.xhtml" | wc -l)
converted=$(grep -o 'altimg="_images/[^"]*"' "$out/sample_out.xhtml" | wc -l)
images=$(ls "$out/_images" 2>/dev/null | grep -c '\.png$')
spoken=$(grep -o 'alttext="[^"][^"]*"' "$out/sample_out.xhtml" | wc -l)
echo "output document: $out/sample_out.xhtml ($converted of $elements math elements with altimg and $spoken with alttext, $images images in $out/_images)"
if [ "$converted" -ne "$elements" ] || [ "$images" -ne "$elements" ] || [ "$spoken" -ne "$elements" ]; then
    echo "not every math element was converted"
    exit 1
fi
grep -o 'alttext="[^"]*"' "$out/sample_out.xhtml"

expression=$(head -n 1 examples/corpus/expressions.txt)
echo "Ostrevel -mathml '$expression' -imagetype png -imagefolder $out -imagename ostrevel -speechstring"
"$bin/Ostrevel" -mathml "$expression" -imagetype png -imagefolder "$out" -imagename ostrevel -speechstring || exit 1
echo "speech string: $(cat "$out/ostrevel.txt")"
