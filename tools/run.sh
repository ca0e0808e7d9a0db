#!/usr/bin/env bash
# Runs Ombrel. Without a usable X display it starts a virtual one first (Xvfb with the openbox
# window manager and the xcompmgr compositor, which the transparent overlay needs) and says so.
set -euo pipefail
bin=${1:?usage: tools/run.sh path/to/ombrel}
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

if [[ -z ${DISPLAY:-} ]] || ! xdpyinfo >/dev/null 2>&1; then
  number=99
  while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
  export DISPLAY=:$number
  Xvfb "$DISPLAY" -screen 0 1512x982x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
  xcompmgr >/dev/null 2>&1 &
  pids+=($!)
  echo "No display found: started a virtual display $DISPLAY (Xvfb 1512x982, openbox, xcompmgr)."
  echo "See it with: DISPLAY=$DISPLAY import -window root screen.png"
fi

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  # A session bus of its own; stopped with the program.
  exec 3< <(dbus-daemon --session --nofork --print-address=1 --print-pid=1 2>/dev/null)
  read -r DBUS_SESSION_BUS_ADDRESS <&3
  read -r bus_pid <&3
  pids+=("$bus_pid")
  export DBUS_SESSION_BUS_ADDRESS
fi

"$bin" &
app=$!
pids=("$app" "${pids[@]}")
wait "$app"
