#!/usr/bin/env bash
# Runs a command with the Wine prefix's screen at DPI pixels per inch, as a Windows user
# who set it before signing in: the prefix's LogPixels setting, and Wine's server of the
# prefix restarted, since the running one keeps the screen's geometry it measured at the
# old setting. Afterwards the setting is removed (Wine's default is 96) and the server
# restarted again. Nothing else may use the prefix meanwhile: run it alone.
# The command sees SCREEN_PIXELS_PER_INCH=DPI.
# Usage: with-dpi.sh DPI PREFIX COMMAND...
set -euo pipefail
dpi=$1
prefix=$2
shift 2
here=$(cd "$(dirname "$0")/../../.." && pwd)
wine_run=("$here/cmake/wine-run.sh" "$prefix")
key='HKCU\Control Panel\Desktop'
restart() { WINEPREFIX=$prefix timeout 30 wineserver -k 2>/dev/null || true; }
restore() {
  "${wine_run[@]}" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
  restart
}
trap restore EXIT
"${wine_run[@]}" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
restart
SCREEN_PIXELS_PER_INCH=$dpi "$@"
