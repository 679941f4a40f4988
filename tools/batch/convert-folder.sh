#!/bin/sh
# convert-folder.sh: converts many documents with Tavenor under GNU parallel, on this machine or
# on several, and fails when any one of them failed, naming it.
#
#   convert-folder.sh [-j JOBS] [-S SSHLOGINS] [-t TAVENOR] OUTDIR DOCUMENT... [-- TAVENOR-OPTIONS...]
#
# Each DOCUMENT becomes OUTDIR/<its name>, its images OUTDIR/<its name without suffix>_images/,
# which its altimg attributes name relative to it.
# The options after "--" go to every run (default: -imagetype png -alttext true). Every run's
# exit status is kept in OUTDIR/joblog (GNU parallel's job log); the documents whose run failed
# are listed on standard error and in OUTDIR/failed.txt, and the exit status is 1 when there is
# any, 0 when every document converted whole.
#
# -S takes parallel's --sshlogin list ("4/host1,host2"): the documents and OUTDIR must then lie in
# a folder that every machine sees under the same path (a shared file system), and Tavenor must be
# installed on each (-t names it on every machine).
set -u

jobs="100%"
logins=""
tavenor="Tavenor"
while getopts "j:S:t:" flag; do
    case $flag in
        j) jobs=$OPTARG ;;
        S) logins=$OPTARG ;;
        t) tavenor=$OPTARG ;;
        *) echo "usage: $0 [-j JOBS] [-S SSHLOGINS] [-t TAVENOR] OUTDIR DOCUMENT... [-- OPTIONS...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -lt 2 ]; then
    echo "usage: $0 [-j JOBS] [-S SSHLOGINS] [-t TAVENOR] OUTDIR DOCUMENT... [-- OPTIONS...]" >&2
    exit 2
fi
if ! command -v parallel >/dev/null 2>&1; then
    echo "$0: GNU parallel is not installed (apt install parallel)" >&2
    exit 2
fi
out=$1
shift
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)

# The documents, one a line, in a file: a name may hold blanks, and parallel reads them with
# --arg-file, never through a shell.
list="$out/documents.txt"
: > "$list"
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    case $1 in
        /*) printf '%s\n' "$1" >> "$list" ;;
        *) printf '%s\n' "$(pwd)/$1" >> "$list" ;;
    esac
    shift
done
[ $# -gt 0 ] && shift
[ $# -eq 0 ] && set -- -imagetype png -alttext true

joblog="$out/joblog"
rm -f "$joblog" "$out/failed.txt"
case $tavenor in */*) tavenor=$(cd "$(dirname "$tavenor")" && pwd)/$(basename "$tavenor") ;; esac
# Each run works in OUTDIR, so that the altimg paths it writes are relative to the document.
set -- --quote --joblog "$joblog" --jobs "$jobs" --arg-file "$list" --workdir "$out" \
    "$tavenor" -inputdoc {} -outputdoc {/} -imagefolder {/.}_images "$@"
[ -n "$logins" ] && set -- --sshlogin "$logins" "$@"
# --quote: parallel quotes every word of the command, the documents' names in it too, for the
# shell it runs it in, so that no name is read as shell text.
parallel "$@"

# The job log: a header, then per run its sequence number, host, times, sizes, exit status,
# signal and command. A run is failed when either is not 0, and its document is the sequence
# number's line of the list.
awk -F '\t' 'NR == FNR { document[FNR] = $0; next }
             FNR > 1 && ($7 != 0 || $8 != 0) { print document[$1] }' "$list" "$joblog" > "$out/failed.txt"
ran=$(($(wc -l < "$joblog") - 1))
total=$(wc -l < "$list")
failed=$(wc -l < "$out/failed.txt")
# A run that never started (the batch was stopped) is a failure too.
if [ "$ran" -lt "$total" ]; then
    awk -F '\t' 'NR == FNR { seen[$1] = 1; next } !(FNR in seen) { print }' "$joblog" "$list" >> "$out/failed.txt"
    failed=$(wc -l < "$out/failed.txt")
fi
if [ "$failed" -gt 0 ]; then
    echo "$0: $failed of $total documents failed:" >&2
    sed 's/^/  /' "$out/failed.txt" >&2
    exit 1
fi
echo "$0: all $total documents converted into $out"
exit 0
