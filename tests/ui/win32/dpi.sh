#!/usr/bin/env bash
# Runs a Windows test program under Wine on a screen of DPI pixels per inch: the Wine
# prefix's LogPixels setting, read by every process that starts, is set for the run and
# removed afterwards (Wine's default is 96). The test must run alone, since every program
# of the prefix starting meanwhile would see that screen too.
# Usage: dpi.sh DPI PROGRAM LAUNCHER...
set -euo pipefail
dpi=$1
program=$2
launcher=("${@:3}")
key='HKCU\Control Panel\Desktop'
restore() { "${launcher[@]}" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true; }
trap restore EXIT
"${launcher[@]}" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
SCREEN_PIXELS_PER_INCH=$dpi LC_ALL=C.UTF-8 "${launcher[@]}" "$program"
