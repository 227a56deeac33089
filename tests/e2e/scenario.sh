#!/usr/bin/env bash
# Drives the built calculator as a user would, under the X server named by DISPLAY (with a
# window manager running), and reads results back as a user would: select, copy, paste.
# Usage: scenario.sh SCENARIO PROGRAM OUTDIR [LAUNCHER...]: a launcher (Wine for the
# Windows program) starts the program when given. Exits 77 (skipped) without a display.
set -euo pipefail
scenario=$1
program=$2
out=$3
launcher=("${@:4}")
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
here=$(cd "$(dirname "$0")" && pwd)

case $scenario in
  accessibility | menu_language | wayland | wayland_unactivated)
    # A session bus of its own, where the accessibility bus and registry start on demand.
    if [ -z "${E2E_SESSION_BUS:-}" ]; then
      exec dbus-run-session -- env E2E_SESSION_BUS=1 bash "$0" "$@"
    fi
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    ;;
esac
if [ "$scenario" = menu_language ]; then
  # German messages, everything else as the tests have it.
  unset LC_ALL
  export LANG=C.UTF-8 LC_MESSAGES=de_DE.UTF-8
fi
# Wine's user locale follows LC_ALL: a decimal comma and "." grouping.
[ "$scenario" != de_DE ] || export LC_ALL=de_DE.UTF-8

# What this scenario started, stopped when it ends.
pid=""
xvfb_pid=""
weston_pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# weston's X11 backend gets an X server of its own, with no window manager: one would take
# Alt+F4 and close weston's own window, while here the key reaches weston and so the client
# it gave the keyboard focus.
start_own_display() {
  local number="$out/$scenario-display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >"$out/$scenario-xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$number" ] && break; sleep 0.1; done
  [ -s "$number" ] || { echo "FAIL [$scenario]: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$number")"
}

# A Wayland compositor for the program: with its X11 backend its output is a window on
# the X display, whose keys reach the client it gave the keyboard focus; its headless
# backend has no seat, so it never activates a window.
start_weston() {
  local socket="tallycalc-e2e-$$"
  weston --backend="$1" --socket="$socket" --width=1024 --height=768 >"$out/$scenario-weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "FAIL [$scenario]: weston did not start" >&2; exit 1; }
  export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket
}
case $scenario in
  wayland) start_own_display; start_weston x11-backend.so ;;
  wayland_unactivated) start_weston headless-backend.so ;;
esac

if [ "$scenario" = closed_streams ]; then
  # As some launchers start it: standard error closed. Without a runtime folder the
  # toolkit warns while it starts, which shows where standard error leads then.
  env -u XDG_RUNTIME_DIR "$program" 2>&- &
