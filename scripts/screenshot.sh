#!/usr/bin/env bash
# Usage: scripts/screenshot.sh OUT.png [ARGS...]
# Starts the IDE under Xvfb with ARGS, waits until the main window is up,
# saves a screenshot of the whole screen to OUT.png and stops the IDE.
# QF_SHOT_DELAY (seconds, default 1) waits longer after the window shows, and
# QF_SHOT_KEYS, when set, is a list of xdotool key names typed before the shot.
# QF_SHOT_SPLASH=1 takes the shot while the start-up splash shows instead.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 OUT.png [ARGS...]" >&2; exit 2; }
out="$(realpath -m "$1")"; shift
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="$root/build/program/quillforge"
[ -x "$exe" ] || { echo "build first: $exe is missing" >&2; exit 1; }

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
sleep 0.5
export DISPLAY="$display"
"$exe" "$@" >/dev/null 2>&1 &
app_pid=$!

if [ "${QF_SHOT_SPLASH:-0}" = 1 ]; then
  sleep 1
  import -window root "$out"
  echo "$out"
  exit 0
fi

# The main window is titled "Quillforge IDE..."; wait for it (the splash shows first).
for _ in $(seq 1 200); do
  if xdotool search --onlyvisible --name '^Quillforge IDE' >/dev/null 2>&1; then break; fi
  sleep 0.1
done
sleep "${QF_SHOT_DELAY:-1}"
if [ -n "${QF_SHOT_KEYS:-}" ]; then
  win=$(xdotool search --onlyvisible --name '^Quillforge IDE' | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  for key in $QF_SHOT_KEYS; do xdotool key --clearmodifiers "$key"; sleep 0.3; done
  sleep 0.5
fi
import -window root "$out"
echo "$out"
