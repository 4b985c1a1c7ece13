# `cmake --install <build> --prefix P` lays the game out as a desktop expects:
#   P/bin/morvalen                      finds P/share/morvalen/assets beside it
#   P/share/applications/, P/share/metainfo/, P/share/icons/hicolor/<N>x<N>/apps/
#   P/share/man/man6/morvalen.6, P/share/doc/morvalen/ (the licences)
# Any prefix works: the game looks for its pack relative to its own binary.
include(GNUInstallDirs)
set(MORVALEN_APP_ID org.morvalen.Morvalen)
set(MORVALEN_HOMEPAGE "https://morvalen.org" CACHE STRING "The game's web page, named in the AppStream metadata")
set(_dist ${PROJECT_SOURCE_DIR}/dist/linux)

install(TARGETS morvalen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_dist}/${MORVALEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The release date follows SOURCE_DATE_EPOCH when set, so packages repeat.
string(TIMESTAMP MORVALEN_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${_dist}/${MORVALEN_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${MORVALEN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${MORVALEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${_dist}/morvalen.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The icons: drawn by the asset generator with the pack (tools/assetgen).
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/COPYING DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvalen)
install(FILES ${CMAKE_BINARY_DIR}/assets/fonts/Lato-LICENSE.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvalen)
