#!/bin/sh
# tools/run-example.sh BIN: converts the bundled example document with Tavenor from BIN.
bin=${1:-build/bin}
cd "$(dirname "$0")/.."
out=build/example
mkdir -p "$out"
cp examples/sample.xhtml "$out/sample.xhtml"
echo "Tavenor -inputdoc $out/sample.xhtml -imagetype png"
"$bin/Tavenor" -inputdoc "$out/sample.xhtml" -imagetype png
code=$?
echo "Tavenor exited with $code"
if [ -f "$out/sample_out.xhtml" ]; then
    echo "output document: $out/sample_out.xhtml"
fi
exit 0
