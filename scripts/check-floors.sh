#!/usr/bin/env bash
# Holds the code to the floors of ARCHITECTURE.md. Checks that
# - every folder of src/ has its floor in the table;
# - a file includes headers of its own folder and of lower floors only, never of a higher floor
#   or of another folder on its own floor, nor of a folder its own folder may never read (the
#   table "Never included");
# - each library of the top CMakeLists.txt (herd_floor NAME SOURCES ... BELOW ...) holds the
#   sources of one floor and links only libraries of lower floors, never one it may not read.
# Prints each breach; exits 1 if there is one.
#   check-floors.sh [TREE]   TREE: the source tree (default: the one holding this script)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

declare -A floor never
# The floor table's rows: "| N | `src/a`, `src/b` | ..."
while IFS= read -r row; do
  number=$(sed -E 's/^\| *([0-9]+) *\|.*/\1/' <<<"$row")
  for folder in $(cut -d'|' -f3 <<<"$row" | grep -oE 'src/[a-z_]+' || true); do
    floor[${folder#src/}]=$number
  done
done < <(grep -E '^\| *[0-9]+ *\|' ARCHITECTURE.md)
# The rows of "Never included": "| `src/a`, `src/b` | `src/c`, `src/d` |"
while IFS= read -r row; do
  for folder in $(cut -d'|' -f2 <<<"$row" | grep -oE 'src/[a-z_]+'); do
    never[${folder#src/}]="${never[${folder#src/}]:- }$(cut -d'|' -f3 <<<"$row" | grep -oE 'src/[a-z_]+' | tr '\n' ' ')"
  done
done < <(grep -E '^\| *`src/' ARCHITECTURE.md)

breaches=0
breach() {
  echo "$1"
  breaches=$((breaches + 1))
}

# Whether folder $1 may read folder $2: its own, or a lower floor it is not kept from.
may_read() {
  [ "$1" = "$2" ] && return 0
  [ -n "${floor[$1]:-}" ] && [ -n "${floor[$2]:-}" ] && [ "${floor[$2]}" -lt "${floor[$1]}" ] &&
    [[ "${never[$1]:-}" != *" src/$2 "* ]]
}

for dir in src/*/; do
  folder=$(basename "$dir")
  [ -n "${floor[$folder]:-}" ] || breach "src/$folder has no floor in ARCHITECTURE.md"
done

while IFS=: read -r file line included; do
  own=${file#src/} && own=${own%%/*}
  other=${included#*\"} && other=${other%%/*}
  may_read "$own" "$other" ||
    breach "$file:$line: src/$own (floor ${floor[$own]:-?}) includes src/$other (floor ${floor[$other]:-?})"
done < <(grep -rnE '^#include "[a-z_]+/' src)

# The libraries: "NAME FOLDER..." of its sources, then "NAME: BELOW..." of its links.
declare -A library_folder
libraries=$(awk '
  /^herd_floor\(/ { inside = 1; text = "" }
  inside { text = text " " $0 }
  inside && /\)[[:space:]]*$/ {
    inside = 0
    gsub(/[()]/, " ", text)
    n = split(text, word, /[[:space:]]+/)
    name = ""; part = ""; folders = ""; below = ""
    for (i = 1; i <= n; i++) {
      w = word[i]
      if (w == "" || w == "herd_floor") continue
      if (name == "") { name = w; continue }
      if (w == "SOURCES" || w == "POSIX" || w == "WINDOWS" || w == "BELOW") { part = w; continue }
      if (part == "BELOW") below = below " " w
      else if (match(w, /^src\/[a-z_]+\//)) {
        f = substr(w, 5, RLENGTH - 5)
        if (index(" " folders " ", " " f " ") == 0) folders = folders " " f
      }
    }
    print name ":" folders ":" below
  }' CMakeLists.txt)
while IFS=: read -r name folders below; do
  read -r -a list <<<"$folders"
  [ "${#list[@]}" -gt 0 ] || { breach "CMakeLists.txt: $name has no sources in src/"; continue; }
  for folder in "${list[@]}"; do
    if [ "${floor[$folder]:-}" != "${floor[${list[0]}]:-}" ]; then
      breach "CMakeLists.txt: $name holds sources of src/${list[0]} and src/$folder, on two floors"
    fi
  done
  library_folder[$name]=${list[0]}
done <<<"$libraries"
while IFS=: read -r name folders below; do
  for other in $below; do
    if [ -z "${library_folder[$other]:-}" ]; then
      breach "CMakeLists.txt: $name links $other, which is no floor's library"
    elif ! may_read "${library_folder[$name]}" "${library_folder[$other]}" ||
         [ "${library_folder[$name]}" = "${library_folder[$other]}" ]; then
      breach "CMakeLists.txt: $name (src/${library_folder[$name]}, floor ${floor[${library_folder[$name]}]}) links $other (src/${library_folder[$other]}, floor ${floor[${library_folder[$other]}]})"
    fi
  done
done <<<"$libraries"

[ "$breaches" -eq 0 ] && echo "every include and every library link follows the floors of ARCHITECTURE.md"
exit $((breaches > 0))
