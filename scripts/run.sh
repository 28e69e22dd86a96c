#!/usr/bin/env bash
# Starts the program from its demo installation.
set -euo pipefail
cd "$(dirname "$0")/../build/quentil"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "make run: no display to show the program on (set DISPLAY, e.g. run it under a desktop or Xvfb)" >&2
  exit 1
fi
exec ./quentil
