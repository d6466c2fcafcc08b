#!/bin/sh
# Runs a Windows program under Wine, quietly, in a Wine prefix of its own:
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]
# The first run creates the prefix (which takes a while and reports on standard error); a test
# fixture does that once before the tests.
set -e
WINEPREFIX=$1
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
shift
exec wine "$@"
