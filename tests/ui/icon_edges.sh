#!/usr/bin/env bash
# The rendered icons are sharp: every pixel outside the rounded corners of the tile is
# exactly one of the drawing's colours, so no edge falls across a pixel and blurs it.
# Usage: icon_edges.sh ICONS_DIR NAME SIZE...: ICONS_DIR/<size>x<size>/apps/NAME.png.
set -euo pipefail
dir=$1
name=$2
shift 2
[ $# -gt 0 ] || { echo "FAIL: no sizes to check"; exit 1; }
colours="#3A6EA5FF #F4F4F4FF #FFFFFFFF #F0B030FF"
status=0
for size in "$@"; do
  png=$dir/${size}x${size}/apps/$name.png
  [ -f "$png" ] || { echo "FAIL: no $png"; status=1; continue; }
  # The tile's corner radius is an eighth of its side in every drawing.
  blurred=$(convert "$png" -depth 8 txt:- | awk -v size="$size" -v colours="$colours" '
    BEGIN { n = split(colours, list, " "); for (i = 1; i <= n; i++) allowed[list[i]] = 1; corner = size / 8 }
    /^[0-9]/ {
      split($1, at, "[,:]"); x = at[1]; y = at[2]
      nearX = x < corner || x >= size - corner; nearY = y < corner || y >= size - corner
      if (nearX && nearY) next
      if (!($3 in allowed)) { count++; if (count <= 5) printf "  %d,%d is %s\n", x, y, $3 }
    }
    END { if (count) printf "  %d blurred pixels\n", count }')
  if [ -n "$blurred" ]; then
    echo "FAIL: $size pixels:"
    echo "$blurred"
    status=1
  else
    echo "ok: $size pixels, every edge on a pixel boundary"
  fi
done
exit $status
