#!/usr/bin/env bash
# Installs, from Debian's packages only, whatever the build, the programs and the tests need.
# Runs as root, or as a normal user through sudo. Packages already present are left alone.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # toolkit and codecs
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins qt6-svg-dev
  libjpeg-dev libpng-dev libtiff-dev libimagequant-dev libgraphicsmagick++1-dev libwmf-dev libemf2svg-dev
  # phone and camera formats, and the colour profiles they carry
  libheif-dev libavif-dev libjxl-dev liblcms2-dev
  fonts-dejavu-core fonts-liberation
  # Qt's own texts in French: the dialogs' buttons, the command line's headings
  qt6-translations-l10n
  # programs the menus start: the colour picker, the palette tool, the read-me's opener
  gcolor3 gpick xdg-utils
  # tests: real peers and a real X server
  xvfb xauth xclip x11-utils imagemagick graphicsmagick libtiff-tools
  # printing tests: a real CUPS scheduler with a PDF printer, and poppler to read the pages
  cups printer-driver-cups-pdf poppler-utils
  # desktop integration: the validators of the entries and metainfo, the manual pages' checkers,
  # the MIME database the entry's types are checked against, the renderer of the PNG icons
  desktop-file-utils appstream groff-base man-db shared-mime-info librsvg2-bin
  # the Debian package (cpack -G DEB): its library dependencies, and the install suites' checks
  dpkg-dev file binutils
  # benchmarks and fuzzing
  libbenchmark-dev libvips-tools hyperfine clang libclang-rt-14-dev
  # the JPEG reader is checked against libjpeg-turbo's own djpeg; the phone formats' encoders and
  # decoders, and lcms2's own converters, make and check the files of the colour tests
  libjpeg-turbo-progs libheif-examples libavif-bin libjxl-tools liblcms2-utils
  # Ghostscript's ICC profiles: the sRGB of another maker, a press CMYK
  libgs-common
  # a Wayland desktop: Qt's Wayland platform and wl-clipboard for the programs; sway's headless
  # backend with XWayland, a real compositor with the data-control protocol, for the tests
  qt6-wayland wl-clipboard sway xwayland x11-xserver-utils wtype
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
