#!/usr/bin/env bash
# The Windows installer under Wine, built here with cpack and run in a fresh Wine prefix of the
# test's own, with the home folder in the scratch area too (Wine links Documents to it). A silent
# install for the user alone puts herd.exe, the manual, the README and the license in
# %LOCALAPPDATA%\Programs\Herd, puts that folder on the user's PATH so that a new command prompt
# finds herd, makes the Start-menu entry "Herd register" that starts in Documents\Herd, and
# registers an uninstaller; the installed program runs transcript cases there byte for byte. The
# silent uninstall then leaves nothing it installed, gives the user's PATH back as it was, and
# keeps the herd file and the recovery copy the user made.
#   windows_installer_test.sh BUILD_DIR TRANSCRIPTS WINE_RUN
# WINE_RUN is cmake/wine-run.sh, which runs Wine quietly in a given prefix.
set -euo pipefail
build=$1
transcripts=$2
wine_run=$3
scratch=$(mktemp -d)
prefix=$scratch/wine
export HOME=$scratch/home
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
  wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Tools;%USERPROFILE%\bin' /f \
    >/dev/null
  environment_before=$(wine reg query 'HKCU\Environment')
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

check_install() {
  wine "$setup" /S
  local files
  files=$(find "$installed_unix" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
  [ "$files" = "LICENSE.txt README.md Uninstall.exe herd-manual.txt herd.exe " ] ||
    fail "$installed holds $files"
  wine reg query "$uninstall_key" /v QuietUninstallString | tr -d '\r' |
    grep -qF "\"$installed\\Uninstall.exe\" /S" || fail "no uninstaller registered for the user"
  wine reg query 'HKCU\Environment' /v Path | tr -d '\r' |
    grep -qF "C:\\Tools;%USERPROFILE%\\bin;$installed" || fail "the folder is not added to the PATH"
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

check_uninstall() {
  wine "$installed\\Uninstall.exe" /S
  # The uninstaller runs on as a copy of itself; its last step removes the folder.
  local tries=0
  while [ -e "$installed_unix" ] && [ "$tries" -lt 300 ]; do
    sleep 0.2
    tries=$((tries + 1))
  done
  [ ! -e "$installed_unix" ] || fail "$installed is left: $(ls -A "$installed_unix")"
  [ ! -e "$shortcut_unix" ] || fail "the Start-menu entry is left"
  if wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstaller is still registered"
  fi
  [ "$(wine reg query 'HKCU\Environment')" = "$environment_before" ] ||
    fail "the environment is not as before the install: $(wine reg query 'HKCU\Environment')"
  ! herd_on_path || fail "herd is found on the PATH after the uninstall"
  cmp "$transcripts/file_save_sample_members.files/herd.txt" "$work_folder_unix/herd.txt" ||
    fail "the herd file in $work_folder was not kept as it was"
  [ -f "$recovery_copy" ] || fail "the recovery copy $recovery_copy was not kept"
  echo "the uninstaller leaves nothing it installed and keeps the user's files"
}

build_installer
prepare_user
check_install
make_user_files
check_uninstall
