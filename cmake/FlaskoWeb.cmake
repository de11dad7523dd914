# The page: flasko.js and flasko.wasm with the packaged data (flasko.data) and index.html, in
# FLASKO_WEB_OUT. The data folder is the desktop one (data/, the fonts, the sounds) but for the CJK
# font, a third of the download: it lies beside the page and is fetched only when the language
# shown needs it. The sounds come from a flasko-soundgen built for the host (FLASKO_HOST_SOUNDGEN),
# since the build runs it.
set(FLASKO_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page goes")
set(FLASKO_HOST_SOUNDGEN "" CACHE FILEPATH "flasko-soundgen built for the machine that builds")
if(NOT FLASKO_HOST_SOUNDGEN)
  message(FATAL_ERROR "FLASKO_HOST_SOUNDGEN is not set (scripts/web.sh builds it)")
endif()

set(FLASKO_FONT_SOURCES
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
set(FLASKO_CJK_FONT /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)
set(FLASKO_SOUND_NAMES btn_click3 tube_complete win coin box_get award pour)
set(FLASKO_SOUND_FILES)
foreach(name IN LISTS FLASKO_SOUND_NAMES)
  list(APPEND FLASKO_SOUND_FILES ${FLASKO_DATA_OUT}/sounds/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${FLASKO_SOUND_FILES}
  COMMAND ${FLASKO_HOST_SOUNDGEN} ${FLASKO_DATA_OUT}/sounds
  DEPENDS ${FLASKO_HOST_SOUNDGEN}
  COMMENT "Synthesising sound effects"
  VERBATIM)
# The data folder is filled again whenever a packaged file changes, then packaged for the page.
file(GLOB_RECURSE FLASKO_DATA_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
set(FLASKO_DATA_STAMP ${CMAKE_BINARY_DIR}/data.stamp)
add_custom_command(
  OUTPUT ${FLASKO_DATA_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FLASKO_DATA_OUT}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${FLASKO_DATA_OUT}
  COMMAND ${CMAKE_COMMAND} -E remove -f ${FLASKO_DATA_OUT}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FLASKO_FONT_SOURCES} ${FLASKO_DATA_OUT}/fonts/
  COMMAND ${CMAKE_COMMAND} -E remove -f ${FLASKO_DATA_OUT}/fonts/DroidSansFallbackFull.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${FLASKO_DATA_STAMP}
  DEPENDS ${FLASKO_DATA_SOURCES} ${FLASKO_SOUND_FILES}
  COMMENT "Packaging data"
  VERBATIM)
add_custom_target(flasko_data DEPENDS ${FLASKO_DATA_STAMP})

file(GLOB FLASKO_WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
set(FLASKO_WEB_PAGE ${PROJECT_SOURCE_DIR}/src/app/web/page)
add_executable(flasko-web ${FLASKO_WEB_SOURCES})
target_link_libraries(flasko-web PRIVATE flasko_game)
add_dependencies(flasko-web flasko_data)
set_target_properties(flasko-web PROPERTIES
  OUTPUT_NAME flasko SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${FLASKO_WEB_OUT}
  LINK_DEPENDS "${FLASKO_WEB_PAGE}/page.js;${FLASKO_DATA_STAMP}")
target_link_options(flasko-web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # SDL's audio resumes the browser's audio on the first touch, and calls back through dynCall
  # (a file, since the names start with $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${FLASKO_WEB_PAGE}/library-funcs.json
  -sMINIFY_HTML=0
  --pre-js ${FLASKO_WEB_PAGE}/page.js
  --preload-file ${FLASKO_DATA_OUT}@/data)

# The page itself, and the CJK font it fetches on demand (page.js, WebMain.cpp).
add_custom_command(TARGET flasko-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FLASKO_WEB_PAGE}/index.html ${FLASKO_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FLASKO_CJK_FONT} ${FLASKO_WEB_OUT}/
  VERBATIM)
