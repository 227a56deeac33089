# Sourced by the end-to-end scripts, which define fail().
# The text of the focused field, taken the way a user takes it: select all, copy, paste
# elsewhere. Taken again until it is the one expected, for 10 seconds at the most: the
# program may still be working through the input before it, and a key that reached Wine
# before its window took the keyboard is lost.
expect_copied() {
  local got="" deadline=$((SECONDS + 10))
  while :; do
    printf '' | xclip -selection clipboard
    xdotool key --clearmodifiers ctrl+a
    xdotool key --clearmodifiers ctrl+c
    for _ in $(seq 1 10); do
      got=$(xclip -o -selection clipboard 2>/dev/null || true)
      [ -n "$got" ] && break
      sleep 0.05
    done
    [ "$got" != "$1" ] || break
    [ "$SECONDS" -lt "$deadline" ] || fail "$2: expected '$1', still '$got' after 10 seconds"
  done
  echo "ok: $2 = '$got'"
}