elif [ ${#launcher[@]} -gt 0 ]; then
  # What the launcher starts beside the program may outlive it: the output goes to a
  # file, so that the test's own output ends when the test does.
  "${launcher[@]}" "$program" >"$out/$scenario.log" 2>&1 &
else
  "$program" &
fi
pid=$!
# A launched program's windows belong to a process of the launcher's making.
owner=(--pid "$pid")
[ ${#launcher[@]} -eq 0 ] || owner=()

fail() {
  echo "FAIL [$scenario]: $*" >&2
  import -window root "$out/$scenario-failed.png" 2>/dev/null || true
  exit 1
}
screenshot() {
  import -window root "$out/$scenario.png"
  echo "screenshot: $out/$scenario.png"
}

# Waits until the window that xdotool search finds with these options is mapped and active.
await_window() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible "$@" | head -n 1) || fail "no window ($*) appeared"
  # Active, and holding the X input focus: Wine's windows take it a moment after the
  # window manager activates them, and keys before that are lost.
  for _ in $(seq 1 100); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && break
    sleep 0.1
  done
  [ "$(xdotool getactivewindow)" = "$wid" ] || fail "the window ($*) was never activated"
}

# Waits for the program to end and sets status to its exit code. It runs in this shell,
# never in a command substitution: only the shell that started the program can wait for it.
# Its process id is forgotten then, since another process may get it.
await_exit() {
  for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  status=0
  wait "$pid" || status=$?
  pid=""
}
# The user closed the window: the program ended with exit code 0.
expect_closed() {
  await_exit
  [ "$status" -eq 0 ] || fail "exit code $status, expected 0"
  echo "ok: closed with exit code 0"
}

if [ "$scenario" = startup_error ]; then
  # The program was built from a form text that binds an event to a missing handler.
  await_window "${owner[@]}" --name "^Application Error\$"
  # The partly built window was released, never shown.
  if xdotool search --onlyvisible --name "^Form1\$" >/dev/null; then fail "the form is shown beside the error box"; fi
  screenshot
  if [ -n "${WINDOW_TEXTS:-}" ]; then
    # What the box says, read from its own windows (Windows' standard streams write CRLF).
    texts=$("${launcher[@]}" "$WINDOW_TEXTS" "Application Error" | tr -d '\r') || fail "the box's texts could not be read"
    grep -Eqx 'Exception EReadError in module tallycalc_unknown_handler\.exe at [0-9A-F]{8}\.' <<<"$texts" ||
      fail "the box names no class, module and address: $texts"
    grep -Fqx 'Error reading Tallywatch1.OnCatchEvent: Invalid property value.' <<<"$texts" ||
      fail "the box gives no message: $texts"
    echo "ok: the box says: $texts"
  fi
  # A key that reaches the box before it takes the keyboard is lost: pressed again until
  # the box closes and the program ends.
  for _ in $(seq 1 20); do
    xdotool key Return
    for _ in $(seq 1 10); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.1; done
  done
  await_exit
  [ "$status" -eq 1 ] || fail "exit code $status, expected 1"
  echo "ok: the start-up error box, then exit code 1"
  exit 0
fi

case $scenario in
  # weston names its window in _NET_WM_NAME only, which xdotool does not search. With no
  # window manager to activate it, the X keyboard focus is given to it directly.
  wayland)
    wid=$(timeout 20 xdotool search --sync --onlyvisible --class weston | head -n 1) || fail "weston's window never appeared"
    timeout 10 xdotool windowfocus --sync "$wid" || fail "weston's window never got the keyboard focus"
    ;;
  wayland_unactivated) ;;
  *) await_window "${owner[@]}" --name "^Form1\$" ;;
esac

# Input goes out at once: the X server hands it to the program in the order it was made,
# and the checks wait for the state they look for, up to a time limit.
key() { xdotool key --clearmodifiers "$@"; }
type_text() { xdotool type --delay 30 "$1"; }
# Positions are in the window's client area, as the form text gives them.
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
edit1() { click 130 18; }
edit2() { click 130 42; }
edit4() { click 130 90; }
item() { # SUM, AVG or MUL
  case $1 in SUM) click 232 35 ;; AVG) click 232 61 ;; MUL) click 232 87 ;; esac
}
select_all() { key ctrl+a; }
# What a screen reader is told (accessibility.py); Debian's pyatspi is for the system's Python.
a11y() { /usr/bin/python3 "$here/accessibility.py" "$out" "$@" || fail "see above"; }
# expect_copied TEXT WHAT: the focused field's text, as a user copies it.
. "$here/copied.sh"

# The program takes keys once its first field holds the focus, its "0" selected.
case $scenario in
  wayland | wayland_unactivated) ;;
  *) expect_copied 0 "Edit1 holds the focus at start-up" ;;
esac

# The sizes of the images in the window's _NET_WM_ICON, each width x height.
icon_sizes() {
  xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' |
    awk '{ v[n++] = $1 } END { for (i = 0; i + 1 < n; i += 2 + v[i] * v[i + 1]) printf "%s%dx%d", (i ? " " : ""), v[i], v[i + 1]; print "" }'
}

