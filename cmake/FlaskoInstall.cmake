# cmake --install: the game in bin/, its data in share/flasko/ (the game finds it from its own
# place), the server beside it once the build has one, and the desktop's entry, icons,
# AppStream metainfo and man page. cpack -G DEB makes the Debian package of the same tree.
include(GNUInstallDirs)

set(FLASKO_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(FLASKO_ICON_SIZES 16 24 32 48 64 128 256 512)
set(FLASKO_ICONS_OUT ${CMAKE_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${FLASKO_ICONS_OUT}/512x512/apps/flasko.png
  COMMAND flasko-icons ${PROJECT_SOURCE_DIR}/data/sprites/img_app_icon.svg ${FLASKO_ICONS_OUT} ${FLASKO_ICON_SIZES}
  DEPENDS flasko-icons ${PROJECT_SOURCE_DIR}/data/sprites/img_app_icon.svg
  COMMENT "Rasterising the app icon"
  VERBATIM)
add_custom_target(flasko_icons ALL DEPENDS ${FLASKO_ICONS_OUT}/512x512/apps/flasko.png)

configure_file(${FLASKO_PACKAGING}/app.flasko.Flasko.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/app.flasko.Flasko.metainfo.xml @ONLY)
configure_file(${FLASKO_PACKAGING}/flasko.6 ${CMAKE_BINARY_DIR}/packaging/flasko.6 @ONLY)

install(TARGETS flasko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET flasko-server)
  install(TARGETS flasko-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${FLASKO_DATA_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/flasko)
install(FILES ${FLASKO_PACKAGING}/flasko.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/app.flasko.Flasko.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/packaging/flasko.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/data/sprites/img_app_icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME flasko.svg)
foreach(size IN LISTS FLASKO_ICON_SIZES)
  install(FILES ${FLASKO_ICONS_OUT}/${size}x${size}/apps/flasko.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_PACKAGE_NAME flasko)
set(CPACK_PACKAGE_VENDOR "Brio Velmo")
set(CPACK_PACKAGE_CONTACT "Flasko developers <dev@flasko.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-sorting puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Tap a tube to lift it, tap another to pour the run of same-coloured layers on top into it.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Depends line: dpkg-shlibdeps on the programs, at package time (cmake/FlaskoDebDepends.cmake.in).
set(FLASKO_DEB_PROGRAMS $<TARGET_FILE:flasko>)
if(TARGET flasko-server)
  list(APPEND FLASKO_DEB_PROGRAMS $<TARGET_FILE:flasko-server>)
endif()
list(JOIN FLASKO_DEB_PROGRAMS " " FLASKO_DEB_PROGRAMS)
configure_file(${PROJECT_SOURCE_DIR}/cmake/FlaskoDebDepends.cmake.in ${CMAKE_BINARY_DIR}/FlaskoDebDepends.cmake.gen @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/FlaskoDebDepends.cmake INPUT ${CMAKE_BINARY_DIR}/FlaskoDebDepends.cmake.gen)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/FlaskoDebDepends.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
