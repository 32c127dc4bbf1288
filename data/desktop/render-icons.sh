#!/usr/bin/env bash
# Renders the PNG icons of every size from the scalable ones (rsvg-convert, Debian's
# librsvg2-bin). The PNGs are kept in the tree so that a build needs no SVG renderer; run this
# after changing an SVG (the icon suite fails while a PNG no longer matches its SVG).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for svg in "$here"/icons/hicolor/scalable/apps/*.svg; do
  id=$(basename "$svg" .svg)
  for size in 16 32 48 64 128 256; do
    dir="$here/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$size" --height "$size" "$svg" --output "$dir/$id.png"
  done
done
