#!/usr/bin/env bash
# Installs the Debian packages that a command needs and that this machine lacks.
#   scripts/install-deps.sh run      what building the program needs (make run)
#   scripts/install-deps.sh check    that, and what the unit and transcript tests need (make check)
#   scripts/install-deps.sh windows  that, and what building herd.exe needs (make windows)
#   scripts/install-deps.sh bench    what building the program and measuring it need (make bench)
#   scripts/install-deps.sh package  that of windows, and what packaging needs (make package)
#   scripts/install-deps.sh test     all that, and what the tests need, Wine too (make test, .ci/run)
# Only missing packages are installed. Not run as root, it prints the command to run and stops.
set -euo pipefail

run_packages=(cmake ninja-build g++ libfccp-dev zlib1g-dev)
windows_packages=(g++-mingw-w64-x86-64-posix groff-base libz-mingw-w64-dev)
check_packages=(googletest libgtest-dev libgmock-dev python3)
bench_packages=(strace time)
package_packages=(dpkg-dev nsis)
test_packages=(clang clang-tidy clang-format libclang-rt-14-dev wine64 wine chromium chromium-driver
               python3-selenium poppler-utils lintian man-db bsdextrautils tmux python3-openpyxl
               python3-odf libreoffice-calc-nogui)

case ${1:-} in
  run) wanted=("${run_packages[@]}") ;;
  check) wanted=("${run_packages[@]}" "${check_packages[@]}") ;;
  windows) wanted=("${run_packages[@]}" "${windows_packages[@]}") ;;
  bench) wanted=("${run_packages[@]}" "${bench_packages[@]}") ;;
  package) wanted=("${run_packages[@]}" "${windows_packages[@]}" "${package_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${windows_packages[@]}" "${bench_packages[@]}"
                "${package_packages[@]}" "${check_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|check|windows|bench|package|test" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null; then
  echo "Not a Debian system: make sure these are installed: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
    missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

command="apt-get update && apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root, then run make again:" >&2
  echo "  sudo sh -c '$command'" >&2
  exit 1
fi
echo "Installing the missing packages: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
