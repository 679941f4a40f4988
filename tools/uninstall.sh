#!/bin/sh
# tools/uninstall.sh MANIFEST [DESTDIR]: removes the files that an install listed in MANIFEST
# (the build's install_manifest.txt), then the package's own folders that are left empty. The
# manifest names the files without the DESTDIR of a staged install: give the same one again.
set -e
manifest=${1:?usage: uninstall.sh MANIFEST [DESTDIR]}
destdir=${2:-}
if [ ! -f "$manifest" ]; then
    echo "uninstall: no $manifest: nothing was installed from this build" >&2
    exit 1
fi
# (the manifest has no line feed after its last line)
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    file=$destdir$file
    if [ -e "$file" ] || [ -L "$file" ]; then rm -f -- "$file" && echo "removed $file"; fi
done < "$manifest"
# The folders that held them, the deepest first, when left empty; the shared ones stay, even
# empty (bin, share/man/man1, share/doc).
sed 's#/[^/]*$##' "$manifest" | sort -u -r | while IFS= read -r folder; do
    folder=$destdir$folder
    case ${folder##*/} in bin|share|man|man1|doc|"") continue ;; esac
    rmdir -- "$folder" 2>/dev/null && echo "removed $folder/" || true
done
