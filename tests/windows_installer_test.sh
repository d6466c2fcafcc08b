#!/usr/bin/env bash
# The Windows installer under Wine, built here with cpack and run in a fresh Wine prefix of the
# test's own, with the home folder in the scratch area too (Wine links Documents to it). A silent
# install for the user alone puts herd.exe, the manual, the README, the license and herd-path.exe
# in %LOCALAPPDATA%\Programs\Herd, puts that folder on the user's PATH so that a new command prompt
# finds herd, makes the Start-menu entry "Herd register" that starts in Documents\Herd, and
# registers an uninstaller; the installed program runs transcript cases there byte for byte. An
# update installs over it. The silent uninstall then leaves nothing it installed, gives the user's
# PATH back as it was, and keeps the herd file and the recovery copy the user made.
# Then the PATH in the ways a user may have it: of 69, 1,000, 3,000 and 8,000 characters, of both
# types of value, holding the folder already, and not text at all; after each uninstall the value
# is what it was, to the byte. Last, a folder holding the user's files is refused, and nothing of
# it changes.
#   windows_installer_test.sh BUILD_DIR TRANSCRIPTS WINE_RUN
# WINE_RUN is cmake/wine-run.sh, which runs Wine quietly in a given prefix.
set -euo pipefail
build=$1
transcripts=$2
wine_run=$3
scratch=$(mktemp -d)
prefix=$scratch/wine
export HOME=$scratch/home
export LC_ALL=C.UTF-8  # the PATH's characters pass to Wine in UTF-8
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"
trap '"$wine_run" "$prefix" --stop || true; rm -rf "$scratch"' EXIT

# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/install_checks.sh"

wine() {
  "$wine_run" "$prefix" "$@"
}

# A value of the Windows environment, as a new command prompt has it.
windows_variable() {
  (cd "$scratch" && wine cmd /c echo "%$1%") | tr -d '\r'
}

unix_path() {
  wine winepath -u "$1" | tr -d '\r'
}

# Whether herd --version, typed in a new command prompt in a folder without herd.exe, answers.
herd_on_path() {
  (cd "$scratch" && wine cmd /c herd --version 2>&1) | tr -d '\r' |
    grep -Eqx 'herd [0-9]+\.[0-9]+\.[0-9]+'
}

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Herd'

# The user's environment in the registry, every value's type and bytes.
environment() {
  wine reg export 'HKCU\Environment' 'C:\environment.reg' /y >/dev/null
  iconv -f UTF-16 -t UTF-8 "$prefix/drive_c/environment.reg"
}

# The PATH's type and text, read from the environment's export (reg query would show them in the
# console's code page): "REG_SZ    TEXT" or "REG_EXPAND_SZ    TEXT".
path_value() {
  environment | python3 "$(dirname "$0")/windows_registry.py" Path
}

set_path() {
  local type=$1 value=$2
  wine reg add 'HKCU\Environment' /v Path /t "$type" /d "$value" /f >/dev/null
}

build_installer() {
  cpack -G NSIS64 -B "$scratch/package" --config "$build/CPackConfig.cmake" >/dev/null
  setup=$(echo "$scratch"/package/herd-*-setup.exe)
  [ -f "$setup" ] || fail "cpack built no single installer: $setup"
  # Its manifest asks for the rights of the user who starts it, never an administrator's.
  grep -qa 'requestedExecutionLevel level="asInvoker"' "$setup" ||
    fail "the installer asks for more than the user's rights"
}

# A user who has a PATH of their own, with an entry that Windows expands.
prepare_user() {
  "$wine_run" "$prefix" --start
  set_path REG_EXPAND_SZ 'C:\Tools;%USERPROFILE%\bin'
  environment_before=$(environment)
  ! herd_on_path || fail "herd is found on the PATH before the install"
  local local_data
  local_data=$(windows_variable LOCALAPPDATA)
  installed="$local_data\\Programs\\Herd"
  installed_unix=$(unix_path "$installed")
  recovery_unix=$(unix_path "$local_data\\herd")
  work_folder="$(windows_variable USERPROFILE)\\Documents\\Herd"
  work_folder_unix=$(unix_path "$work_folder")
  local start_menu
  start_menu="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
  shortcut_unix=$(unix_path "$start_menu\\Herd register.lnk")
}

# A silent install that ends with the given exit status.
install() {
  local expected=$1 status=0
  shift
  wine "$setup" /S "$@" || status=$?
  [ "$status" -eq "$expected" ] || fail "the installer ended with $status, not $expected"
}

