#!/usr/bin/env bash
# Installs the program the two ways a user does, in a scratch folder, and checks each install:
#  - make install (cmake --install) into a prefix: the program and its man page, nothing else, and
#    the installed program runs a session, keeping its recovery copy where told;
#  - the Debian package, built here with cpack: lintian finds no error and no warning in it; dpkg
#    installs it into a root of its own (an empty package database made there first), where the
#    program runs transcript cases byte for byte; removing it takes away every file it installed
#    and keeps the herd file and the recovery copy that its user made.
#   install_test.sh BUILD_DIR TRANSCRIPTS PART...
# PART is make-install or package, the checks to make.
set -euo pipefail
build=$1
transcripts=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/install_checks.sh"

check_make_install() {
  local prefix=$scratch/prefix
  cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  local installed
  installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
  [ "$installed" = "./bin/herd ./share/man/man1/herd.1.gz " ] ||
    fail "cmake --install installed $installed"
  gzip -t "$prefix/share/man/man1/herd.1.gz"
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
