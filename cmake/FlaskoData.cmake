# The build's data folder: the packaged resources of data/ plus the fonts the game ships.
set(FLASKO_FONT_SOURCES
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)

add_custom_target(flasko_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FLASKO_DATA_OUT}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${FLASKO_DATA_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FLASKO_FONT_SOURCES} ${FLASKO_DATA_OUT}/fonts/
  COMMENT "Packaging data"
  VERBATIM)
