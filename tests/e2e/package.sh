#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a packager would: its
# name, control fields and file list, the stripped program, the icons, the desktop entry,
# the metainfo and the man page, and runs lintian; then unpacks it into a folder of its own
# and runs the start-up scenario against the unpacked program, and installs it into a fresh
# minimal Debian root and runs it there (clean_root.sh; skipped, 77, without an X display).
# Usage: package.sh BUILD_DIR VERSION OUTDIR
set -euo pipefail
build=$1
version=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL [package]: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out") >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack failed"; }
deb=$out/tallycalc_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") in $out: $(ls "$out")"
echo "ok: $(basename "$deb")"

dpkg-deb -I "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tallycalc ] || fail "Package: '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version: '$(field Version)'"
address='^[^<]+ <[^@>]+@[^>]+>$'
[[ "$(field Maintainer)" =~ $address ]] || fail "Maintainer: '$(field Maintainer)'"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 2 ] || fail "no long description: '$description'"
# Computed from the binary: each library the program links, with the least version of
# its package that provides the symbols it uses.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//')
# The face the stored form's font is shown in, which its layout is made for.
grep -qx fonts-liberation <<<"$depends" || fail "Depends has no fonts-liberation: '$(field Depends)'"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  awk -v entry="$library (>= " 'index($0, entry) == 1 { found = 1 } END { exit !found }' <<<"$depends" ||
    fail "Depends has no versioned $library: '$(field Depends)'"
done
recommends=$(field Recommends | tr ',' '\n' | sed 's/^ *//')
for package in qt6-wayland qt6-translations-l10n; do
  grep -qx "$package" <<<"$recommends" || fail "Recommends has no $package: '$(field Recommends)'"
done
echo "ok: control fields"

# Every entry owned by root, folders 0755, files 0644 and the program 0755; nothing else.
dpkg-deb -c "$deb" | tee "$out/contents.txt"
awk '$2 != "root/root" { print "not owned by root: " $0 }
     /^d/ && $1 != "drwxr-xr-x" { print "folder mode: " $0 }' "$out/contents.txt" >"$out/bad-entries.txt"
[ ! -s "$out/bad-entries.txt" ] || fail "$(cat "$out/bad-entries.txt")"
icons=./usr/share/icons/hicolor
sizes="16 24 32 48 64 128 256"
expected=$({
  echo "-rwxr-xr-x ./usr/bin/tallycalc"
  echo "-rw-r--r-- ./usr/share/applications/tallycalc.desktop"
  echo "-rw-r--r-- ./usr/share/doc/tallycalc/changelog.gz"
  echo "-rw-r--r-- ./usr/share/doc/tallycalc/copyright"
  for size in $sizes; do echo "-rw-r--r-- $icons/${size}x${size}/apps/tallycalc.png"; done
  echo "-rw-r--r-- $icons/scalable/apps/tallycalc.svg"
  echo "-rw-r--r-- ./usr/share/man/man1/tallycalc.1.gz"
  echo "-rw-r--r-- ./usr/share/metainfo/org.tallycalc.tallycalc.metainfo.xml"
} | sort)
got=$(awk '!/^d/ { print $1, $6 }' "$out/contents.txt" | sort)
[ "$got" = "$expected" ] || fail "the files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$got") || true)"
echo "ok: file list"

root=$out/root
mkdir "$root"
dpkg-deb -x "$deb" "$root"

sections=$(readelf -S --wide "$root/usr/bin/tallycalc")
grep -q '\.symtab' <<<"$sections" && fail "the program is not stripped"
grep -q '\.comment' <<<"$sections" && fail "the program keeps the compilers' .comment section"
echo "ok: the program is stripped, without a .comment section"
readelf -d "$root/usr/bin/tallycalc" | grep -Eq 'FLAGS.*BIND_NOW' || fail "the program's relocations are not bound at start (-z now)"
readelf -l --wide "$root/usr/bin/tallycalc" | grep -q GNU_RELRO || fail "the program has no read-only relocations (-z relro)"
echo "ok: the program is linked with -z relro -z now"

