#!/usr/bin/env bash
# The command-line forms of the program: exit statuses, messages and the files left behind.
# Usage: command_line_test.sh CASES TRANSCRIPTS WORK PROGRAM...
#   CASES        tests/exchange (refused/, accepted/, forms/, export/), with the workbooks of
#                make_workbooks.sh among the CSV files
#   TRANSCRIPTS  tests/transcripts, whose herd data files are exported and imported again
#   WORK         an empty scratch folder (emptied first)
#   PROGRAM...   the program command, which may start with an emulator: wine /path/herd.exe
set -uo pipefail
cases=$1 transcripts=$2 work=$3
shift 3
herd=("$@")
folder=$work/folder
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

fresh_folder() {
  rm -rf "$folder" && mkdir -p "$folder"
}

# run STATUS ARGUMENT...: runs the program in the folder; its output goes to $work/out and err.
run() {
  local want=$1
  shift
  (cd "$folder" && "${herd[@]}" "$@" >"$work/out" 2>"$work/err")
  local got=$?
  [ "$got" -eq "$want" ] || fail "herd $* exited with $got, not $want; stderr: $(head -c 600 "$work/err")"
}

# same_text FILE TEXT WHAT: the file holds exactly TEXT (a line feed added).
same_text() {
  printf '%s\n' "$2" | cmp -s - "$1" || fail "$3: got [$(cat "$1")], expected [$2]"
}

same_file() {
  cmp -s "$1" "$2" || fail "$3: $1 differs from $2"
}

only_files() {
  local left
  left=$(cd "$folder" && ls -A | tr '\n' ' ')
  [ "$left" = "$1" ] || fail "$2: the folder holds [$left], expected [$1]"
}

# fits_screen FILE WHAT: no line of FILE is wider than 80 columns, and it holds at most LINES lines
# (default 23, so that the line the shell prompts on stays on a screen of 24).
fits_screen() {
  local file=$1 what=$2 lines=${3:-23} widest
  widest=$(LC_ALL=C.UTF-8 wc -L <"$file")
  [ "$widest" -le 80 ] || fail "$what: a line of $widest columns: $(awk 'length > 80' "$file")"
  [ "$(wc -l <"$file")" -le "$lines" ] || fail "$what: $(wc -l <"$file") lines, more than $lines"
}

# shows_forms FILE COMMAND WHAT: the forms FILE shows are those of COMMAND alone.
shows_forms() {
  local shown
  shown=$(awk '/^  herd [a-z]/ { print $2 }' "$1" | sort -u | tr '\n' ' ')
  [ "$shown" = "$2 " ] || fail "$3: shows the forms of [$shown], not of $2 alone"
}

# usage_mistake COMMAND ARGUMENT...: a mistake of status 2, with nothing on standard output and
# the command's own usage on standard error, within a screen.
usage_mistake() {
  run 2 "$@"
  [ ! -s "$work/out" ] || fail "herd $*: wrote to stdout"
  fits_screen "$work/err" "herd $*"
  shows_forms "$work/err" "$1" "herd $*"
}

