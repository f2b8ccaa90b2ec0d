#!/bin/bash
# Runs a program on a virtual display; skipped (77) where Xvfb is missing.
if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/setup-debian.sh installs it)"
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
