#!/usr/bin/env bash
# scripts/check-floors.sh passes on the tree and fails on a copy of it broken in each way it
# guards against, naming the breach. Usage: floors_test.sh SOURCE_TREE WORK
set -euo pipefail
tree=$1 work=$2

# Each case: a name, the command that breaks the copy (run in it), and the line the check prints.
cases=(
  "include from a higher floor"
  "sed -i '1a #include \"register/counter.h\"' src/records/herd_rules.cpp"
  "src/records/herd_rules.cpp:2: src/records (floor 3) includes src/register (floor 5)"

  "include of a folder on the same floor"
  "sed -i '1a #include \"exchange/csv_export.h\"' src/report/herd_report.cpp"
  "src/report/herd_report.cpp:2: src/report (floor 7) includes src/exchange (floor 7)"

  "a command reading the console"
  "sed -i '1a #include \"console/console.h\"' src/exchange/csv_import.cpp"
  "src/exchange/csv_import.cpp:2: src/exchange (floor 7) includes src/console (floor 2)"

  "a library linking a higher floor"
  "sed -i 's/^  BELOW herd_console)/  BELOW herd_console herd_register)/' CMakeLists.txt"
  "CMakeLists.txt: herd_records (src/records, floor 3) links herd_register (src/register, floor 5)"

  "a command linking the register"
  "sed -i 's/^  BELOW herd_command)/  BELOW herd_command herd_register)/' CMakeLists.txt"
  "CMakeLists.txt: herd_report (src/report, floor 7) links herd_register (src/register, floor 5)"

  "a library holding sources of two floors"
  "sed -i 's| src/records/herd_dates.cpp| src/records/herd_dates.cpp src/register/counter.cpp|' CMakeLists.txt"
  "CMakeLists.txt: herd_records holds sources of src/records and src/register, on two floors"

  "two units that include each other, a header and a source file"
  "sed -i '1a #include \"records/member_view.h\"' src/records/herd_dates.cpp && sed -i '1a #include \"records/herd_dates.h\"' src/records/member_view.h"
  "src/records/herd_dates and src/records/member_view include each other (src/records/herd_dates.cpp:2, src/records/member_view.h:2)"

  "two units that include each other through their system's files"
  "sed -i '1a #include \"console/standard_input.h\"' src/console/console_mode_posix.cpp && sed -i '1a #include \"console/console_mode.h\"' src/console/standard_input_windows.cpp"
  "src/console/console_mode and src/console/standard_input include each other (src/console/console_mode_posix.cpp:2, src/console/standard_input_windows.cpp:2)"

  "a known exception that no longer holds"
  "sed -i '/^## Units that include each other/a - \`src/text/utf8\` and \`src/text/safe_text\`' ARCHITECTURE.md"
  "ARCHITECTURE.md: src/text/safe_text and src/text/utf8 no longer include each other; take them off its list of exceptions"

  "a folder with no floor"
  "mkdir src/extra && touch src/extra/extra.cpp"
  "src/extra has no floor in ARCHITECTURE.md"
)

fresh_copy() {
  rm -rf "$work" && mkdir -p "$work"
  cp -r "$tree/src" "$tree/scripts" "$tree/ARCHITECTURE.md" "$tree/CMakeLists.txt" "$work"
}

fresh_copy
bash "$work/scripts/check-floors.sh" "$work" >/dev/null || {
  echo "the tree itself breaks its floors"
  exit 1
}
failures=0
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  name=${cases[i]} breakage=${cases[i + 1]} expected=${cases[i + 2]}
  fresh_copy
  (cd "$work" && eval "$breakage")
  status=0
  output=$(bash "$work/scripts/check-floors.sh" "$work") || status=$?
  if [ "$status" -ne 1 ] || ! grep -qxF "$expected" <<<"$output"; then
    echo "$name: expected exit 1 and \"$expected\", got $status and:"
    echo "$output"
    failures=$((failures + 1))
  fi
done
rm -rf "$work"
[ "$failures" -eq 0 ] && echo "each breach of the floors is found and named"
exit $((failures > 0))
