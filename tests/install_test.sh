#!/usr/bin/env bash
# Installs the program the two ways a user does, in a scratch folder, and checks each install:
#  - make install (cmake --install) into a prefix: the program and its man page, nothing else, and
#    the installed program runs a session, keeping its recovery copy where told;
#  - the Debian package, built here with cpack: lintian finds no error and no warning in it; dpkg
#    installs it into a root of its own (an empty package database made there first), where the
#    program runs transcript cases byte for byte and the README is in place, compressed as Debian
#    keeps documentation; removing it takes away every file it installed
#    and keeps the herd file and the recovery copy that its user made.
#   install_test.sh BUILD_DIR TRANSCRIPTS PART...
# PART is make-install or package, the checks to make.
set -euo pipefail
build=$1
transcripts=$2
shift 2
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/install_checks.sh"

# check_man_page PAGE PROGRAM: the man page as man shows it at 80 columns draws no warning from
# groff, and its synopsis has one line per form, each command of the program's usage on one line
# of its own.
check_man_page() {
  local page=$1 program=$2 warnings shown line command
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
  shown=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -bx)
  local synopsis
  synopsis=$(awk '/^SYNOPSIS$/ { on = 1; next }
    on && /^[^ ]/ { exit }
    on && NF { sub(/^ +/, ""); print }' <<<"$shown")
  [ -n "$synopsis" ] || fail "the man page shows no synopsis"
  while IFS= read -r line; do
    [[ $line == "herd" || $line == "herd "* ]] || fail "synopsis line not a form of herd: $line"
    [[ ${line#herd} != *"herd "* ]] || fail "synopsis line holds two forms: $line"
  done <<<"$synopsis"
  # Every command of the program's usage.
  local commands
  commands=$("$program" --help | awk '/^  herd [a-z]/ && !seen[$2]++ { print $2 }')
  [ -n "$commands" ] || fail "$program --help shows no commands"
  for command in $commands; do
    [ "$(grep -cE "^herd $command( |$)" <<<"$synopsis")" -eq 1 ] ||
      fail "the synopsis does not give herd $command one line: $synopsis"
  done
}

check_make_install() {
  local prefix=$scratch/prefix
  cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  local installed
  installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
  [ "$installed" = "./bin/herd ./share/man/man1/herd.1.gz " ] ||
    fail "cmake --install installed $installed"
  gzip -t "$prefix/share/man/man1/herd.1.gz"
  check_man_page "$prefix/share/man/man1/herd.1.gz" "$prefix/bin/herd"
  # The session quits without saving its sample records: their copy is in the state folder given.
  XDG_STATE_HOME=$prefix/state \
    run_case "$scratch/work" sample_fill_display_verify "$prefix/bin/herd"
  ls "$prefix"/state/herd/herd-*.txt >/dev/null || fail "no recovery copy in $prefix/state/herd"
  echo "make install: the program and its man page are in place, and the program runs"
}

build_package() {
  cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" >/dev/null
  deb=$(echo "$scratch"/package/*.deb)
  [ -f "$deb" ] || fail "cpack built no single .deb: $deb"
  local report
  report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"
  echo "the package passes lintian"
}

check_package() {
  local root=$scratch/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  # dpkg looks for ldconfig and start-stop-daemon, which live in sbin, on the PATH.
  local dpkg=(env "PATH=$PATH:/usr/sbin:/sbin" dpkg --root="$root" --log=/dev/null --force-depends)
  [ "$(id -u)" -eq 0 ] || dpkg+=(--force-not-root)
  "${dpkg[@]}" --install "$deb" >/dev/null

  local herd=$root/usr/bin/herd version
  version=$("$herd" --version)
  [ "$version" = "herd $(dpkg-deb --field "$deb" Version)" ] ||
    fail "herd --version says $version, the package is $(dpkg-deb --field "$deb" Version)"
  gzip -dc "$root/usr/share/man/man1/herd.1.gz" | grep -q '^\.TH HERD 1 ' ||
    fail "no man page in $root/usr/share/man/man1"
  check_man_page "$root/usr/share/man/man1/herd.1.gz" "$herd"
  # The README, compressed as Debian's policy asks: gzip -9 without a name or a time stamp, so
  # that a rebuild gives the same bytes.
  local readme=$root/usr/share/doc/herd/README.md.gz
  gzip -dc "$readme" | cmp -s - "$source/README.md" || fail "$readme is not the README"
  [ "$(od -An -tx1 -j3 -N6 "$readme" | tr -d ' ')" = 000000000002 ] ||
    fail "$readme has a name or a time stamp, or was not compressed at the highest level"
  local home=$root/home/farmer
  export XDG_STATE_HOME=$home/.local/state
  run_case "$home/saved" file_save_sample_members "$herd"
  run_case "$home/unsaved" sample_fill_display_verify "$herd"
  local copy
  copy=$(echo "$XDG_STATE_HOME"/herd/herd-*.txt)
  [ -f "$copy" ] || fail "no recovery copy in $XDG_STATE_HOME/herd"
  echo "the package installs into a scratch root, and its program and man page work there"

  "${dpkg[@]}" --purge herd >/dev/null
  local file
  for file in $(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$'); do
    [ ! -e "$root/$file" ] || fail "$file is left after the package was removed"
  done
  cmp "$transcripts/file_save_sample_members.files/herd.txt" "$home/saved/herd.txt" ||
    fail "the herd file was not kept as it was"
  [ -f "$copy" ] || fail "the recovery copy $copy was not kept"
  echo "removing the package takes its files and keeps the user's herd file and recovery copy"
}

for part in "$@"; do
  case $part in
    make-install) check_make_install ;;
    package)
      build_package
      check_package
      ;;
    *) fail "no such part of the install test: $part" ;;
  esac
done
