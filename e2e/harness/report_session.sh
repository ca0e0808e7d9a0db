#!/bin/sh
# Started by a Wayland compositor as a program of its session: lets the user named in $1 into its Xwayland
# (sway's and mutter's let in only the compositor's own user or holders of its key), prints what the
# compositor gives its clients, then stays, since mutter ends its session when the program it started ends.
set -e
xhost "+si:localuser:$1" >/dev/null
# Compositors start it outside their own process tree: its PID lets the stage stop it. It lets go of the
# compositor's output, which would otherwise stay open after the compositor ends.
echo "session PID=$$ DISPLAY=${DISPLAY:-} XAUTHORITY=${XAUTHORITY:-} WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-}"
exec sleep infinity </dev/null >/dev/null 2>&1
