#!/usr/bin/env bash
# window_identity.sh BIN_DIR ENTRY_DIR: starts each program on the X server of xvfb-run and
# checks that its window carries what its desktop entry promises: the X11 class StartupWMClass
# names (how X11 desktops match a window with its launcher) and an icon.
set -u
bin=$1
entries=$2
for tool in xwininfo xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian package x11-utils, which scripts/install-deps.sh installs)"
    exit 77
  fi
done

failed=0
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for pair in lumbrado:org.lumbrado.lumbrado quelbrin:org.lumbrado.quelbrin; do
  program=${pair%%:*}
  id=${pair#*:}
  class=$(sed -n 's/^StartupWMClass=//p' "$entries/$id.desktop")
  "$bin/$program" >"$output" 2>&1 &
  pid=$!
  # xwininfo shows a window's class as ("instance" "class").
  window=
  for _ in $(seq 150); do
    window=$(xwininfo -root -tree | awk -v c="\"$class\")" 'index($0, c) { print $1; exit }')
    [ -n "$window" ] && break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    echo "FAIL: $program shows no window of class \"$class\"; it said:"
    cat "$output"
    xwininfo -root -tree
    failed=1
  elif ! xprop -id "$window" _NET_WM_ICON | grep -q 'Icon ('; then
    echo "FAIL: the window of $program has no icon"
    failed=1
  else
    echo "$program: window $window of class \"$class\" with an icon"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
exit $failed
