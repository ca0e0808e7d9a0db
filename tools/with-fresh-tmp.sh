#!/usr/bin/env bash
# Runs a command (a test layer) with a temporary folder of its own, made fresh for this run, so no test can
# lean on what an earlier run left in the shared one: TMPDIR, the screenshot folder, the runtime and cache
# folders. The screenshots stay afterwards for looking at; everything else of the run is removed.
# The runtime folder, where sockets go, is made under /tmp: a socket's path must fit 108 bytes, which a
# folder under a long TMPDIR would not.
set -euo pipefail
(($# > 0)) || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/ombrel-test.XXXXXX")
export TMPDIR=$run_dir/tmp
export OMBREL_SHOTS=$run_dir/shots
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d /tmp/ombrel-run.XXXXXX)
export XDG_CACHE_HOME=$run_dir/cache
mkdir -p "$TMPDIR" "$XDG_CACHE_HOME"
# Like /tmp: tests that act as another user (root ignores file modes) must reach their files there.
chmod 755 "$run_dir"
chmod 1777 "$TMPDIR"

cleanup() {
  rm -rf "$TMPDIR" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
  if [[ -d $OMBREL_SHOTS ]]; then
    echo "screenshots of this run: $OMBREL_SHOTS"
  else
    rmdir "$run_dir"
  fi
}
trap cleanup EXIT
"$@"
