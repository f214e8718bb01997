#!/usr/bin/env bash
# Every topic of the course in one run (vantrel --benchmark-course): each
# page is opened in a 1024 x 768 window as a click opens it, and timed for a
# few seconds of frames (the animation "+run" starts, a panel's own timers,
# a movie; still content redrawn back to back). Prints the Markdown table
# and the rows that missed the figures asked of every topic,
# with the machine's load before and after, since the figures mean little
# while other work shares the cores.
#   bench/course-fps.sh [BUILD_BIN_FOLDER] [vantrel options, e.g. --benchmark-compare --benchmark-page BELL.HTM]
set -euo pipefail
bin=${1:-build/bin}
shift || true
cfg=$(mktemp -d)
trap 'rm -rf "$cfg"' EXIT
export XDG_CONFIG_HOME=$cfg QTWEBENGINE_DISABLE_SANDBOX=1
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
xvfb-run -a -s "-screen 0 1920x1080x24" "$bin/vantrel" --benchmark-course "$@" --quit 2>/dev/null | grep --line-buffered '^|\|^Stall probe\|^Figures missed'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