check_help_and_mistakes() {
  # Words are split below but never globbed: /? is a word of help.
  local -
  set -f
  fresh_folder
  # Every way of asking for the whole help gives the one help, on standard output, within a screen.
  run 0 --help
  cp "$work/out" "$work/help.out"
  fits_screen "$work/help.out" "herd --help"
  local command
  for command in export import report recover; do
    grep -q "^  herd $command " "$work/help.out" || grep -qx "  herd $command" "$work/help.out" ||
      fail "--help: no form of herd $command"
  done
  local asked
  for asked in -h help /? "help --help" "help help"; do
    # shellcheck disable=SC2086 # the words are split on purpose
    run 0 $asked
    same_file "$work/out" "$work/help.out" "herd $asked"
    [ ! -s "$work/err" ] || fail "herd $asked wrote to stderr"
  done
  for asked in --version -V version; do
    run 0 "$asked"
    grep -Eqx 'herd [0-9]+\.[0-9]+\.[0-9]+' "$work/out" || fail "herd $asked: $(cat "$work/out")"
  done
  # Help asked before the command's name, in any of its words, answers as help asked after it.
  for command in export import report recover; do
    run 0 "$command" --help
    cp "$work/out" "$work/help.$command"
    fits_screen "$work/out" "herd $command --help"
    shows_forms "$work/out" "$command" "herd $command --help"
    for asked in --help -h help /?; do
      run 0 "$asked" "$command"
      same_file "$work/out" "$work/help.$command" "herd $asked $command"
      [ ! -s "$work/err" ] || fail "herd $asked $command wrote to stderr"
    done
  done
  grep -q 'At a terminal' "$work/help.report" || fail "herd report --help: nothing of a terminal"

  # Each mistake: status 2, nothing on standard output, the reason as the first line of standard
  # error, then the usage of the command mistyped (FORMS) or the list of the commands (-), all
  # within a screen of 80 columns.
  local arguments reason forms
  while IFS='|' read -r arguments reason forms; do
    # shellcheck disable=SC2086 # the arguments are words without blanks
    run 2 $arguments
    [ ! -s "$work/out" ] || fail "herd $arguments: wrote to stdout"
    head -n 1 "$work/err" >"$work/err.first"
    same_text "$work/err.first" "herd: $reason" "herd $arguments: the first line"
    fits_screen "$work/err" "herd $arguments"
    if [ "$forms" = - ]; then
      grep -q '^Commands: export, import, report, recover, help, --version$' "$work/err" ||
        fail "herd $arguments: no list of the commands: $(cat "$work/err")"
    else
      shows_forms "$work/err" "$forms" "herd $arguments"
      tail -n +2 "$work/err" | cmp -s - "$work/help.$forms" ||
        fail "herd $arguments: the usage shown is not herd $forms --help"
    fi
  done <<'CASES'
frobnicate|unknown command "frobnicate"|-
frobnicate --force|unknown command "frobnicate"|-
-x|unknown option "-x"|-
--frobnicate|unknown option "--frobnicate"|-
--help extra|unknown command "extra"|-
help extra|unknown command "extra"|-
--version extra|extra argument "extra" after --version: it takes none|-
-V --replace|extra argument "--replace" after --version: it takes none|-
export|export takes a herd data file and, optionally, a CSV file or workbook|export
export a.txt b.csv c.csv|export takes a herd data file and, optionally, a CSV file or workbook|export
export herd.txt --replace|--replace needs a file to replace|export
export herd.txt --force|unknown option "--force"|export
import list.csv|import takes a CSV file or workbook and a herd data file|import
import list.xlsx herd.txt --sheet|--sheet needs a value|import
import list.xlsx herd.txt --sheet A --sheet=B|--sheet is given twice|import
import list.csv herd.txt --force|unknown option "--force"|import
import list.csv herd.txt --decimal-comma|unknown option "--decimal-comma"|import
report|report takes a herd data file and, optionally, an HTML file|report
report herd.txt --replace|--replace needs an HTML file to replace|report
report herd.txt page.html --target-weight 600|--target-weight needs --weighings|report
report herd.txt page.html --weighings w.csv --target-weight 2000.5|--target-weight needs a weight in kg above 0 and at most 2000|report
report herd.txt page.html --weighings w.csv --target-weight=heavy|--target-weight needs a weight in kg above 0 and at most 2000|report
report herd.txt page.html --weighings a.csv --target-weight 600 --target-weight 650|--target-weight is given twice|report
report herd.txt page.html --weighings|--weighings needs a value|report
report herd.txt page.html --weighings=|--weighings needs a file of weighings|report
recover 1|recover takes the number of a copy and a herd data file|recover
recover --discard|recover --discard takes the number of one copy|recover
recover one new.txt|"one" is not the number of a recovery copy|recover
CASES
}

