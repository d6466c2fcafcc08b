#!/bin/sh
# Runs a Windows program under Wine, quietly, in a Wine prefix of its own:
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#   wine-run.sh PREFIX --start     starts the prefix's Wine server, kept running until --stop, and
#                                  creates the prefix on its first use
#   wine-run.sh PREFIX --stop      ends the prefix's Wine server and waits until it has gone
# Creating the prefix takes a while and reports on standard error; a test fixture does that once
# before the tests and stops the server after them, so that no process of the tests outlives them.
# Between the two the server stays up: a server that ends on its own when idle can be caught
# half-gone by the next program, which then fails to start. Wine's menu builder stays off, so that
# nothing is written outside the prefix (it would add menu entries and file types to the desktop).
set -e
WINEPREFIX=$1
WINEDEBUG=-all
WINEDLLOVERRIDES=winemenubuilder.exe=d
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
shift
case $1 in
  --start)
    mkdir -p "$WINEPREFIX"
    wineserver --kill 2>/dev/null || true  # one left by an interrupted run
    wineserver --wait
    # The server and the services that wineboot starts outlive this script: they must not hold
    # the caller's output open, so their messages go to a log in the prefix.
    wineserver --persistent </dev/null >"$WINEPREFIX/start.log" 2>&1
    exec wineboot --init </dev/null >>"$WINEPREFIX/start.log" 2>&1 ;;
  --stop)
    wineserver --kill 2>/dev/null || true  # none may be running
    exec wineserver --wait ;;
esac
exec wine "$@"
