#!/usr/bin/env bash
# Runs one fuzz target for SECONDS: replays the seeds made from the transcript inputs and the
# corpus kept from earlier runs, then fuzzes. Usage: fuzz/run.sh TARGET SECONDS
set -euo pipefail
target=$1
seconds=$2
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/fuzz
seeds=$build/seeds/$target
corpus=$build/corpus/$target
rm -rf "$seeds" && mkdir -p "$seeds" "$corpus" "$build/artifacts"

case $target in
  session_fuzzer)
    # First byte: the register size; then the typed input, without its size line.
    for input in "$top"/tests/transcripts/*.in; do
      size=$(head -n 1 "$input" | tr -cd '0-9')
      { printf "\\$(printf '%03o' $(( ${size:-5} % 24 )))"; tail -n +2 "$input"; } \
        >"$seeds/$(basename "$input" .in)"
    done ;;
  herd_file_fuzzer)
    # First byte: the register size; then a herd data file.
    find "$top/tests/transcripts" -path '*.setup/*' -type f | while read -r file; do
      { printf '\012'; cat "$file"; } >"$seeds/$(echo "$file" | md5sum | cut -c1-16)"
    done ;;
  csv_import_fuzzer)
    # CSV files as they are: the refused and accepted tables and an export.
    find "$top/tests/exchange" -name '*.csv' -type f | while read -r file; do
      cp "$file" "$seeds/$(echo "$file" | md5sum | cut -c1-16)"
    done ;;
esac

# The seed folder goes second: libFuzzer writes new inputs into the first folder only.
cd "$build"
"$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus" "$seeds"
