#!/usr/bin/env bash
# Start-up time (from exec until the window is mapped, and active where a window manager
# activates windows) and peak memory of the calculator, beside xcalc in the same run, under
# the X server in DISPLAY, with or without a window manager. Prints the median of each over
# the runs.
# Usage: bench/startup/startup.sh [PROGRAM [RUNS [PROGRAM...]]]   (PROGRAM defaults to build/bin/tallycalc)
# A Windows program (build-win32/bin/tallycalc.exe) starts under Wine with its build's
# prefix, whose server is started, and so warm, before the first run; it is compared with
# Wine's own notepad, started by its path, instead of xcalc. Further programs (other
# builds of the calculator, Windows ones under the same prefix) are measured in the same run.
set -euo pipefail
program=$(realpath "${1:-build/bin/tallycalc}")
runs=${2:-9}
others=()
for other in "${@:3}"; do others+=("$(realpath "$other")"); done
here=$(cd "$(dirname "$0")" && pwd)
launcher=()
compared=xcalc
if [[ $program == *.exe ]]; then
  launcher=("$here/../../cmake/wine-run.sh" "$(dirname "$program")/../wine")
  "${launcher[@]}" cmd /c exit 0
  compared='C:\windows\system32\notepad.exe'
fi
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (DISPLAY is unset)" >&2; exit 1; }
[ ${#launcher[@]} -gt 0 ] || command -v xcalc >/dev/null || { echo "xcalc is missing (Debian's x11-apps)" >&2; exit 1; }
waiter=${WAIT_FOR_WINDOW:-$here/../../build/bin/wait_for_window}
[ -x "$waiter" ] || { echo "$waiter is missing: cmake --build build --target wait_for_window" >&2; exit 1; }

# Without a window manager that keeps _NET_ACTIVE_WINDOW nothing is ever activated: the
# window mapped is the end of the start.
activates=""
! xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW || activates=yes

# One start: prints "milliseconds peak-kB". The time is taken by wait_for_window from the
# X server's notice of the window, not by polling, which a loaded machine would delay.
measure() {
  local title=$1; shift
  local result pid peak
  result=$("$waiter" ${activates:+--active} "$title" "$@")
  pid=${result#* }
  # Let it settle, then take its high-water mark before closing it. Under Wine the window
  # belongs to Wine's process of the program, named by its file.
  sleep 0.5
  local process=$pid
  [[ $* != *.exe ]] || process=$(pgrep -x -f "$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"${*: -1}")")
  peak=$(awk '/^VmHWM/ {print $2}' "/proc/$process/status")
  kill "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  echo "${result% *} $peak"
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

names=("$program" "${others[@]}" "$compared")
declare -A times peaks
for _ in $(seq 1 "$runs"); do
  for name in "${names[@]}"; do
    case $name in
      xcalc) result=$(measure Calculator xcalc) ;;
      *notepad.exe) result=$(measure "Untitled - Notepad" "${launcher[@]}" "$name") ;;
      *) result=$(QT_QPA_PLATFORM=xcb measure Form1 "${launcher[@]}" "$name") ;;
    esac
    times[$name]+="${result% *}"$'\n'
    peaks[$name]+="${result#* }"$'\n'
  done
done

declare -A t m
for name in "${names[@]}"; do
  t[$name]=$(printf '%s' "${times[$name]}" | median)
  m[$name]=$(printf '%s' "${peaks[$name]}" | median)
  printf 'start-up %6s ms   peak memory %8s kB   (median of %d)   %s\n' "${t[$name]}" "${m[$name]}" "$runs" "$name"
done
for name in "${names[@]}"; do
  [ "$name" != "$compared" ] || continue
  awk -v a="${t[$name]}" -v b="${t[$compared]}" -v c="${m[$name]}" -v d="${m[$compared]}" -v n="$name" \
    'BEGIN {printf "ratio    start-up %.2f   peak memory %.2f   %s\n", a / b, c / d, n}'
done
