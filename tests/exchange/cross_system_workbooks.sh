#!/usr/bin/env bash
# The workbooks of the two systems' programs are one: each exports the same herd data files to the
# very same .xlsx and .ods bytes, and each imports the other's workbooks to the very same herd data
# file, with the same messages.
# Usage: cross_system_workbooks.sh CASES TRANSCRIPTS WORK HOST_PROGRAM PROGRAM...
#   CASES         tests/exchange
#   TRANSCRIPTS   tests/transcripts
#   HOST_PROGRAM  the program built for the build machine
#   PROGRAM...    the cross-built program's command: wine /path/herd.exe
set -uo pipefail
cases=$1 transcripts=$2 work=$3 host=$4
shift 4
other=("$@")
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$work" && mkdir -p "$work/host" "$work/other"
herds=("$cases/forms/plain.txt" "$cases/accepted/spreadsheet.txt" "$cases/export/awkward.txt"
  "$transcripts/file_unusual_values_round_trip.setup/values.txt")
for herd_file in "${herds[@]}"; do
  name=$(basename "$herd_file" .txt)
  for kind in xlsx ods; do
    (cd "$work/host" && "$host" export "$herd_file" "$name.$kind" >/dev/null 2>&1) ||
      fail "the host program did not export $name.$kind"
    (cd "$work/other" && "${other[@]}" export "$herd_file" "$name.$kind" >/dev/null 2>&1) ||
      fail "the other program did not export $name.$kind"
    cmp -s "$work/host/$name.$kind" "$work/other/$name.$kind" ||
      fail "$name.$kind differs between the two systems"
    # Each reads the other's, with the very same messages.
    cp "$work/other/$name.$kind" "$work/host/theirs.$kind"
    cp "$work/host/$name.$kind" "$work/other/theirs.$kind"
    (cd "$work/host" && "$host" import "theirs.$kind" "$name.$kind.txt" >/dev/null \
      2>"$name.$kind.err")
    host_status=$?
    (cd "$work/other" && "${other[@]}" import "theirs.$kind" "$name.$kind.txt" >/dev/null \
      2>"$name.$kind.err")
    other_status=$?
    [ "$host_status" -eq "$other_status" ] ||
      fail "import of $name.$kind: exit status $host_status on the host, $other_status on the other"
    if [ "$host_status" -eq 0 ]; then
      cmp -s "$work/host/$name.$kind.txt" "$work/other/$name.$kind.txt" ||
        fail "$name.$kind imports to different herd data files"
    fi
    cmp -s "$work/host/$name.$kind.err" "$work/other/$name.$kind.err" ||
      fail "import of $name.$kind: the messages differ"
  done
done
[ "$failures" -eq 0 ] && echo "the workbooks of both systems are the same, and read the same"
exit $((failures > 0))
