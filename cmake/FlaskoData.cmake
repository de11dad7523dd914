# The build's data folder: the packaged resources of data/ plus the fonts the game ships.
set(FLASKO_FONT_SOURCES
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)

add_custom_target(flasko_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FLASKO_DATA_OUT}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${FLASKO_DATA_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FLASKO_FONT_SOURCES} ${FLASKO_DATA_OUT}/fonts/
  COMMENT "Packaging data"
  VERBATIM)

# Sound effects are ours: synthesised by flasko-soundgen into the build's data/sounds.
set(FLASKO_SOUND_NAMES btn_click3 tube_complete win coin box_get award pour)
set(FLASKO_SOUND_FILES)
foreach(name IN LISTS FLASKO_SOUND_NAMES)
  list(APPEND FLASKO_SOUND_FILES ${FLASKO_DATA_OUT}/sounds/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${FLASKO_SOUND_FILES}
  COMMAND flasko-soundgen ${FLASKO_DATA_OUT}/sounds
  DEPENDS flasko-soundgen
  COMMENT "Synthesising sound effects"
  VERBATIM)
add_custom_target(flasko_sounds DEPENDS ${FLASKO_SOUND_FILES})
add_dependencies(flasko_data flasko_sounds)
