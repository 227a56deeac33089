#!/usr/bin/env bash
# The calculator heard through a real screen reader: Orca, on the X display named by
# DISPLAY (with a window manager running), under a session bus and a home of its own,
# speaking through speech-dispatcher into ALSA's null device. What Orca said is read back
# from its debug log, and the transcript is left in OUTDIR/screen_reader-speech.txt.
# Usage: screen_reader.sh PROGRAM OUTDIR. Exits 77 (skipped) without a display.
set -euo pipefail
program=$1
out=$2
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }

if [ -z "${E2E_SCREEN_READER_BUS:-}" ]; then
  mkdir -p "$out"
  work=$(mktemp -d "$out/screen_reader.XXXXXX")
  home=$work/home
  mkdir -p "$home/.config/speech-dispatcher" "$home/.local/share" "$home/.cache"
  mkdir -m 0700 "$work/runtime"
  # Orca, speech-dispatcher and the accessibility bus find each other through these
  # folders: everything they start stays private to this test.
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$work/runtime
  # Without a sound card speech-dispatcher would wait for one forever, and Orca with it.
  printf 'pcm.!default { type null }\n' >"$home/.asoundrc"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "alsa"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
LogDir "$work"
EOF
  status=0
  E2E_SCREEN_READER_BUS=1 E2E_SCREEN_READER_WORK=$work dbus-run-session -- bash "$0" "$@" || status=$?
  # speech-dispatcher, started by Orca, stays for a while after its last client.
  pidfile=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
  [ ! -s "$pidfile" ] || kill "$(cat "$pidfile")" 2>/dev/null || true
  [ "$status" -ne 0 ] || rm -rf "$work"
  exit "$status"
fi

work=$E2E_SCREEN_READER_WORK
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
log=$work/orca-debug.txt
transcript=$out/screen_reader-speech.txt
: >"$transcript"

pid=""
orca_pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  if [ -n "$orca_pid" ]; then
    # Orca may be busy with speech and not leave when asked.
    kill "$orca_pid" 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$orca_pid" 2>/dev/null || true
    wait "$orca_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL [screen_reader]: $*" >&2
  echo "what Orca said:" >&2
  cat "$transcript" >&2
  import -window root "$out/screen_reader-failed.png" 2>/dev/null || true
  echo "Orca's debug log: $log" >&2
  exit 1
}

# Orca names its process orca, refuses to start beside another process of that name of
# the same user, and stops the others when asked to replace them: a copy that names its
# process otherwise stays out of the way of any Orca running on the machine. The copy
# writes its debug log a line at a time, so that what it said can be read while it runs.
sed -e "s/setProcessName('orca')/setProcessName('e2e-orca')/" \
  -e "s/open(args.debug_file, 'w')/open(args.debug_file, 'w', buffering=1)/" /usr/bin/orca >"$work/e2e-orca"
[ "$(grep -c "setProcessName('e2e-orca')\|buffering=1" "$work/e2e-orca")" -eq 2 ] ||
  fail "Orca's launcher no longer names its process or opens its debug log as expected"
chmod +x "$work/e2e-orca"
"$work/e2e-orca" --debug-file="$log" >"$work/orca.log" 2>&1 &
orca_pid=$!

# What Orca has said so far, one utterance a line.
spoken() {
  sed -n -E "s/^[0-9:.]+ - SPEECH OUTPUT: '(.*)' ?\{'established.*/\1/p" "$log" 2>/dev/null || true
}
heard=0
# Waits until Orca says each of the texts, in this order, after what was heard before.
expect_heard() {
  local what=$1; shift
  local wanted
  for wanted in "$@"; do
    local found=""
    for _ in $(seq 1 100); do
      found=$(spoken | awk -v from="$heard" -v text="$wanted" 'NR > from && index($0, text) { print NR; exit }')
      [ -n "$found" ] && break
      sleep 0.1
    done
    spoken >"$transcript"
    [ -n "$found" ] || fail "$what: Orca never said '$wanted' after line $heard of the transcript"
    heard=$found
  done
  echo "ok: $what: heard $(printf "'%s' " "$@")"
}

expect_heard "Orca started" "Screen reader on."

"$program" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Form1$' | head -n 1) || fail "no window appeared"
for _ in $(seq 1 100); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && break
  sleep 0.1
done
[ "$(xdotool getactivewindow)" = "$wid" ] || fail "the window was never activated"

key() { xdotool key "$@"; }

expect_heard "start-up names the focused field and its selected text" "Edit1" "0 selected"
key 2
expect_heard "typing echoes the key" "2"
key Tab
expect_heard "Tab names the second field" "Edit2"
key 3 Tab
expect_heard "Tab names the third field" "Edit3"
key 4 Tab
expect_heard "Tab to the result names it and speaks its value" "Resultado :" "9"
key Tab
expect_heard "Tab to the operations names the group and the selected one" "Operaci" "SUM" "selected radio button"
# Down chooses the next operation, whose handler puts the focus into the first field: the
# reader follows the focus there (it passes over the item, which held the focus only while
# the keyboard's move was handled).
key Down
expect_heard "Down chooses the next operation and the focus goes to the first field" "Edit1" "2 selected"
key Tab Tab Tab
expect_heard "the result of the new operation" "Resultado :" "3"
key Tab
expect_heard "the operation chosen" "AVG" "selected radio button"

key alt+F4
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after Alt+F4"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status after Alt+F4, expected 0"
echo "ok: Alt+F4 closed the window, exit code 0"
echo "transcript: $transcript"
