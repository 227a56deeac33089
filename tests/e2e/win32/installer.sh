#!/usr/bin/env bash
# The Windows Installer package under Wine, as a user meets it: installed quietly, the
# program started from its Start menu shortcut and used, replaced in place by a later
# version's package, then uninstalled, leaving nothing behind. Runs under the X server
# named by DISPLAY (with a window manager) in the build's Wine prefix.
# Usage: installer.sh PREFIX PACKAGE VERSION LATER_PACKAGE LATER_VERSION OUTDIR
set -euo pipefail
prefix=$1
package=$2
version=$3
later=$4
later_version=$5
out=$6
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
mkdir -p "$out"
here=$(cd "$(dirname "$0")/../../.." && pwd)
wine_run=("$here/cmake/wine-run.sh" "$prefix")

program_folder="$prefix/drive_c/Program Files/tallycalc"
# Wine keeps the shortcuts of a per-machine package in the user's Start menu; Windows puts
# them in the one for all users. Either is looked at.
start_menus=("$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
             "$prefix/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
products_key='HKLM\Software\Classes\Installer\Products'

started=""
fail() {
  echo "FAIL [installer]: $*" >&2
  import -window root "$out/installer-failed.png" 2>/dev/null || true
  exit 1
}
cleanup() {
  [ -z "$started" ] || kill "$started" 2>/dev/null || true
  # Whatever this left installed goes.
  for p in "$later" "$package"; do "${wine_run[@]}" msiexec /x "$(windows_path "$p")" /qn >/dev/null 2>&1 || true; done
}
trap cleanup EXIT

# The name Windows programs give a file of this machine: Wine's drive Z: is its root.
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
msiexec() {
  local status=0
  "${wine_run[@]}" msiexec "$1" "$(windows_path "$2")" /qn || status=$?
  [ "$status" -eq 0 ] || fail "msiexec $1 $2: exit code $status"
}
shortcut() {
  local menu
  for menu in "${start_menus[@]}"; do
    [ ! -e "$menu/tallycalc.lnk" ] || { echo "$menu/tallycalc.lnk"; return; }
  done
}
# The installed programs' entries named tallycalc, one "key version" line each.
entries() {
  "${wine_run[@]}" reg query "$uninstall_key" /s | tr -d '\r' |
    awk '/^HKEY/ {key=$0} $1 == "DisplayName" && $3 == "tallycalc" {named[key]=1}
         $1 == "DisplayVersion" {versions[key]=$3}
         END {for (k in named) print k, versions[k]}'
}
expect_installed() {
  [ -f "$program_folder/tallycalc.exe" ] || fail "no $program_folder/tallycalc.exe"
  [ -n "$(shortcut)" ] || fail "no Start menu shortcut"
  local listed
  listed=$(entries)
  [ "$(wc -l <<<"$listed")" -eq 1 ] || fail "installed programs: expected one tallycalc, got: $listed"
  [ "${listed##* }" = "$1" ] || fail "installed programs show version '${listed##* }', expected $1"
  # The entry's icon: the package's icon, kept by Windows Installer for the product.
  local icon
  icon=$("${wine_run[@]}" reg query "$products_key" /s | tr -d '\r' | awk '$1 == "ProductIcon" {print $3}' | grep -i 'tallycalc\.ico$' || true)
  [ -n "$icon" ] || fail "no product icon registered"
  echo "ok: version $1 installed: the program, its shortcut, one entry with the icon $icon"
}

"${wine_run[@]}" reg query "$uninstall_key" /s 2>/dev/null | grep -q 'DisplayName.*tallycalc$' &&
  fail "tallycalc is installed in the prefix already"

msiexec /i "$package"
expect_installed "$version"

# Started from its shortcut, as from the Start menu; the user sums, then closes it.
"${wine_run[@]}" start /wait /unix "$(shortcut)" >"$out/installer.log" 2>&1 &
started=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || fail "the installed program shows no window"
for _ in $(seq 1 100); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && break
  sleep 0.1
done
. "$here/tests/e2e/copied.sh"
expect_copied 0 "the installed program's Edit1 at start-up"
xdotool type --delay 30 2; xdotool key Tab
xdotool type --delay 30 3; xdotool key Tab
xdotool type --delay 30 4; xdotool key Tab
expect_copied 9 "SUM of 2, 3, 4 in the installed program"
import -window root "$out/installer.png"
echo "screenshot: $out/installer.png"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 1 100); do kill -0 "$started" 2>/dev/null || break; sleep 0.1; done
kill -0 "$started" 2>/dev/null && fail "the installed program did not end"
started=""

msiexec /i "$later"
expect_installed "$later_version"

msiexec /x "$later"
[ ! -e "$program_folder" ] || fail "$program_folder is left: $(ls -A "$program_folder")"
[ -z "$(shortcut)" ] || fail "the shortcut $(shortcut) is left"
[ -z "$(entries)" ] || fail "the installed programs still show $(entries)"
if "${wine_run[@]}" reg query 'HKLM\Software\tallycalc' >/dev/null 2>&1; then fail "HKLM\\Software\\tallycalc is left"; fi
if "${wine_run[@]}" reg query "$products_key" /s 2>/dev/null | grep -qi 'tallycalc'; then fail "Windows Installer still knows the product"; fi
[ -z "$(ls -A "$prefix/drive_c/windows/Installer" 2>/dev/null)" ] || fail "Windows Installer keeps $(ls -A "$prefix/drive_c/windows/Installer")"
echo "ok: uninstalled: no folder, no shortcut, no entry, no registry key, no product icon"
