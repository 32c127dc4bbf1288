#!/usr/bin/env bash
# Builds and starts lumbrado.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
exec "${LUMBRADO_BUILD_DIR:-$top/build}/bin/lumbrado" "$@"
