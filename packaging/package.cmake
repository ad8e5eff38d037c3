# The Debian package, made by CPack from the install rules (`make deb`):
# build/letterkiln_<version>_amd64.deb. Its Depends come from the libraries the
# binaries link (dpkg-shlibdeps) and the fonts the font maker expects: Tahoma
# from fonts-wine, DejaVu Sans for the rest.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME letterkiln)
set(CPACK_PACKAGE_VENDOR "The Letterkiln developers")
set(CPACK_PACKAGE_CONTACT "The Letterkiln developers <letterkiln@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter between GTA bitmap fonts and editable pictures")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/letterkiln/letterkiln")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-dejavu-core")
# The long description below the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Letterkiln turns the bitmap fonts of the game GTA (.fon files) into one
editable picture, the glyph strip, exports it as an 8-bit BMP or palette PNG
for any paint program that keeps 256 colours, imports it again with its exact
pixel indices and saves a new font. Its font maker draws the characters of any
installed font into a new strip.

letterkiln-cli does the same without a window, for batch work on many fonts.")

# Its /usr/share/doc/letterkiln: the copyright file in Debian's machine-readable
# format, whose Expat licence is LICENSE's permission text (indented by one
# space, a blank line written as " ."), and the changelog. The package is
# native (its version has no Debian revision), so the changelog is
# changelog.gz; compressed with a fixed header (-n), as Debian keeps it.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/letterkiln)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " LETTERKILN_EXPAT_TEXT " ${licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright DESTINATION ${doc_dir})

set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(letterkiln_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc_dir})

include(CPack)
