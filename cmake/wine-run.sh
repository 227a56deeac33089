#!/bin/sh
# Runs a cross-built Windows program under Wine: wine-run.sh <prefix> <program> [arguments].
# Wine's server and its helper processes are started here, detached from our output and
# from the lock: started by the first program instead, they would hold its output pipes
# open, and the build or CTest reading them would wait for them (and each test would take
# seconds).
set -eu
export WINEPREFIX="$1"
shift
# winemenubuilder would copy the prefix's Start menu into the Linux desktop's, and leave it there.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win32
mkdir -p "$WINEPREFIX"
(
  flock 9
  # 0 when this call started the server, 2 when one runs already. The prefix keeps one
  # set of the user's locale settings, which every program starting under another locale
  # rewrites, and a program starting meanwhile reads a mix of both. The helper processes
  # the server keeps (services, and what they start on demand) run under the locale the
  # programs run under unless a test names another, whichever program started the server.
  if wineserver -p </dev/null >/dev/null 2>&1 9>&-; then
    LC_ALL=C.UTF-8 timeout 120 wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"
# The first program that makes a window starts Wine's desktop process, which inherits its
# output and keeps it open for a second after the program ends: the output goes to files
# the desktop may keep, and is passed on when the program is done.
# Stopping this script stops the program.
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
# A program started in the background would read /dev/null: it gets this script's input.
exec 3<&0
timeout 120 wine "$@" <&3 3<&- >"$output/out" 2>"$output/err" &
program=$!
trap 'kill "$program" 2>/dev/null' HUP INT TERM
status=0
wait "$program" || status=$?
cat "$output/out"
cat "$output/err" >&2
exit "$status"
