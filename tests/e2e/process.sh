#!/usr/bin/env bash
# The built program at the edges of its process, each case under an X server of its own
# (or none): the display going away while it runs, no usable display, no session bus or
# a real one. Usage: process.sh CASE PROGRAM
set -euo pipefail
case_name=$1
program=$2
scratch=$(mktemp -d)
started=()
cleanup() {
  for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL [$case_name]: $*" >&2
  [ -s "$scratch/err" ] && sed 's/^/  stderr: /' "$scratch/err" >&2
  exit 1
}

export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
# The toolkit picks its display as it would on a plain X desktop.
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
# Every process the program starts inherits this; what still carries it after the
# program ended was left behind.
marker="TALLYCALC_PROCESS_TEST=$$-$RANDOM"

# Starts an X server on a display it finds free; sets display and xvfb_pid.
start_x() {
  # A server started before wrote there too: only the new one's number may be read.
  rm -f "$scratch/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  started+=("$xvfb_pid")
  for _ in $(seq 1 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  [ -s "$scratch/display" ] || fail "Xvfb did not start"
  display=:$(head -n 1 "$scratch/display")
}

# Starts the program on that display with the given extra environment; sets pid and,
# once it appeared, its window's wid.
start_program() {
  env "$@" "$marker" DISPLAY="$display" "$program" 2>"$scratch/err" &
  pid=$!
  started+=("$pid")
  wid=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Form1$' | head -n 1) \
    || fail "no window appeared"
  [ -n "$wid" ] || fail "no window appeared"
}

# The size of the program's window on the screen: WIDTHxHEIGHT.
window_size() {
  DISPLAY=$display xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p'
}

# Waits for the program to end and sets status to its exit code (in this shell, which
# started it: only that one can wait for it).
await_exit() {
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  status=0
  wait "$pid" || status=$?
}

left_behind() {
  grep -lzx "$marker" /proc/[0-9]*/environ 2>/dev/null | sed -E 's|/proc/([0-9]+)/environ|\1|' || true
}

expect_nothing_left_behind() {
  local pids
  pids=$(left_behind)
  [ -z "$pids" ] && return
  started+=($pids)
  fail "processes left behind: $(ps -o args= -p "${pids//$'\n'/,}" | tr '\n' ';')"
}

# One line, exactly this, and exit code 1, for the display setting given as environment.
expect_no_display() {
  local expected="tallycalc: no display could be opened ($1)"
  shift
  status=0
  env "$@" timeout 20 "$program" 2>"$scratch/err" || status=$?
  [ "$status" -eq 1 ] || fail "$*: exit code $status, expected 1"
  [ "$(cat "$scratch/err")" = "$expected" ] || fail "$*: expected the one line '$expected'"
  echo "ok: $* -> $expected"
}

# Starts a session bus listening at address's socket path; the accessibility bus that
# the program asks for is started by it.
start_session_bus() {
  DISPLAY=$display dbus-daemon --session --nofork --address="unix:path=$1" >/dev/null 2>&1 &
  started+=($!)
  for _ in $(seq 1 100); do [ -S "$1" ] && break; sleep 0.1; done
  [ -S "$1" ] || fail "the session bus did not start"
}

# Asks the accessibility registry, on the session bus of the environment given, for an
# application named tallycalc.
expect_accessible() {
  env "$@" timeout 20 /usr/bin/python3 - <<'PY' || fail "$*: tallycalc is not among the accessible applications"
import sys, time
import pyatspi
for _ in range(50):
    desktop = pyatspi.Registry.getDesktop(0)
    if "tallycalc" in [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]:
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY
  echo "ok: accessible through the session bus ($*)"
}

case $case_name in
  lost_display)
    # The server ends as the window appears and while the program runs; each moment
    # several times, since what the program is doing then varies.
    expect_lost_display() {
      await_exit
      [ "$status" -eq 1 ] || fail "exit code $status when the X server ended $1 (run $run), expected 1"
      grep -qE 'Sanitizer|runtime error' "$scratch/err" && fail "a sanitizer report when the X server ended $1 (run $run)"
      return 0
    }
    for moment in 0 0.2 1 3; do
      for run in 1 2 3; do
        start_x
        start_program
        sleep "$moment"
        kill "$xvfb_pid"
        expect_lost_display "${moment}s after the window appeared"
      done
      echo "ok: the X server ended ${moment}s after the window appeared, the program ended with exit code 1 (3 runs)"
    done
    ;;
  toolkit_failure)
    # A platform that does not exist, on a display that works: the toolkit's own reason.
    start_x
    status=0
    env "$marker" DISPLAY="$display" QT_QPA_PLATFORM=nonsense timeout 20 "$program" 2>"$scratch/err" || status=$?
    [ "$status" -eq 1 ] || fail "exit code $status, expected 1"
    [ "$(head -n 1 "$scratch/err")" = 'tallycalc: Could not find the Qt platform plugin "nonsense" in ""' ] \
      || fail "the toolkit's reason is not the first line"
    grep -q '^Available platform plugins are: .*xcb' "$scratch/err" || fail "the platforms there are are not named"
    grep -q 'no display' "$scratch/err" && fail "the display is blamed"
    grep -qE 'Sanitizer|runtime error' "$scratch/err" && fail "a sanitizer report"
    echo "ok: no such platform -> the toolkit's reason, exit code 1"
    ;;
  scale_factors)
    start_x
    start_program
    plain=$(window_size)
    kill "$pid"
    await_exit
    # Each factor the toolkit cannot use: one line naming it, and the window at scale 1.
    while read -r variable value why; do
      start_program "$variable=$value"
      [ "$(window_size)" = "$plain" ] || fail "$variable=$value: window $(window_size), at scale 1 $plain"
      expected="tallycalc: ignoring $variable=\"$value\": $why; starting at scale 1"
      [ "$(grep -c 'scale' "$scratch/err")" -eq 1 ] && grep -qxF "$expected" "$scratch/err" \
        || fail "$variable=$value: expected the one line '$expected'"
      kill "$pid"
      await_exit
      echo "ok: $variable=$value -> $expected"
    done <<'FACTORS'
