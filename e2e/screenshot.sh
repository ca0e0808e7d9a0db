#!/bin/sh
# Saves the whole screen of $DISPLAY, as a person sees it, to the PNG given.
# Take it with the compositor running: only the composited root shows
# transparent windows blended over what lies beneath them.
set -eu
if [ $# -ne 1 ] || [ -z "${DISPLAY:-}" ]; then
  echo "usage: DISPLAY=:N $0 OUTPUT.png" >&2
  exit 2
fi
exec import -window root -depth 8 "png:$1"
