#!/bin/sh
# tools/mmlcat/check.sh: runs mmlcat on its fixtures (a tree, a wrapped document, a parse
# failure); used by CTest. Usage: check.sh MMLCAT TESTDATA_FOLDER
set -u
mmlcat=$1
data=$2
failed=0
out=$("$mmlcat" --tree "$data/sample.mml") || { echo "--tree failed"; failed=1; }
[ "$out" = "$(cat "$data/sample.tree")" ] || { echo "unexpected tree:"; echo "$out"; failed=1; }
out=$(printf '<mrow/>' | "$mmlcat" --wrap) || { echo "--wrap failed"; failed=1; }
[ "$out" = "<mrow/>" ] || { echo "unexpected wrapped text: $out"; failed=1; }
err=$("$mmlcat" "$data/mismatched.mml" 2>&1 >/dev/null)
rc=$?
[ $rc -eq 1 ] || { echo "a parse failure exits $rc, not 1"; failed=1; }
[ "$err" = "At line 1, col 14:  mismatched tag" ] || { echo "unexpected message: $err"; failed=1; }
exit $failed