QT_SCALE_FACTOR abc not a positive number
QT_SCALE_FACTOR 0 not a positive number
QT_SCALE_FACTOR -1 not a positive number
QT_SCALE_FACTOR inf not a positive number
QT_SCALE_FACTOR 100 a window would not fit on the screen
QT_SCREEN_SCALE_FACTORS 0 not a positive number
QT_SCREEN_SCALE_FACTORS screen=two not a positive number
QT_SCREEN_SCALE_FACTORS 1;-2 not a positive number
QT_SCREEN_SCALE_FACTORS 5 a window would not fit on the screen
FACTORS
    # One it can use scales the window, and says nothing.
    start_program QT_SCALE_FACTOR=1.25
    scaled=$(window_size)
    [ "$scaled" != "$plain" ] || fail "QT_SCALE_FACTOR=1.25 left the window at scale 1"
    grep -q 'scale' "$scratch/err" && fail "QT_SCALE_FACTOR=1.25 was reported"
    kill "$pid"
    await_exit
    echo "ok: QT_SCALE_FACTOR=1.25 -> $scaled instead of $plain, nothing said"
    ;;
  no_display)
    free=""
    for n in $(seq 150 250); do
      if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then free=$n; break; fi
    done
    [ -n "$free" ] || fail "no free display number"
    expect_no_display 'DISPLAY is not set' -u DISPLAY
    expect_no_display 'DISPLAY is not set' DISPLAY=
    expect_no_display "tried X11 display \":$free\"" DISPLAY=":$free"
    expect_no_display "tried X11 display \"localhost:$free.0\"" DISPLAY="localhost:$free.0"
    expect_no_display 'tried X11 display "no display"' DISPLAY="no display"
    expect_no_display 'tried Wayland display "tallycalc-none"; DISPLAY is not set' -u DISPLAY WAYLAND_DISPLAY=tallycalc-none
    ;;
  no_session_bus)
    start_x
    start_program
    kill "$pid"
    await_exit
    expect_nothing_left_behind
    echo "ok: no session bus was started"
    ;;
  session_bus_address | session_bus_runtime)
    start_x
    if [ "$case_name" = session_bus_address ]; then
      bus=(DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/bus")
      start_session_bus "$scratch/bus"
    else
      # The bus of a user session, found where the address is not given.
      bus=(-u DBUS_SESSION_BUS_ADDRESS)
      start_session_bus "$XDG_RUNTIME_DIR/bus"
    fi
    start_program "${bus[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    expect_accessible "${bus[@]}" DISPLAY="$display"
    kill "$pid"
    await_exit
    ;;
  *)
    fail "unknown case"
    ;;
esac
