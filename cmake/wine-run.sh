#!/bin/sh
# Runs a Windows program under Wine, quietly, in a Wine prefix of its own:
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#   wine-run.sh PREFIX --stop      ends the prefix's Wine server and waits until it has gone
# The first run creates the prefix (which takes a while and reports on standard error); a test
# fixture does that once before the tests and stops the server after them, so that no process of
# the tests outlives them. Wine's menu builder stays off, so that nothing is written outside the
# prefix (it would add menu entries and file types to the user's desktop).
set -e
WINEPREFIX=$1
WINEDEBUG=-all
WINEDLLOVERRIDES=winemenubuilder.exe=d
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
shift
if [ "$1" = --stop ]; then
  wineserver --kill
  exec wineserver --wait
fi
exec wine "$@"
