#!/usr/bin/env bash
# Checks that the includes of src/ follow the floors of ARCHITECTURE.md: a file includes headers
# of its own folder and of lower floors only, never of a higher floor or of another folder on its
# own floor; and every folder of src/ has its floor. Prints each breach; exits 1 if there is one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

declare -A floor
# The table rows: "| N | `src/a`, `src/b` | ..."
while IFS= read -r row; do
  number=$(sed -E 's/^\| *([0-9]+) *\|.*/\1/' <<<"$row")
  folders=$(cut -d'|' -f3 <<<"$row" | grep -oE 'src/[a-z_]+' || true)
  for folder in $folders; do
    floor[${folder#src/}]=$number
  done
done < <(grep -E '^\| *[0-9]+ *\|' ARCHITECTURE.md)

breaches=0
for dir in src/*/; do
  folder=$(basename "$dir")
  if [ -z "${floor[$folder]:-}" ]; then
    echo "src/$folder has no floor in ARCHITECTURE.md"
    breaches=$((breaches + 1))
  fi
done

while IFS=: read -r file line included; do
  own=$(cut -d/ -f2 <<<"$file")
  other=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$included")
  [ "$own" = "$other" ] && continue
  if [ -z "${floor[$other]:-}" ] || [ -z "${floor[$own]:-}" ] ||
     [ "${floor[$other]}" -ge "${floor[$own]}" ]; then
    echo "$file:$line: src/$own (floor ${floor[$own]:-?}) includes src/$other (floor ${floor[$other]:-?})"
    breaches=$((breaches + 1))
  fi
done < <(grep -rnE '^#include "[a-z_]+/' src)

[ "$breaches" -eq 0 ] && echo "every include follows the floors of ARCHITECTURE.md"
exit $((breaches > 0))
