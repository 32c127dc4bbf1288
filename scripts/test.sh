#!/usr/bin/env bash
# Builds and runs every test suite. Widget suites run on Qt's offscreen platform; the suites
# that share the X clipboard with other processes start their own Xvfb through xvfb-run, and the
# Wayland suite its own headless sway through tests/support/sway-run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "${LUMBRADO_BUILD_DIR:-$top/build}"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
