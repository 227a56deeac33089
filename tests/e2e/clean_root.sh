#!/usr/bin/env bash
# Installs a Debian package into a fresh minimal Debian root, as on a system that has only
# what the package declares, and starts the program there on the X display named by
# DISPLAY (the start-up scenario, driven from outside the root). The minimal root is made
# once by debootstrap from this machine's package source and kept in CACHE, with the
# packages downloaded for the install; every run installs into a copy of it.
# With UI_TESTS, the calculator's test program, the form is also laid out with exactly the
# fonts the root has, and no label's caption may run under a neighbour.
# Usage: clean_root.sh DEB OUTDIR [CACHE [UI_TESTS]]. Needs root. Exits 77 (skipped) without
# a display.
set -euo pipefail
deb=$(realpath "$1")
out=$2
cache=${3:-/var/cache/tallycalc}
ui_tests=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
fail() { echo "FAIL [clean_root]: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "a root of its own needs root"

. /etc/os-release
suite=$VERSION_CODENAME
# The first address this machine takes the suite's packages from, in either format of
# apt's source lists.
mirror() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '
      function stanza() { if (uri != "" && found) print uri; uri = ""; found = 0 }
      /^[ \t]*$/ { stanza(); next }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
      END { stanza() }' "$file"
  done
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    awk -v suite="$suite" '$1 == "deb" { sub(/\[[^]]*\] */, ""); if ($3 == suite) print $2 }'
}
source=$(mirror | head -n 1 || true)
[ -n "$source" ] || fail "no package source for $suite in /etc/apt/sources.list*"

base=$cache/$suite-minbase
mkdir -p "$cache/archives"
exec 9>"$cache/lock"
# Other builds on this machine share the cache: one makes the root, the others wait.
flock 9
if [ ! -f "$base/.complete" ]; then
  echo "making a minimal $suite root from $source in $base (kept for later runs)"
  rm -rf "$base"
  debootstrap --variant=minbase "$suite" "$base" "$source" >"$out/debootstrap.log" 2>&1 ||
    { tail -n 20 "$out/debootstrap.log"; fail "debootstrap failed"; }
  # Its package lists, so that an install needs no update; the root keeps no downloads.
  chroot "$base" apt-get -q update >>"$out/debootstrap.log" 2>&1 || { tail -n 20 "$out/debootstrap.log"; fail "apt-get update in the root failed"; }
  chroot "$base" apt-get clean
  touch "$base/.complete"
fi
root=$(mktemp -d "$out/clean-root.XXXXXX")
cp -a "$base/." "$root/"
flock -u 9
cleanup() { rm -rf "$root"; }
trap cleanup EXIT

cp "$deb" "$root/tmp/"
find "$cache/archives" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives/" {} +
echo "installing $(basename "$deb") into a fresh $suite root with its declared dependencies only"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" \
  >"$out/clean-root-install.log" 2>&1 || { tail -n 30 "$out/clean-root-install.log"; fail "the package did not install"; }
grep -E '^(Need to get|After this operation|Setting up tallycalc)' "$out/clean-root-install.log" || true
# What the next run need not download again.
(flock 9; find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$cache/archives/" {} +)
[ -x "$root/usr/bin/tallycalc" ] || fail "no /usr/bin/tallycalc in the root"
echo "fonts in the root:"
(cd "$root" && find usr/share/fonts -name '*.[to]tf' | sort) | tee "$out/clean-root-fonts.txt"
grep -q 'LiberationSans-Regular' "$out/clean-root-fonts.txt" || fail "the face the form is shown in is not in the root"

# The form laid out offscreen with the fonts of the given folder alone.
captions_fit() {
  local conf=$out/fonts-$1.conf
  cat >"$conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$2</dir>
  <cachedir>$out/fontconfig-cache-$1</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
  FONTCONFIG_FILE=$conf QT_QPA_PLATFORM=offscreen "$ui_tests" --gtest_filter='CaptionsFit.*' >"$out/captions-$1.log" 2>&1
}
if [ -n "$ui_tests" ]; then
  captions_fit clean-root "$root/usr/share/fonts" || { cat "$out/captions-clean-root.log"; fail "with the root's fonts a caption is covered"; }
  echo "ok: with the root's fonts alone no label's caption runs under a neighbour"
  # The check sees the fault the dependency keeps away: DejaVu Sans alone, all a bare
  # system has without it, is wider.
  if captions_fit dejavu /usr/share/fonts/truetype/dejavu; then fail "with DejaVu Sans alone the captions were found to fit"; fi
  grep -o "Label[0-9]* '[^']*' ([^)]*) under [A-Za-z0-9]* at [0-9]*" "$out/captions-dejavu.log" || fail "see $out/captions-dejavu.log"
  echo "ok: with DejaVu Sans alone the check finds that caption covered"
fi

# The program inside the root reaches the X server through its abstract socket; /proc is
# the root's own, mounted in a mount namespace that ends with the program.
mkdir -m 0700 "$root/tmp/runtime"
launcher=(unshare --mount --propagation private sh -c 'mount -t proc proc "$0/proc" && exec chroot "$0" "$@"' "$root"
  env -i DISPLAY="$DISPLAY" HOME=/root XDG_RUNTIME_DIR=/tmp/runtime LANG=C.UTF-8 QT_QPA_PLATFORM=xcb)
bash "$here/scenario.sh" startup /usr/bin/tallycalc "$out/clean-root" "${launcher[@]}"