# Every command answers -h, --help and /?, wherever they stand, with its own lines of the usage alone,
# on standard output, and does nothing else: no file its other arguments name is read or written,
# no recovery copy written or discarded.
check_command_help() {
  local -
  set -f
  fresh_folder
  run 0 --help
  cp "$work/out" "$work/help.out"
  printf 'old\n' >"$folder/herd.txt"
  printf 'old\n' >"$folder/list.csv"
  # A session that quits unsaved leaves a recovery copy (natively: under Wine it would land in the
  # prefix that other tests share).
  local state=$work/help-state copies=""
  if native; then
    (cd "$folder" && printf '20\n1\n14\n' | XDG_STATE_HOME=$state "${herd[@]}" >/dev/null 2>&1)
    copies=$(cd "$state/herd" && ls -A && find . -maxdepth 1 -type f -exec cat {} +)
    [ -n "$copies" ] || fail "the session left no recovery copy in $state/herd"
  fi
  local name arguments option
  while read -r name arguments; do
    for option in -h --help /?; do
      # shellcheck disable=SC2086 # the arguments are words without blanks
      XDG_STATE_HOME=$state run 0 "$name" ${arguments//HELP/$option}
      local what="herd $name ${arguments//HELP/$option}"
      [ ! -s "$work/err" ] || fail "$what wrote to stderr: $(cat "$work/err")"
      [ "$(head -n 1 "$work/out")" = "Usage:" ] || fail "$what: no usage on stdout"
      shows_forms "$work/out" "$name" "$what"
      # Its forms are written as herd --help writes them.
      awk '/^Examples:$/ { exit } /^  herd/' "$work/out" >"$work/forms"
      ! grep -Fxvf "$work/help.out" "$work/forms" >/dev/null ||
        fail "$what: forms that herd --help does not show: $(grep -Fxvf "$work/help.out" "$work/forms")"
      [ -f "$work/help.$name" ] || cp "$work/out" "$work/help.$name"
      same_file "$work/out" "$work/help.$name" "$what"
      only_files "herd.txt list.csv " "$what"
      same_text "$folder/herd.txt" old "$what"
      same_text "$folder/list.csv" old "$what"
    done
  done <<'CASES'
export HELP
export herd.txt out.csv HELP
export --decimal-comma HELP list.csv
import HELP
import list.csv herd.txt --replace HELP
import list.csv herd.txt --sheet Herd HELP
report HELP
report herd.txt page.html HELP
report list.csv HELP --replace
recover HELP
recover 1 new.txt HELP
recover --discard 1 HELP
CASES
  if native; then
    [ "$(cd "$state/herd" && ls -A && find . -maxdepth 1 -type f -exec cat {} +)" = "$copies" ] || fail "help changed the recovery copies"
  fi
}

check_export() {
  fresh_folder
  cp "$cases/export/awkward.txt" "$folder/herd.txt"
  run 0 export herd.txt
  same_file "$work/out" "$cases/export/awkward.csv" "export to stdout"
  run 0 export herd.txt list.csv
  same_file "$folder/list.csv" "$cases/export/awkward.csv" "export to a file"
  same_text "$work/out" "list.csv: 5 animals written" "export to a file"
  # An existing CSV file (a farmer's edited sheet) is replaced only when asked to.
  printf 'edited\n' >"$folder/list.csv"
  run 1 export herd.txt list.csv
  same_text "$work/err" "list.csv: already exists; add --replace to replace it" "export without --replace"
  same_text "$folder/list.csv" "edited" "export without --replace"
  run 0 export herd.txt list.csv --replace
  same_file "$folder/list.csv" "$cases/export/awkward.csv" "export --replace"
  # Semicolons and decimal commas, which import reads back.
  cp "$cases/forms/plain.txt" "$folder/plain.txt"
  run 0 export --decimal-comma plain.txt
  same_file "$work/out" "$cases/forms/decimal_comma.csv" "export --decimal-comma"
  # The wrong kind of file is named as such, with the command that takes it.
  run 1 export list.csv out.csv
  same_text "$work/err" \
    "list.csv: is a CSV file, not a herd data file; to make a herd data file of it: herd import list.csv HERDFILE" \
    "export of a CSV file"
  printf 'PK\003\004%026d[Content_Types].xml' 0 >"$folder/sheet.xlsx"
  run 1 export sheet.xlsx out.csv
  same_text "$work/err" \
    "sheet.xlsx: is an Excel workbook (.xlsx), not a herd data file; to make a herd data file of it: herd import sheet.xlsx HERDFILE" \
    "export of a workbook"
  printf '\320\317\021\340\241\261\032\341' >"$folder/old.xls"
  run 1 export old.xls out.csv
  same_text "$work/err" \
    "old.xls: is an Excel 97-2003 workbook (.xls), not a herd data file; save it as .xlsx in its spreadsheet program, then use herd import WORKBOOK HERDFILE" \
    "export of an .xls file"
  [ ! -e "$folder/out.csv" ] || fail "a refused export wrote out.csv"
  # The herd data file itself is never the CSV file.
  run 1 export herd.txt ./herd.txt
  same_text "$work/err" "./herd.txt: is the file being read; choose another name" "export over itself"
  same_file "$folder/herd.txt" "$cases/export/awkward.txt" "export over itself"

  fresh_folder
  mkdir "$folder/folder.txt"
  local expected_left="big.txt folder.txt picture.txt short.txt zero.txt "
  # A pipe, which an export must refuse rather than wait on, exists only where the program runs
  # natively: under an emulator (Wine) it is no file at all.
  if [ "${#herd[@]}" -eq 1 ]; then
    mkfifo "$folder/pipe.txt"
    expected_left="big.txt folder.txt picture.txt pipe.txt short.txt zero.txt "
  fi
  printf '0\n' >"$folder/zero.txt"
  printf '2\n000000000001\nAnn\n' >"$folder/short.txt"
  printf '1001\n' >"$folder/big.txt"
  printf 'GIF89a\001\002\n' >"$folder/picture.txt"
  local name message
  while IFS='|' read -r name message; do
    [ -e "$folder/$name" ] || [ "$name" = missing.txt ] || continue
    run 1 export "$name" out.csv
    same_text "$work/err" "$message" "export $name"
  done <<'CASES'
missing.txt|missing.txt: no such file
folder.txt|folder.txt: is not a regular file
pipe.txt|pipe.txt: is not a regular file
zero.txt|zero.txt: holds no records; nothing was exported
picture.txt|picture.txt: is not a valid herd data file; nothing was exported
short.txt|short.txt: is not a valid herd data file; nothing was exported
big.txt|big.txt: holds more records than the register has slots; nothing was exported
CASES
  only_files "$expected_left" "refused exports"
}

# The lists of a table: CSV files, and the workbooks (.xlsx, .ods) saved from some of them.
table_lists() {
  local list
  for list in "$1"/*.csv "$1"/*.xlsx "$1"/*.ods; do
    [ -e "$list" ] && echo "$list"
  done
}

# A list's expected messages: NAME.err for NAME.csv, NAME.xlsx.err for NAME.xlsx.
expected_err() {
  case $1 in
    *.csv) echo "${1%.csv}.err" ;;
    *) echo "$1.err" ;;
  esac
}

# Copies a list into the fresh folder as list.csv, list.xlsx or list.ods; echoes that name.
list_in_folder() {
  fresh_folder
  cp "$1" "$folder/list.${1##*.}"
  echo "list.${1##*.}"
}

check_import_tables() {
  local list name case
  while IFS= read -r list; do
    case=$(basename "$list")
    name=$(list_in_folder "$list")
    run 1 import "$name" herd.txt
    same_file "$work/err" "$(expected_err "$list")" "refused $case"
    only_files "$name " "refused $case"
  done < <(table_lists "$cases/refused")
  # A workbook saved from a CSV file of the table gives the same herd data file (NAME.txt).
  while IFS= read -r list; do
    case=$(basename "$list")
    name=$(list_in_folder "$list")
    run 0 import "$name" herd.txt
    same_file "$folder/herd.txt" "${list%.*}.txt" "accepted $case"
    same_file "$work/err" "$(expected_err "$list")" "accepted $case notices"
    same_text "$work/out" "herd.txt: $(head -n 1 "${list%.*}.txt") animals written" \
      "accepted $case"
  done < <(table_lists "$cases/accepted")
}

# Every form of the forms table, CSV file or workbook, imports to the same herd data file as the
# plain one, each with its one-line notices.
check_import_forms() {
  local list name case
  while IFS= read -r list; do
    case=$(basename "$list")
    name=$(list_in_folder "$list")
    run 0 import "$name" herd.txt
    same_file "$folder/herd.txt" "$cases/forms/plain.txt" "form $case"
    same_file "$work/err" "$(expected_err "$list")" "form $case notices"
  done < <(table_lists "$cases/forms")
}

# Files that are no CSV text: workbooks cut short or of no workbook's content, and broken UTF-16.
check_import_other_kinds() {
  fresh_folder
  local name bytes message
  while IFS='|' read -r name bytes message; do
    printf "$bytes" >"$folder/$name"
    run 1 import "$name" herd.txt
    same_text "$work/err" "$(printf '%s\nnothing was written to herd.txt' "$name: $message")" "import $name"
  done <<'CASES'
sheet.xlsx|PK\003\004%026d[Content_Types].xml|is cut short or damaged (no end of the zip directory)
sheet.ods|PK\003\004%026dmimetypeapplication/vnd.oasis.opendocument.spreadsheet|is cut short or damaged (no end of the zip directory)
sheet.xls|\320\317\021\340\241\261\032\341|is not an .xlsx or .ods workbook (an OLE compound file with no workbook inside)
odd.csv|\377\376A\000B|starts with the mark of UTF-16 text, but is not valid UTF-16
CASES
  only_files "odd.csv sheet.ods sheet.xls sheet.xlsx " "refused kinds"
}

# The hostile workbooks of make_hostile.py (NAME.KIND.EXT), each refused with the words for its
# kind and nothing written; a large part never read, or repeats of empty cells, cost nothing, and
# those workbooks are read (and refused only for holding no herd list).
check_import_hostile() {
  fresh_folder
  python3 "$cases/../workbook/make_hostile.py" "$work/hostile" || fail "make_hostile.py failed"
  local book name kind words
  for book in "$work"/hostile/*; do
    name=$(basename "$book")
    kind=${name%.*}
    kind=${kind##*.}
    words=$(sed -n "s/^$kind|//p" <<'KINDS'
bomb|would unpack to more than a workbook holds (a zip bomb?) (
document-type|holds XML with a document type declaration, which is not read (
too-deep|holds XML nested deeper than a workbook's (
too-many-strings|holds more text than is read (
too-many-repeats|repeats cells of data millions of times (
damaged-zip|is cut short or damaged (
xls|is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx
encrypted|is protected by a password: save a copy without the password (
not-workbook|is not an .xlsx or .ods workbook (
read|sheet "
KINDS
)
    [ -n "$words" ] || { fail "hostile $name: no words for its kind"; continue; }
    cp "$book" "$folder/$name"
    run 1 import "$name" herd.txt
    head -n 1 "$work/err" | grep -qF "$name: $words" ||
      fail "hostile $name: $(head -n 1 "$work/err" | head -c 300)"
    tail -n 1 "$work/err" >"$work/err.last"
    same_text "$work/err.last" "nothing was written to herd.txt" "hostile $name"
    rm -f "$folder/$name"
  done
  only_files "" "hostile workbooks"
}

# The sheet read: the one named by --sheet (as written, else ignoring case), named in a message
# as a reference to it writes it; --sheet only for a workbook; and the kind of a file told by its
# content, whatever its name.
check_import_sheets() {
  fresh_folder
  cp "$cases/refused/two_herd_sheets.xlsx" "$folder/herds.xlsx"
  run 0 import herds.xlsx herd.txt --sheet "Herd 2025"
  same_text "$work/err" "herds.xlsx: 'Herd 2025'!C2, Bought date \"5/11/2024\": read as 05/11/24" \
    "--sheet with a blank"
  grep -qx 000000000011 "$folder/herd.txt" || fail "--sheet \"Herd 2025\": another sheet was read"
  run 0 import "--sheet=herd 2024" herds.xlsx herd.txt --replace
  grep -qx 000000000001 "$folder/herd.txt" || fail "--sheet=herd 2024: not the sheet Herd 2024"
  local sheets='"Herd 2024", "Notes", "Herd 2025"'
  run 1 import herds.xlsx new.txt --sheet Herds
  same_text "$work/err" "$(printf '%s\n%s' "herds.xlsx: has no sheet \"Herds\"; its sheets: $sheets" \
    "nothing was written to new.txt")" "--sheet of no sheet"
  run 1 import herds.xlsx new.txt --sheet Notes
  head -n 1 "$work/err" >"$work/err.first"
  same_text "$work/err.first" \
    "herds.xlsx: sheet \"Notes\" has no header row naming the columns of a herd list (Animal ID, Supplier, Bought date, Breed, Sex, Cost, Weight in, Processing cost, Price per kg, Sold date, Sold, Weight out, Gross sale price); is it a herd list?" \
    "--sheet of a sheet without a herd list"
  cp "$cases/forms/plain.csv" "$folder/plain.csv"
  run 1 import plain.csv new.txt --sheet Herd
  same_text "$work/err" "$(printf '%s\n%s' \
    "plain.csv: is not a workbook, so it has no sheets to choose from; leave out --sheet" \
    "nothing was written to new.txt")" "--sheet with a CSV file"
  usage_mistake import herds.xlsx new.txt --sheet
  usage_mistake import herds.xlsx new.txt --sheet=
  usage_mistake import herds.xlsx new.txt --sheet A --sheet B
  only_files "herd.txt herds.xlsx plain.csv " "sheets"
  # A workbook named .csv is read as a workbook, a CSV file named .xlsx as CSV text.
  cp "$cases/forms/plain.xlsx" "$folder/saved.csv"
  cp "$cases/forms/plain.csv" "$folder/typed.xlsx"
  local name
  for name in saved.csv typed.xlsx; do
    run 0 import "$name" "$name.txt"
    same_file "$folder/$name.txt" "$cases/forms/plain.txt" "kind of $name by its content"
  done
}

# Export writes a workbook by the name's ending, byte for byte as the table's (so on every system
# and every time), with the cells whose text XML cannot carry named; any other ending is CSV.
check_export_workbooks() {
  fresh_folder
  local herd_file case kind expected animals
  for herd_file in "$cases"/export/*.txt; do
    case=$(basename "$herd_file" .txt)
    cp "$herd_file" "$folder/$case.txt"
    animals=$(head -n 1 "$herd_file")
    for kind in xlsx ods; do
      expected=$cases/export/$case.$kind
      [ -f "$expected" ] || continue
      run 0 export "$case.txt" "$case.$kind"
      same_file "$folder/$case.$kind" "$expected" "export $case.$kind"
      same_text "$work/out" "$case.$kind: $animals animal$([ "$animals" = 1 ] || echo s) written" \
        "export $case.$kind"
      if [ -f "$expected.err" ]; then
        same_file "$work/err" "$expected.err" "export $case.$kind messages"
      else
        [ ! -s "$work/err" ] || fail "export $case.$kind: $(cat "$work/err")"
      fi
    done
  done
  # Another stem than awkward.xlsx above: Windows file names ignore case.
  run 0 export awkward.txt SHOUTED.XLSX
  same_file "$folder/SHOUTED.XLSX" "$cases/export/awkward.xlsx" "export to .XLSX"
  run 1 export awkward.txt awkward.ods
  same_text "$work/err" "awkward.ods: already exists; add --replace to replace it" "workbook exists"
  run 0 export awkward.txt awkward.ods --replace
  run 0 export awkward.txt awkward.xls
  same_file "$folder/awkward.xls" "$cases/export/awkward.csv" "export to .xls, as CSV"
  usage_mistake export --decimal-comma awkward.txt new.xlsx
  head -n 1 "$work/err" >"$work/err.first"
  same_text "$work/err.first" \
    "herd: a workbook's numbers carry no decimal mark: leave out --decimal-comma" \
    "--decimal-comma with a workbook"
  [ ! -e "$folder/new.xlsx" ] || fail "a mistyped export wrote new.xlsx"
}

# purchase_list N: a list of N animals bought, none sold, without the sale columns.
purchase_list() {
  echo 'Animal ID,Supplier,Bought date,Breed,Sex,Cost,Weight in'
  for i in $(seq 1 "$1"); do printf '%012d,Ann,01/02/23,Angus,m,1,2\n' "$i"; done
}

check_import_files() {
  fresh_folder
  local header='Animal ID,Supplier,Bought date,Breed,Sex,Cost,Weight in,Processing cost,Price per kg,Sold date,Weight out'
  printf '%s\n000000000001,Ann,01/02/23,Angus,m,1,2,,,,\n' "$header" >"$folder/list.csv"
  printf 'old\n' >"$folder/herd.txt"
  run 1 import list.csv herd.txt
  same_text "$work/err" "herd.txt: already exists; add --replace to replace it" "no --replace"
  same_text "$folder/herd.txt" "old" "no --replace"
  run 1 import list.csv list.csv --replace
  same_text "$work/err" "list.csv: is the file being read; choose another name" "import over itself"
  run 0 import --replace list.csv herd.txt
  same_text "$folder/herd.txt" "$(printf '1\n000000000001\nAnn\n01/02/23\nAngus\nm\n1\n2\n0\n0\nunfilled\n0\n0\n0')" \
    "--replace"
  run 1 import missing.csv new.txt
  same_text "$work/err" "missing.csv: no such file" "missing CSV file"

  # Refused data leaves a file that --replace would replace as it was. (Not named nul.csv: NUL is
  # a device on Windows.)
  printf '%s\nA,b\0c,,,,,,,,,\n' "$header" >"$folder/zero-byte.csv"
  run 1 import zero-byte.csv herd.txt --replace
  same_text "$work/err" "$(printf 'zero-byte.csv: is not a text file\nnothing was written to herd.txt')" \
    "NUL byte"
  # A purchase list of as many animals as a herd data file holds, then one more.
  purchase_list 1000 >"$folder/purchases.csv"
  run 0 import purchases.csv herd.txt --replace
  same_text "$work/out" "herd.txt: 1000 animals written" "1000 animals"
  [ "$(head -n 1 "$folder/herd.txt")" = 1000 ] || fail "the purchase list of 1000 was not written"
  purchase_list 1001 >"$folder/long.csv"
  run 1 import long.csv herd.txt --replace
  same_text "$work/err" \
    "$(printf 'long.csv: holds 1001 animals, more than the 1000 a herd data file may hold\nnothing was written to herd.txt')" \
    "1001 animals"
  [ "$(head -n 1 "$folder/herd.txt")" = 1000 ] || fail "a refused import changed the herd data file"
}

# herd report with weighing files: --weighings once for each file, what was read in one line on
# standard error; a refused weighing writes no page, and no weighing file is ever the page.
check_report_weighings() {
  fresh_folder
  printf '2\n000000000001\nAnn\n01/02/24\nAngus\nm\n800\n300\n0\n0\nunfilled\n0\n0\n0\n000000000002\nAnn\n01/02/24\nAngus\nf\n700\n280\n0\n0\nunfilled\n0\n0\n0\n' >"$folder/herd.txt"
  printf 'Scale 4,session 12\nEID,Date,Time,Weight (kg)\n372000000000001,01/03/2024,08:01,330\n372000000000002,01/03/2024,08:02,301\n826000000000009,01/03/2024,08:03,350\n' >"$folder/spring.csv"
  printf 'Tag;Date;Weight\n1;01/04/2024;361,5\n2;01/04/2024;322\n' >"$folder/april.csv"
  run 0 report herd.txt page.html --weighings spring.csv --weighings april.csv --target-weight 600
  same_text "$work/out" "page.html: 2 animals written" "report with weighings"
  same_text "$work/err" "$(printf '%s\n' 'spring.csv: row 1, above the header row (row 2), skipped' \
    'spring.csv: row 2: not weighing columns, so not read: "Time"' \
    'herd report: 1 weighing left out: 1 of animals not in the herd (ID 826000000000009)' \
    'herd report: 4 weighings of 2 animals read from 2 files; 1 left out')" "report with weighings"
  printf 'Tag;Date;Weight\n1;01/05/2024;heavy\n' >"$folder/may.csv"
  run 1 report herd.txt new.html --weighings spring.csv --weighings may.csv
  same_text "$work/err" "$(printf '%s\n' 'may.csv: row 2, Weight "heavy": must be a number such as 412.5 or 412,5' \
    'no report was written')" "a weight refused"
  run 1 report herd.txt april.csv --replace --weighings april.csv
  same_text "$work/err" "april.csv: is the file being read; choose another name" "a weighing file as the page"
  only_files "april.csv herd.txt may.csv page.html spring.csv " "report with weighings"
}

# Export (in either dialect: OPTION is --decimal-comma or empty; as KIND, csv by default, xlsx or
# ods) then import: a herd data file is refused (it holds values typed entry refuses), or comes
# back byte for byte, or import says what it read in another form (a date of four-digit year
# written by hand into the file).
round_trip() {
  local herd_file=$1 option=${2:-} kind=${3:-csv}
  rm -f "$folder/back.$kind" "$folder/back.txt"
  cp "$herd_file" "$folder/start.txt"
  (cd "$folder" && "${herd[@]}" export $option start.txt "back.$kind" >/dev/null 2>&1) || return 2
  (cd "$folder" && "${herd[@]}" import "back.$kind" back.txt >/dev/null 2>"$work/round_trip.err") ||
    return 1
  cmp -s "$folder/start.txt" "$folder/back.txt" || grep -q ': read as ' "$work/round_trip.err" ||
    fail "round trip $option $kind of $herd_file changed it without a notice"
}

# Every herd data file of the transcripts, through CSV in both dialects and through workbooks:
# one that comes back byte for byte through CSV does so through .xlsx and .ods too.
check_round_trips() {
  fresh_folder
  local herd_file kind same
  while IFS= read -r herd_file; do
    round_trip "$herd_file"
    same=$?
    [ "$same" -eq 0 ] && cmp -s "$folder/start.txt" "$folder/back.txt" || same=1
    round_trip "$herd_file" --decimal-comma
    for kind in xlsx ods; do
      round_trip "$herd_file" "" "$kind"
      [ "$same" -ne 0 ] || cmp -s "$folder/start.txt" "$folder/back.txt" ||
        fail "$herd_file came back byte for byte through CSV, but not through .$kind"
    done
  done < <(find "$transcripts" -path '*.setup/*' -type f -o -path '*.files/*' -type f)
}

# 999 animals typed at the console (a register of 1000 takes no more) and saved.
typed_herd_input() {
  echo 1000
  awk 'BEGIN {
    split("Mary Byrne|Tom Walsh|Ann|Sean O Neill", suppliers, "|")
    split("Hereford|Aberdeen Angus|Limousin|Charolais", breeds, "|")
    for (i = 1; i <= 999; i++) {
      printf "5\n%012d\n%d\n%s\n%02d/%02d/%02d\n%d\n%s\n%s\n", i * 1000003, (i * 37) % 2000 - 100,
        suppliers[i % 4 + 1], i % 28 + 1, i % 12 + 1, i % 100, 200 + i % 300,
        (i % 2 ? "m" : "f"), breeds[i % 4 + 1]
      if (i % 3 == 0) { print 0; continue }
      if (i % 4 == 0) price = "3.85"
      else if (i % 4 == 1) price = sprintf("%d.%07d", i % 9, (i * 7919) % 10000000)
      else if (i % 4 == 2) price = sprintf("%d.%d", i * 131, i % 97)
      else price = sprintf("0.000%d", i)
      printf "1\n%02d/%02d/%02d\n%d\n%s\n%d\n", (i + 3) % 28 + 1, (i + 5) % 12 + 1, (i + 1) % 100,
        300 + (i * 13) % 700, price, i % 50
    }
    print "12\nherd.txt\n14"
  }'
}

check_typed_round_trip() {
  fresh_folder
  typed_herd_input >"$work/typed.in"
  # The session's recovery copies go to a state folder of the test (under Wine, to its prefix).
  (cd "$folder" && XDG_STATE_HOME="$work/state" "${herd[@]}" <"$work/typed.in" >/dev/null 2>&1)
  [ "$(head -n 1 "$folder/herd.txt")" = 999 ] || fail "the typed herd was not saved with 999 animals"
  cp "$folder/herd.txt" "$work/typed.txt"
  local option
  for option in "" --decimal-comma; do
    round_trip "$work/typed.txt" $option
    [ $? -eq 0 ] || fail "the typed herd was refused ($option): $(cd "$folder" && "${herd[@]}" import back.csv x.txt 2>&1 | head -n 3)"
  done
  # Through workbooks: byte for byte, and the same workbook every time.
  local kind
  for kind in xlsx ods; do
    round_trip "$work/typed.txt" "" "$kind"
    [ $? -eq 0 ] || fail "the typed herd was refused through .$kind: $(head -n 3 "$work/round_trip.err")"
    cmp -s "$work/typed.txt" "$folder/back.txt" || fail "the typed herd changed through .$kind"
    (cd "$folder" && "${herd[@]}" export start.txt "again.$kind" >/dev/null 2>&1)
    cmp -s "$folder/back.$kind" "$folder/again.$kind" || fail "two exports to .$kind differ"
  done
}

# no_controls FILE WHAT: FILE is UTF-8 holding no character that steers a terminal (C0 controls
# other than the line feed, DEL, C1 controls, bidirectional overrides).
no_controls() {
  python3 - "$1" <<'PYTHON' || fail "$2: stderr holds a control character: $(od -c "$1" | head -n 3)"
import re, sys
text = open(sys.argv[1], "rb").read().decode("utf-8")
sys.exit(1 if re.search("[\x00-\x09\x0b-\x1f\x7f-\x9f\u202a-\u202e\u2066-\u2069]", text) else 0)
PYTHON
}

native() {
  [ "${#herd[@]}" -eq 1 ]
}

# A file that cannot be read, names and arguments that would steer the terminal, a file too large
# to read, a race of two imports onto one new name, and temporary files that killed runs left.
check_faults() {
  fresh_folder
  local header='Animal ID,Supplier,Bought date,Breed,Sex,Cost,Weight in,Processing cost,Price per kg,Sold date,Weight out'
  printf '%s\n000000000001,Ann,01/02/23,Angus,m,1,2,,,,\n' "$header" >"$folder/one.csv"
  printf '%s\n000000000002,Bob,01/02/23,Angus,m,1,2,,,,\n' "$header" >"$folder/two.csv"

  # /proc/self/mem is a regular file that every read fails on (Linux only).
  if native; then
    run 1 export /proc/self/mem out.csv
    same_text "$work/err" "/proc/self/mem: could not be read: Input/output error" "read error, export"
    run 1 import /proc/self/mem new.txt
    same_text "$work/err" "/proc/self/mem: could not be read: Input/output error" "read error, import"
    # Standard output that takes nothing, as on a full disk: export and report say so alike.
    run 0 import one.csv one.txt
    local command text status
    for command in "export:the CSV text" "report:the report"; do
      text=${command#*:} command=${command%%:*}
      (cd "$folder" && "${herd[@]}" "$command" one.txt >/dev/full 2>"$work/err")
      status=$?
      [ "$status" -eq 1 ] || fail "$command to a full standard output exited with $status"
      same_text "$work/err" "herd: $text could not be written to standard output" \
        "$command to a full standard output"
    done
    rm -f "$folder/one.txt"
  fi

  local name
  for name in $'a\e]0;retitled\a.txt' $'clear\e[2J.txt' $'csi\x9b2J.txt' $'csi\xc2\x9b2J.txt' \
    $'tab\there.txt' $'\xe2\x80\xaetxt.exe'; do
    run 1 export "$name" out.csv
    no_controls "$work/err" "export of a name with controls"
    run 1 import "$name" new.txt
    no_controls "$work/err" "import of a name with controls"
  done
  run 2 $'\e[2Jexport'
  no_controls "$work/err" "unknown command with controls"
  run 2 export herd.txt $'--\e]0;x\a'
  no_controls "$work/err" "unknown option with controls"

  truncate -s $((64 * 1024 * 1024 + 1)) "$folder/huge.txt"
  run 1 export huge.txt out.csv
  same_text "$work/err" \
    "huge.txt: is larger than a herd data file can be (more than 64 MiB); nothing was exported" \
    "herd data file above 64 MiB"
  truncate -s $((8 * 1024 * 1024 + 1)) "$folder/huge.csv"
  run 1 import huge.csv new.txt
  same_text "$work/err" "huge.csv: is too large, more than 8 MiB" "CSV file above 8 MiB"
  rm -f "$folder/huge.txt" "$folder/huge.csv"

  # Two imports onto one new name at the same moment: one writes it, the other says it exists.
  local round rounds=20 status1 status2
  native || rounds=4
  for round in $(seq 1 "$rounds"); do
    rm -f "$folder/race.txt"
    (cd "$folder" && "${herd[@]}" import one.csv race.txt >"$work/out1" 2>"$work/err1"; echo $? >"$work/status1") &
    (cd "$folder" && "${herd[@]}" import two.csv race.txt >"$work/out2" 2>"$work/err2"; echo $? >"$work/status2") &
    wait
    status1=$(cat "$work/status1") status2=$(cat "$work/status2")
    if [ "$status1$status2" = 01 ]; then
      same_text "$work/err2" "race.txt: already exists; add --replace to replace it" "race, round $round"
      grep -qx 000000000001 "$folder/race.txt" || fail "race, round $round: the winner's file was replaced"
    elif [ "$status1$status2" = 10 ]; then
      same_text "$work/err1" "race.txt: already exists; add --replace to replace it" "race, round $round"
      grep -qx 000000000002 "$folder/race.txt" || fail "race, round $round: the winner's file was replaced"
    else
      fail "race, round $round: the two imports exited with $status1 and $status2"
    fi
  done

  # Temporary files that killed runs left beside the target are cleared and never in the way.
  fresh_folder
  printf '%s\n000000000001,Ann,01/02/23,Angus,m,1,2,,,,\n' "$header" >"$folder/one.csv"
  : >"$folder/.herd.txt.tmp"
  for round in $(seq 5000001 5000120); do  # numbers of processes that cannot be running
    : >"$folder/.herd.txt.$round.tmp"
    : >"$folder/.herd.txt.$round-1.tmp"
  done
  : >"$folder/.herd.txt.notes.tmp"
  run 0 import one.csv herd.txt
  only_files ".herd.txt.notes.tmp herd.txt one.csv " "temporary files left by killed runs"

  # The folder cannot make the new name durable (an error injected at the folder's sync, where
  # strace can inject): the file holds the new content, and the message says so.
  if native && command -v strace >/dev/null; then
    printf 'old\n' >"$folder/herd.txt"
    # (LeakSanitizer, in a sanitizer build, cannot run under strace.)
    (cd "$folder" && ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=fsync \
      -e inject=fsync:error=EIO:when=2 \
      "${herd[@]}" import one.csv herd.txt --replace >"$work/out" 2>"$work/err")
    same_text "$work/err" \
      "herd.txt: holds the new content, but it may not survive a power cut (its folder could not be flushed to the disk)" \
      "folder sync failed"
    grep -qx 000000000001 "$folder/herd.txt" || fail "folder sync failed: herd.txt is not the new file"
  fi
}

rm -rf "$work" && mkdir -p "$work"
check_help_and_mistakes
check_command_help
check_export
check_import_tables
check_import_forms
check_import_other_kinds
check_import_hostile
check_import_sheets
check_export_workbooks
check_import_files
check_report_weighings
check_round_trips
check_typed_round_trip
check_faults
[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
