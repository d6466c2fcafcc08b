#!/usr/bin/env bash
# Holds the code to the floors of ARCHITECTURE.md. Checks that
# - every folder of src/ has its floor in the table;
# - a file includes headers of its own folder and of lower floors only, never of a higher floor
#   or of another folder on its own floor, nor of a folder its own folder may never read (the
#   table "Never included");
# - no two units (a header with its source files: NAME.h, NAME.cpp, NAME_posix.cpp and
#   NAME_windows.cpp of one folder) include each other, in either file of either, but the pairs
#   ARCHITECTURE.md lists as known exceptions, each of which must still be such a pair;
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

# The unit of a file: src/FOLDER/NAME without its extension or its system's suffix.
unit_of() {
  local unit=${1%.*}
  unit=${unit%_posix} && unit=${unit%_windows}
  echo "${unit#src/}"
}
# Each unit's includes of another unit, with the first place that includes it.
declare -A includes
while IFS=: read -r file line included; do
  from=$(unit_of "$file")
  header=${included#*\"} && to=$(unit_of "src/${header%%\"*}")
  key="$from $to"
  [ "$from" = "$to" ] || [ -n "${includes[$key]:-}" ] || includes[$key]="$file:$line"
done < <(grep -rnE '^#include "[a-z_]+/' src | sort -t: -k1,1 -k2,2n)
# The known exceptions: "- `src/a/b` and `src/c/d`" in the section of ARCHITECTURE.md about them.
declare -A excepted
while read -r first second; do
  excepted["$first $second"]=listed
done < <(awk '/^## / { inside = /include each other/ } inside && /^- `src\// { print }' \
  ARCHITECTURE.md | grep -oE 'src/[a-z0-9_]+/[a-z0-9_]+' | sed 's|^src/||' | paste -d' ' - - |
  awk '{ if ($1 > $2) print $2, $1; else print $1, $2 }')
while read -r from to; do
  [[ "$from" < "$to" ]] && [ -n "${includes[$to $from]:-}" ] || continue
  if [ -n "${excepted[$from $to]:-}" ]; then
    excepted[$from $to]=found
  else
    breach "src/$from and src/$to include each other (${includes[$from $to]}, ${includes[$to $from]})"
  fi
done < <(printf '%s\n' "${!includes[@]}" | sort)
while read -r first second; do
  [ -z "$first" ] || [ "${excepted[$first $second]}" = found ] ||
    breach "ARCHITECTURE.md: src/$first and src/$second no longer include each other; take them off its list of exceptions"
done < <(printf '%s\n' "${!excepted[@]}" | sort)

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
