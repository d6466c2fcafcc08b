#!/usr/bin/env bash
# Runs the program on one transcript input cut after each of its lines (and on the whole input
# without its last line end) and checks that each run ends in order: exit status 0 within a few
# seconds, nothing on standard error but the line that says which recovery copies were kept (no
# sanitizer report), and the output ending with the four closing line ends or with a refused
# container size. Each run keeps its recovery copy in a fresh state folder.
set -uo pipefail
program=$1
input=$2
name=$(basename "$input" .in)
setup=${input%.in}.setup
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=0
failures=0

kept_line='^herd: [0-9]+ members?(, and [0-9]+)?( replaced by (loading [^ ]+|[0-9]+ loads))?,? (was|were) not saved; `herd recover` brings (it|them) back$'

check_run() {
  local label=$1 cut=$2
  rm -rf "$work/folder" "$work/state" && mkdir "$work/folder"
  if [ -d "$setup" ]; then cp -R "$setup/." "$work/folder/"; fi
  (cd "$work/folder" &&
    XDG_STATE_HOME="$work/state" timeout 20 "$program" <"$cut" >"$work/out" 2>"$work/err")
  local status=$?
  runs=$((runs + 1))
  local ending
  ending=$(tail -c 4 "$work/out" | od -An -c | tr -d ' ')
  if [ "$status" -ne 0 ] || grep -qvE "$kept_line" "$work/err"; then
    echo "FAIL $label: status $status"; head -c 2000 "$work/err"; failures=$((failures + 1))
  elif [ "$ending" != '\n\n\n\n' ] && ! grep -qE 'Please re-launch the program$|according to the aforementioned$' "$work/out"; then
    echo "FAIL $label: the output does not end the run in order"; failures=$((failures + 1))
  fi
}

lines=$(wc -l <"$input")
for ((kept = 0; kept <= lines; kept++)); do
  head -n "$kept" "$input" >"$work/cut.in"
  check_run "$name after $kept lines" "$work/cut.in"
done
# The whole input but its last line end: the last line arrives without one.
head -c -1 "$input" >"$work/cut.in"
check_run "$name without its last line end" "$work/cut.in"

echo "$runs runs, $failures failed"
[ "$failures" -eq 0 ]