check_install() {
  install 0
  local files
  files=$(find "$installed_unix" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "LICENSE.txt README.md Uninstall.exe herd-manual.txt herd-path.exe herd.exe " ] ||
    fail "$installed holds $files"
  wine reg query "$uninstall_key" /v QuietUninstallString | tr -d '\r' |
    grep -qF "\"$installed\\Uninstall.exe\" /S" || fail "no uninstaller registered for the user"
  [ "$(path_value)" = "REG_EXPAND_SZ    C:\\Tools;%USERPROFILE%\\bin;$installed" ] ||
    fail "the folder is not added to the PATH: $(path_value)"
  herd_on_path || fail "herd --version in a new command prompt does not answer"
  local shortcut
  shortcut=$(python3 "$(dirname "$0")/windows_shortcut.py" "$shortcut_unix")
  [ "$shortcut" = "$installed\\herd.exe"$'\n'"$work_folder" ] ||
    fail "the Start-menu entry starts $shortcut"
  [ -d "$work_folder_unix" ] || fail "no folder $work_folder"
  echo "the installer installs silently, puts herd on the PATH and makes the Start-menu entry"
}

# The user's work: a herd file saved in Documents\Herd, and a session quit with unsaved members,
# whose recovery copy is kept.
make_user_files() {
  run_case "$work_folder_unix" file_save_sample_members wine "$installed_unix/herd.exe"
  run_case "$scratch/unsaved" sample_fill_display_verify wine "$installed_unix/herd.exe"
  recovery_copy=$(echo "$recovery_unix"/herd-*.txt)
  [ -f "$recovery_copy" ] || fail "no recovery copy in $recovery_unix"
}

# The installer run again over the program installed: its own folder is no other's files. Another
# folder is refused while the program is installed.
check_update() {
  install 0
  [ "$(path_value)" = "REG_EXPAND_SZ    C:\\Tools;%USERPROFILE%\\bin;$installed" ] ||
    fail "the update changed the PATH: $(path_value)"
  install 3 '/D=C:\HerdAgain'
  [ ! -e "$prefix/drive_c/HerdAgain" ] || fail "a second folder was made while installed"
  echo "the installer updates the program where it is, and nowhere else"
}

# Uninstalls the program from the folder given, the usual one by default.
uninstall() {
  local folder=${1:-$installed} folder_unix
  folder_unix=$(unix_path "$folder")
  wine "$folder\\Uninstall.exe" /S
  # The uninstaller runs on as a copy of itself; its last step removes the folder.
  local tries=0
  while [ -e "$folder_unix" ] && [ "$tries" -lt 300 ]; do
    sleep 0.2
    tries=$((tries + 1))
  done
  [ ! -e "$folder_unix" ] || fail "$folder is left: $(ls -A "$folder_unix")"
}

check_uninstall() {
  uninstall
  [ ! -e "$shortcut_unix" ] || fail "the Start-menu entry is left"
  if wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstaller is still registered"
  fi
  [ "$(environment)" = "$environment_before" ] ||
    fail "the environment is not as before the install: $(environment)"
  ! herd_on_path || fail "herd is found on the PATH after the uninstall"
  cmp "$transcripts/file_save_sample_members.files/herd.txt" "$work_folder_unix/herd.txt" ||
    fail "the herd file in $work_folder was not kept as it was"
  [ -f "$recovery_copy" ] || fail "the recovery copy $recovery_copy was not kept"
  echo "the uninstaller leaves nothing it installed and keeps the user's files"
}

# A PATH of LENGTH characters, as users have them: unexpanded variables, folders with blanks and
# letters beyond ASCII; ENDING is its last character. (No empty entry: Wine's command prompt, unlike
# Windows', stops its search for a program at one. The unit tests keep them.)
long_path() {
  local length=$1 ending=$2 path='C:\Tools;%USERPROFILE%\bin;C:\Tööls' number=0
  while [ "${#path}" -lt "$length" ]; do
    number=$((number + 1))
    path+=";C:\\Program Files\\Tool $number\\bin"
  done
  echo "${path:0:length-1}$ending"
}

