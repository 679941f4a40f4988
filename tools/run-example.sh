#!/bin/sh
# tools/run-example.sh BIN: converts the bundled example document with Tavenor from BIN: every
# math element gets a PNG image beside the output document and an altimg attribute naming it.
bin=${1:-build/bin}
cd "$(dirname "$0")/.."
out=build/example
mkdir -p "$out"
cp examples/sample.xhtml "$out/sample.xhtml"
rm -rf "$out/sample_out.xhtml" "$out/_images"
echo "Tavenor -inputdoc $out/sample.xhtml -imagetype png"
"$bin/Tavenor" -inputdoc "$out/sample.xhtml" -imagetype png
code=$?
echo "Tavenor exited with $code"
if [ $code -ne 0 ] || [ ! -f "$out/sample_out.xhtml" ]; then
    echo "no output document was written"
    exit 1
fi
elements=$(grep -o '<math[ >]' "$out/sample.xhtml" | wc -l)
converted=$(grep -o 'altimg="_images/[^"]*"' "$out/sample_out.xhtml" | wc -l)
images=$(ls "$out/_images" 2>/dev/null | grep -c '\.png$')
echo "output document: $out/sample_out.xhtml ($converted of $elements math elements with altimg, $images images in $out/_images)"
if [ "$converted" -ne "$elements" ] || [ "$images" -ne "$elements" ]; then
    echo "not every math element was converted"
    exit 1
fi
