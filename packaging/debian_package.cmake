# The Debian package: `cpack -G DEB` in the build folder makes lumbrado_<version>_<arch>.deb of
# everything `cmake --install` installs, laid out under /usr. The test suites and benchmarks have
# no install rules, so they never reach it.

# Debian keeps a package's licence as /usr/share/doc/<package>/copyright.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumbrado RENAME copyright)

set(LUMBRADO_PACKAGE_MAINTAINER "Lumbrado maintainers <maintainers@lumbrado.invalid>"
    CACHE STRING "The Maintainer field of the Debian package: \"Name <address>\"")

set(CPACK_PACKAGE_NAME lumbrado)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LUMBRADO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image-retouching workbench with a French interface")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LUMBRADO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the description's first line; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Lumbrado opens one picture at a time and changes it one operation at a time:
rotation, mirrors, smoothing, halftone, grey levels, negative, brightness,
colour reduction, zoom and resampling, a wave deformation, colourising and
merging through boolean raster operators, two clipboards, saving as BMP or
TIFF, printing. Outside programs named in its configuration edit the same
working file.

The package also holds quelbrin, a shade-chart generator that writes
JASC-PAL palettes, and dibtool, a command line over the image library.")

# The shared libraries the programs and the GraphicsMagick module link come from
# dpkg-shlibdeps; the rest are programs and plugins that are started or loaded by name: gm and
# xclip (wl-clipboard on Wayland) for the sample converters, wl-paste for the clipboard watches on
# Wayland, xdg-open for the read-me, Qt's image plugins for WebP, a serif and a sans font for the
# windows. Qt's Wayland platform is recommended: without it the programs run through XWayland.
# CPack finds the ELF files for dpkg-shlibdeps with `file`.
find_program(LUMBRADO_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(LUMBRADO_FILE_COMMAND file)
if(LUMBRADO_DPKG_SHLIBDEPS AND LUMBRADO_FILE_COMMAND)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(LUMBRADO_DPKG_SHLIBDEPS OFF)
    message(STATUS "dpkg-shlibdeps (package dpkg-dev) or file (package file) not found: the "
                   "Debian package will depend only on the programs it starts")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "graphicsmagick, xclip, wl-clipboard, xdg-utils, qt6-image-formats-plugins, fonts-dejavu-core | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gcolor3, gpick, xdg-user-dirs, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gimp, mtpaint, kolourpaint, imagemagick, eog")

include(CPack)
