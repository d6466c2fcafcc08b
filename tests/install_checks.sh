# shellcheck shell=bash disable=SC2154 # scratch and transcripts are the sourcing test's
# What the install tests share; sourced by them, with $scratch (a scratch folder) and $transcripts
# (tests/transcripts) set.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_case FOLDER CASE PROGRAM...: runs a transcript case in FOLDER, which holds no files, and
# compares its console output, its standard error and the files it leaves with the expected ones,
# byte for byte. PROGRAM may begin with an emulator. The recovery copies go where the caller says
# (XDG_STATE_HOME; under Wine, the prefix's local application data).
run_case() {
  local folder=$1 case=$2
  shift 2
  local expected=$transcripts/$case
  mkdir -p "$folder"
  (cd "$folder" && "$@" <"$expected.in" >"$scratch/out" 2>"$scratch/err") ||
    fail "$case: $* exited with $?"
  cmp "$expected.out" "$scratch/out" || fail "$case: the console output differs"
  if [ -f "$expected.err" ]; then
    cmp "$expected.err" "$scratch/err" || fail "$case: standard error differs"
  else
    [ ! -s "$scratch/err" ] || fail "$case: standard error: $(cat "$scratch/err")"
  fi
  if [ -d "$expected.files" ]; then
    diff -r "$expected.files" "$folder" || fail "$case: the files left differ"
  else
    [ -z "$(ls -A "$folder")" ] || fail "$case: left $(ls -A "$folder")"
  fi
}
