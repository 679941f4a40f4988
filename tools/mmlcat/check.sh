#!/bin/sh
# tools/mmlcat/check.sh: runs mmlcat on its fixtures (the written MathML, the MathML tree with
# its repairs, the element tree, a wrapped document, the failures); used by CTest.
# Usage: check.sh MMLCAT TESTDATA_FOLDER
set -u
mmlcat=$1
data=$2
failed=0
# expect NAME EXPECTED ACTUAL
expect() {
  [ "$3" = "$2" ] || { echo "unexpected $1:"; echo "$3"; failed=1; }
}
out=$("$mmlcat" --tree "$data/sample.mml") || { echo "--tree failed"; failed=1; }
expect tree "$(cat "$data/sample.tree")" "$out"
out=$(printf '<mrow/>' | "$mmlcat" --wrap) || { echo "--wrap failed"; failed=1; }
expect "wrapped text" "<mrow/>" "$out"
err=$("$mmlcat" --tree "$data/mismatched.mml" 2>&1 >/dev/null)
rc=$?
[ $rc -eq 1 ] || { echo "a parse failure exits $rc, not 1"; failed=1; }
expect message "At line 1, col 14:  mismatched tag" "$err"

out=$("$mmlcat" "$data/sample.mml") || { echo "writing failed"; failed=1; }
expect "written MathML" "$(cat "$data/sample.out")" "$out"
out=$("$mmlcat" --nodes "$data/repairs.mml") || { echo "--nodes failed"; failed=1; }
expect "MathML tree" "$(cat "$data/repairs.nodes")" "$out"
out=$("$mmlcat" --nodes --validate "$data/repairs.mml") || { echo "--nodes --validate failed"; failed=1; }
expect "validated MathML tree" "$(cat "$data/repairs.validated.nodes")" "$out"
out=$("$mmlcat" --nodes "$data/edges.mml") || { echo "--nodes failed"; failed=1; }
expect "MathML tree" "$(cat "$data/edges.nodes")" "$out"
out=$("$mmlcat" --nodes --validate "$data/edges.mml") || { echo "--nodes --validate failed"; failed=1; }
expect "validated MathML tree" "$(cat "$data/edges.validated.nodes")" "$out"
out=$(printf '<math><mi>x</mi></math>' | "$mmlcat" --compact --prefix --ns)
expect "prefixed MathML" '<m:math xmlns:m="http://www.w3.org/1998/Math/MathML"><m:mi>x</m:mi></m:math>' "$out"
out=$(printf '<math><mi>@&amp;</mi></math>' | "$mmlcat" --compact --entities=3 --prefix=p)
expect "named entities" '<p:math><p:mi>&commat;&amp;</p:mi></p:math>' "$out"

# Content whose presentation holds an empty application where a fixed child count is due: the
# written presentation, read again, needs no repair and stands.
for content in '<math><apply><power/><apply></apply></apply></math>' \
               '<math><apply><divide/><apply/><ci>x</ci></apply></math>' \
               '<math><apply><power/><ci>x</ci><apply/></apply></math>'; do
  first=$(printf '%s' "$content" | "$mmlcat" --content=2 --compact)
  second=$(printf '%s' "$first" | "$mmlcat" --content=2 --compact)
  third=$(printf '%s' "$second" | "$mmlcat" --content=2 --compact)
  case $second in *repaired*) echo "$content: the written presentation needs repair again: $second"; failed=1 ;; esac
  expect "second round of $content" "$second" "$third"
done
out=$(printf '<math><apply><power/><apply></apply></apply></math>' | "$mmlcat" --content=2 --compact | tail -n 1)
expect "empty base of a power" '<msup><mrow></mrow><mn>&#x200b;</mn></msup></math>' "$out"

# failure INPUT MESSAGE: exit 1 with the message on standard error, nothing on standard output
failure() {
  err=$(printf '%s' "$1" | "$mmlcat" 2>&1 >/dev/null)
  rc=$?
  out=$(printf '%s' "$1" | "$mmlcat" 2>/dev/null)
  [ $rc -eq 1 ] && [ -z "$out" ] || { echo "$1: exit $rc, output \"$out\""; failed=1; }
  expect "message for $1" "$2" "$err"
}
failure '<math><mi>x</mi>' "status -4605: At line 1, col 19:  mismatched tag"
failure '<mrow/>' "not a math element"
failure '<html/>' "status -4606"
for bad in --entities=4 --content=3 --prefix=a:b --prefix= --bogus; do
  "$mmlcat" "$bad" "$data/sample.mml" >/dev/null 2>&1
  rc=$?
  [ $rc -eq 2 ] || { echo "$bad exits $rc, not 2"; failed=1; }
done
exit $failed
