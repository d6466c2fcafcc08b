#!/usr/bin/env bash
# herd.exe at a console, as a person meets it: Wine's console in a terminal (a tmux pane), with
# the console's code page set to 437 and 850 (the defaults of English and western European
# Windows) and to 65001 (UTF-8). At each, a file whose name is not in the ANSI code page is
# imported from the command line and the suppliers named in its messages show on the screen as
# they are written; in the dialogue a file name typed with an umlaut (option 12) makes the file of
# that name. Last, Ctrl+Z at the start of a line ends the console's input, and with it the
# dialogue, as the end of any input does.
#   windows_console_test.sh STATE_FOLDERS HERD_EXE WINE_RUN PREFIX
# STATE_FOLDERS is a pattern of the folders where Wine keeps the recovery copies, emptied before
# and after; WINE_RUN PREFIX runs a Windows program in the tests' Wine prefix.
set -euo pipefail
state_folders=$1
herd=$2
shift 2
wine=("$@")
scratch=$(mktemp -d)
socket=$scratch/tmux
session=none
# shellcheck disable=SC2086 # the pattern is expanded on purpose
empty_state() { rm -rf $state_folders; }
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"; empty_state' EXIT
empty_state
export LC_ALL=C.UTF-8  # tmux, Wine and the file names on this side all in UTF-8

fail() {
  echo "FAIL: $*" >&2
  echo "--- the screen:" >&2
  screen >&2 || true
  exit 1
}

# The pane's whole text, history included, each line as one however the pane wraps it.
screen() {
  tmux -S "$socket" capture-pane -p -J -S - -t "$session"
}

# Waits until the screen holds at least COUNT lines that are exactly TEXT.
wait_for() {
  local text=$1 count=${2:-1} tries=0 shown
  for (( ; ; tries++ )); do
    shown=$(screen) || fail "the terminal has closed"
    [ "$(grep -cFx -- "$text" <<<"$shown")" -lt "$count" ] || return 0
    [ "$tries" -lt 600 ] || fail "no line \"$text\" (wanted $count) after a minute"
    sleep 0.1
  done
}

# Types the text at the console, then Enter.
type_line() {
  tmux -S "$socket" send-keys -t "$session" -l -- "$1"
  tmux -S "$socket" send-keys -t "$session" Enter
}

# The path of Wine's drive Z: to a file of this system.
windows_path() {
  local path=$1
  echo "Z:${path//\//\\}"
}
herd_windows=$(windows_path "$herd")

# A command prompt of Wine's in a new terminal (a tmux session), in FOLDER, its console in code
# page CODE_PAGE. The terminal passes Ctrl+Z on to Wine instead of stopping it.
open_console() {
  local folder=$1 code_page=$2
  session=console-$code_page
  tmux -S "$socket" -u new-session -d -x 200 -y 50 -s "$session" -c "$folder" \
    "stty susp undef; exec $(printf '%q ' "${wine[@]}") cmd"
  # Keys typed before Wine's console reads the terminal would reach it as the terminal's.
  wait_for "$(windows_path "$folder")>"
  type_line "chcp $code_page"
  wait_for "Active code page: $code_page"
}


# The suppliers' names in the import's messages, as written in the file, and its file name.
check_import() {
  type_line "$herd_windows import Łąka.csv herd.txt & echo imported"
  wait_for imported
  for line in \
    'Łąka.csv: row 2, Supplier "Seán Ó Briain": read as Sean O Briain, without accents' \
    'Łąka.csv: row 3, Supplier "Müller": read as Muller, without accents' \
    'Łąka.csv: row 4, Supplier "Łukasz": read as Lukasz, without accents' \
    'herd.txt: 3 animals written'; do
    screen | grep -qFx -- "$line" || fail "code page $1: no line: $line"
  done
}

# A herd loaded and saved again under a name typed with an umlaut.
check_typed_name() {
  local folder=$1
  type_line "$herd_windows & echo quit"
  wait_for "Please specify the size You would like the farm animal container to be."
  for answer in 10 2 herd.txt 12 Müller.txt 14; do
    type_line "$answer"
  done
  wait_for quit
  [ -f "$folder/Müller.txt" ] || fail "code page $2: no file Müller.txt, but: $(ls "$folder")"
  cmp "$folder/herd.txt" "$folder/Müller.txt" || fail "Müller.txt is not the herd saved"
}

# Ctrl+Z and Enter: the end of the console's input, which ends the dialogue with status 0.
check_end_of_input() {
  type_line "$herd_windows && echo ended well"
  wait_for "Please specify the size You would like the farm animal container to be."
  type_line 10
  tmux -S "$socket" send-keys -t "$session" C-z
  tmux -S "$socket" send-keys -t "$session" Enter
  wait_for "ended well"
}

for code_page in 437 850 65001; do
  folder=$scratch/work-$code_page
  mkdir -p "$folder"
  printf '%s\n' 'Animal ID,Supplier,Bought date,Breed,Sex,Cost,Weight in' \
    '000000000001,Seán Ó Briain,01/02/23,Angus,m,500,250' \
    '000000000002,Müller,03/04/23,Angus,f,450,230' \
    '000000000003,Łukasz,05/06/23,Hereford,m,520,260' >"$folder/Łąka.csv"
  open_console "$folder" "$code_page"
  check_import "$code_page"
  check_typed_name "$folder" "$code_page"
  echo "code page $code_page: the names show as written, and a typed name makes its file"
done
check_end_of_input
echo "Ctrl+Z at the console ends the dialogue as the end of its input"
