#!/usr/bin/env bash
# Installs what Vantrel needs, builds the program (not its tests and benchmarks) and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_vantrel vantrel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Vantrel is built (in $VANTREL_BUILD/bin) but there is no display to show its window:" >&2
  echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Start it from a desktop session, or under" >&2
  echo "a virtual one: xvfb-run -a $VANTREL_BUILD/bin/vantrel" >&2
  exit 1
fi
exec "$VANTREL_BUILD/bin/vantrel" "$@"
