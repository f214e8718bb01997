#!/usr/bin/env bash
# A contact sheet of every movie of the course: one frame of each, stopped
# at a moment from the middle of its animation, six to a row, drawn by
# Debian's Chromium (the engine the movie pane runs on).
#   docs/movies/contact-sheet.sh [OUT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
flash=$(cd "$here/../../content/Flash" && pwd)
out=${1:-$here/contact-sheet.png}
page=$(mktemp --suffix=.html)
trap 'rm -f "$page"' EXIT
# A frame from the middle of each movie's story; movies that wait for the
# pupil's clicks show their opening picture whatever the frame.
declare -A frame=([E_Types]=40 [Ear]=120 [circuit]=0 [Force]=200 [cyclist]=150 [MagForce]=30)
{
  echo '<!DOCTYPE html><html><head><meta charset="utf-8"><style>'
  echo 'body{margin:0;background:#dde3ea;font:13px "DejaVu Sans",sans-serif}'
  echo '.c{display:inline-block;margin:6px;background:#fff;text-align:center}'
  echo 'iframe{width:300px;height:300px;border:0;display:block}</style></head><body>'
  for f in "$flash"/*.html; do
    name=$(basename "$f" .html)
    echo "<div class=\"c\"><iframe src=\"file://$f#frame=${frame[$name]:-150}\"></iframe>$name</div>"
  done
  echo '</body></html>'
} >"$page"
count=$(ls "$flash"/*.html | wc -l)
rows=$(((count + 5) / 6))
chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files \
  --window-size=1880,$((rows * 332 + 12)) --virtual-time-budget=2000 \
  --screenshot="$out" "file://$page" >/dev/null 2>&1
echo "$out: $count movies"