# Whether herd --version answers in a new command prompt, with the user's PATH given. Wine 8
# builds a new process's PATH from no more than the first 1,023 characters or so of the user's
# value (it reads the value into a buffer of that size), where Windows takes all of it: a folder
# at the end of a longer value is then not found. Where Wine has cut the value short, the prompt
# is given the user's whole value as its PATH, as Windows would, so that the entry itself is tried.
herd_found_in_new_prompt() {
  local user_path=$1 prompt_path
  prompt_path=$(windows_variable PATH)
  case ${prompt_path%;} in
    *"$installed") herd_on_path; return ;;
  esac
  echo "(Wine gives a new process ${#prompt_path} characters of PATH, cut short:" \
    "herd is looked for with the whole user's PATH set in the prompt)"
  (cd "$scratch" && wine cmd /c "set PATH=$user_path&& herd --version" 2>&1) | tr -d '\r' |
    grep -Eqx 'herd [0-9]+\.[0-9]+\.[0-9]+'
}

# Installs and uninstalls with the PATH given: the folder added as its last entry, herd found,
# and afterwards the PATH as it was.
check_path_round_trip() {
  local type=$1 path=$2 added
  set_path "$type" "$path"
  local before
  before=$(environment)
  install 0
  if [ "${path: -1}" = ";" ]; then
    added="$path$installed;"
  else
    added="$path;$installed"
  fi
  [ "$(path_value)" = "$type    $added" ] ||
    fail "a PATH of ${#path} characters ($type) became: $(path_value)"
  herd_found_in_new_prompt "$added" ||
    fail "herd is not found with a PATH of ${#path} characters ($type)"
  uninstall
  [ "$(environment)" = "$before" ] ||
    fail "a PATH of ${#path} characters ($type) is not as it was: $(path_value)"
}

check_path_lengths() {
  local length type ending
  for length in 69 1000 3000 8000; do
    for type in REG_SZ REG_EXPAND_SZ; do
      ending=x
      [ "$type" = REG_EXPAND_SZ ] || ending=";"
      check_path_round_trip "$type" "$(long_path "$length" "$ending")"
    done
    echo "a PATH of $length characters, of either type, takes the folder and is as it was after"
  done
}

# A PATH that the install may not change, and that the uninstall therefore leaves as it is.
check_path_kept() {
  local type=$1 value=$2 status=$3 before
  wine reg add 'HKCU\Environment' /v Path /t "$type" /d "$value" /f >/dev/null
  before=$(environment)
  install "$status"
  [ "$(environment)" = "$before" ] || fail "the install changed the PATH $value: $(path_value)"
  uninstall
  [ "$(environment)" = "$before" ] || fail "the uninstall changed the PATH $value: $(path_value)"
}

check_paths_kept() {
  # The user's own entry for the folder, written otherwise: it is the user's, and stays.
  local upper
  upper=$(tr '[:lower:]' '[:upper:]' <<<"$installed")
  check_path_kept REG_SZ "C:\\Tools;$upper\\;D:\\Bin" 0
  echo "a PATH that holds the folder already is not changed, by the install nor the uninstall"
  # A PATH that is no text: the install tells so in its exit status, and changes nothing.
  check_path_kept REG_DWORD 7 4
  echo "a PATH that cannot be read is left alone, and a silent install ends with status 4"
}

# Documents\Herd, with the user's own README.md in it, given as the folder to install in.
check_folder_refused() {
  local readme=$work_folder_unix/README.md
  printf 'My notes about the herd\n' >"$readme"
  set_path REG_EXPAND_SZ 'C:\Tools'
  local files_before environment_before_refusal
  files_before=$(ls -A "$work_folder_unix")
  environment_before_refusal=$(environment)
  install 3 "/D=$work_folder"
  [ "$(cat "$readme")" = "My notes about the herd" ] || fail "the user's README.md was replaced"
  [ "$(ls -A "$work_folder_unix")" = "$files_before" ] ||
    fail "$work_folder now holds $(ls -A "$work_folder_unix")"
  if wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "an uninstaller was registered"
  fi
  [ "$(environment)" = "$environment_before_refusal" ] || fail "the PATH changed"
  echo "a folder that holds the user's files is refused with status 3, and nothing changes"
  # An empty folder of the user's choice is the installer's own.
  mkdir "$prefix/drive_c/HerdProgram"
  install 0 '/D=C:\HerdProgram'
  [ -f "$prefix/drive_c/HerdProgram/herd.exe" ] || fail "nothing installed in an empty folder"
  uninstall 'C:\HerdProgram'
  [ "$(environment)" = "$environment_before_refusal" ] || fail "the PATH is not as it was"
  echo "an empty folder is taken"
}

build_installer
prepare_user
check_install
make_user_files
check_update
check_uninstall
check_path_lengths
check_paths_kept
check_folder_refused
