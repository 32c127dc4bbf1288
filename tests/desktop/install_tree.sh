#!/usr/bin/env bash
# install_tree.sh BUILD_DIR: installs the component "desktop" into an empty prefix, checks that
# exactly the expected files land where desktops look for them, and has AppStream validate the
# installed tree as a whole (its desktop entries, icons and metainfo together).
set -euo pipefail
export LC_ALL=C.UTF-8
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --component desktop --prefix "$prefix" >/dev/null

expected=()
for id in org.lumbrado.lumbrado org.lumbrado.quelbrin; do
  expected+=("share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
             "share/icons/hicolor/scalable/apps/$id.svg")
  for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
  done
done
for page in lumbrado quelbrin dibtool; do
  expected+=("share/man/man1/$page.1")
done
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort); then
  echo "FAIL: the installed files differ from the expected ones (< expected, > installed)"
  exit 1
fi

# man finds the pages by name under the prefix.
if command -v man >/dev/null; then
  for page in lumbrado quelbrin dibtool; do
    MANPATH="$prefix/share/man" man -w "$page" | grep -qx "$prefix/share/man/man1/$page.1" || {
      echo "FAIL: man does not find $page under $prefix"
      exit 1
    }
  done
fi

if ! command -v appstreamcli >/dev/null; then
  echo "appstreamcli is missing (Debian package appstream): the installed tree is not validated"
  exit 0
fi
output=$(appstreamcli validate-tree --no-net --pedantic "$prefix" 2>&1) || {
  printf '%s\n' "$output"
  echo "FAIL: appstreamcli validate-tree"
  exit 1
}
if printf '%s\n' "$output" | grep -v -e '^$' -e '^✔ Validation was successful\.$' | grep -q .; then
  printf '%s\n' "$output"
  echo "FAIL: appstreamcli validate-tree found the above"
  exit 1
fi
