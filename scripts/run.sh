#!/usr/bin/env bash
# Builds and starts the clock.
set -euo pipefail
echo "dorvinex: the clock's window is not built yet; only the portable core and its tests exist." >&2
exit 1