# Debian's own check of the package, with its informational tags shown: any error or
# warning fails, and so does a hardening flag it finds missing.
lintian --info --display-info --pedantic "$deb" >"$out/lintian.txt" 2>&1 || true
sed '/running with root privileges/d' "$out/lintian.txt"
! grep -Eq '^[EW]: ' "$out/lintian.txt" || fail "lintian reports errors or warnings"
! grep -Eq '^[IP]: .*hardening' "$out/lintian.txt" || fail "lintian finds hardening flags missing"
echo "ok: lintian"

doc=$root/usr/share/doc/tallycalc
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'Copyright: 2026 the tallycalc developers' "$doc/copyright" || fail "the copyright file names no copyright holder"
# Its licence paragraph is the repository's LICENSE, word for word.
licence=$(awk 'on { print } previous == "" && $0 == "License: Expat" { on = 1 } { previous = $0 }' "$doc/copyright" |
  sed -e 's/^ \.$//' -e 's/^ //')
[ "$licence" = "$(sed -n '/^Permission is hereby/,$p' "$here/../../LICENSE")" ] ||
  fail "the copyright file's licence differs from LICENSE"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^tallycalc ($version) " || fail "the changelog's first entry is not version $version"
echo "ok: copyright and changelog"

for size in $sizes; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/tallycalc.png
  got=$(identify -format '%m %wx%h %z' "$png")
  [ "$got" = "PNG ${size}x${size} 8" ] || fail "$png: '$got', expected 'PNG ${size}x${size} 8'"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/tallycalc.svg
read -r width height < <(rsvg-convert "$svg" | identify -format '%w %h\n' -) || fail "$svg does not render"
[ "$width" -gt 0 ] && [ "$width" = "$height" ] || fail "$svg renders at ${width}x$height, not square"
echo "ok: icons of $sizes pixels at 8 bits per channel, and the SVG"

desktop=$root/usr/share/applications/tallycalc.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
for key in Exec=tallycalc Icon=tallycalc StartupNotify=true; do
  grep -qx "$key" "$desktop" || fail "the desktop entry has no $key"
done
grep -q '^Keywords=.' "$desktop" || fail "the desktop entry has no Keywords"
grep -qx 'Name=tallycalc' "$desktop" || fail "the desktop entry's Name is not tallycalc"
! grep -q '^Name\[' "$desktop" || fail "the desktop entry translates its Name"
for language in de es fr it pt_BR ru zh_CN ja; do
  for key in GenericName Comment; do
    grep -q "^$key\[$language\]=." "$desktop" || fail "the desktop entry has no $key[$language]"
  done
done
echo "ok: desktop-file-validate"

metainfo=$root/usr/share/metainfo/org.tallycalc.tallycalc.metainfo.xml
report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
echo "$report"
! grep -qE '^[EWIP]: ' <<<"$report" || fail "appstreamcli validate reports findings"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo names no project licence"
for type in homepage bugtracker; do
  grep -q "<url type=\"$type\">https://" "$metainfo" || fail "the metainfo has no $type address"
done
grep -q '<caption>.' "$metainfo" || fail "the metainfo's screenshot has no caption"
echo "ok: appstreamcli validate"

report=$(zcat "$root/usr/share/man/man1/tallycalc.1.gz" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff: $report"
[ -z "$report" ] || fail "the man page: $report"
page=$(zcat "$root/usr/share/man/man1/tallycalc.1.gz" | groff -man -Tutf8 -P-cbou 2>/dev/null)
# apropos finds the program by the words of its NAME line.
sed -n '/^NAME/,/^SYNOPSIS/p' <<<"$page" | grep -q 'tallycalc - calculator' || fail "the man page's NAME does not call it a calculator"
for word in Space Up Down LANGUAGE LC_MESSAGES; do
  grep -Eq "^ +$word\b|, $word\b" <<<"$page" || fail "the man page does not document $word"
done
echo "ok: the man page formats without warnings and documents its keys and languages"

# Run from a folder of its own, so that nothing of the build tree is at hand.
(cd "$root" && bash "$here/scenario.sh" startup "$root/usr/bin/tallycalc" "$out")

# Installed where nothing but the package's declared dependencies is, and started there.
bash "$here/clean_root.sh" "$deb" "$out" "${TALLYCALC_CLEAN_ROOT_CACHE:-/var/cache/tallycalc}" "$build/bin/ui_tests"