case $scenario in
  startup|closed_streams)
    if [ ${#launcher[@]} -eq 0 ]; then
      # The desktop picks the size it shows from every drawn one, scaling none.
      sizes=$(icon_sizes)
      [ "$sizes" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256" ] || fail "the window's icon has the sizes '$sizes'"
      echo "ok: the window's icon offers $sizes"
    fi
    # Edit1 has the focus with its "0" selected: typing replaces it.
    type_text 5
    expect_copied 5 "Edit1 after typing 5 at start-up"
    edit4
    expect_copied 5 "Edit4 once the focus left the watched fields"
    ;;
  tab_cycle)
    type_text 1; key Tab
    type_text 2; key Tab
    type_text 3; key Tab
    expect_copied 6 "Edit4 reached by Tab"
    key Tab   # the selected operation
    key Tab   # back to Edit1, its text selected
    type_text 7
    key Tab; key Tab; key Tab
    expect_copied 12 "Edit4 after a whole Tab cycle"
    key shift+Tab
    expect_copied 3 "Edit3 reached by Shift+Tab"
    ;;
  operations)
    type_text 2; key Tab
    type_text 3; key Tab
    type_text 4; key Tab
    expect_copied 9 "SUM of 2, 3, 4"
    # The picture the metainfo shows: the window alone, as a user sees it here.
    import -window "$wid" "$out/metainfo-screenshot.png"
    echo "screenshot for the metainfo: $out/metainfo-screenshot.png"
    item AVG
    edit4
    expect_copied 3 "AVG of 2, 3, 4"
    item MUL
    edit4
    expect_copied 24 "MUL of 2, 3, 4"
    edit1
    select_all; type_text abc
    edit4
    expect_copied 12 "MUL of abc, 3, 4 (abc passed over)"
    ;;
  operation_click_in_field)
    edit2
    type_text 6
    item AVG
    # The click moved the focus into Edit1, with its text selected.
    type_text 9
    expect_copied 9 "Edit1 after choosing AVG"
    edit4
    expect_copied 5 "AVG of 9, 06, 0"
    ;;
  de_DE)
    type_text 1.000; key Tab
    type_text 2,5; key Tab
    type_text 0,25; key Tab
    expect_copied 1002,75 "SUM of 1.000, 2,5, 0,25 under de_DE"
    item AVG
    edit4
    expect_copied 334,25 "AVG of 1.000, 2,5, 0,25 under de_DE"
    ;;
  accessibility)
    a11y walk
    echo "tree: $out/accessibility-tree.txt"
    ;;
  menu_language)
    xdotool mousemove --window "$wid" 130 18 click 3
    a11y menu "Rückgängig" Kopieren "Einfügen" "Alles auswählen"
    import -window root "$out/$scenario.png"
    key Escape
    exit 0
    ;;
  wayland)
    a11y active
    type_text 2; key Tab
    type_text 3; key Tab
    type_text 4; key Tab
    a11y field "Resultado :" 9
    key shift+Tab
    type_text 5
    key Tab
    a11y field "Resultado :" 10
    screenshot
    key alt+F4
    expect_closed
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended: the key closed the compositor, not the window"
    exit 0
    ;;
  wayland_unactivated)
    a11y unactivated
    ;;
  close)
    key alt+F4
    expect_closed
    exit 0
    ;;
  dpi144)
    # The screen at 144 pixels per inch (with-dpi.sh): the window and its text are half
    # as large again as stored, and work as at 96.
    width=$(xwininfo -id "$wid" | awk '/^  Width:/ {print $2}')
    [ "$width" -ge 1100 ] || fail "the window is $width pixels wide, not scaled from 775"
    echo "ok: the client area is $width pixels wide"
    type_text 2; key Tab
    type_text 3; key Tab
    type_text 4; key Tab
    expect_copied 9 "SUM of 2, 3, 4 at 144 dpi"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac

screenshot
