#!/bin/sh
# tools/run-example.sh BIN: converts the bundled example document with Tavenor from BIN. The
# renderer is not built yet, so the math elements are counted and written back unchanged.
bin=${1:-build/bin}
cd "$(dirname "$0")/.."
out=build/example
mkdir -p "$out"
cp examples/sample.xhtml "$out/sample.xhtml"
rm -f "$out/sample_out.xhtml"
echo "Tavenor -inputdoc $out/sample.xhtml -imagetype png"
"$bin/Tavenor" -inputdoc "$out/sample.xhtml" -imagetype png
code=$?
echo "Tavenor exited with $code"
if [ $code -ne 0 ] || [ ! -f "$out/sample_out.xhtml" ]; then
    echo "no output document was written"
    exit 1
fi
echo "output document: $out/sample_out.xhtml"
echo "(per-element conversion is not built yet: the math elements are left as they were)"
