# The web build's libraries, built by scripts/web-deps.sh with emscripten from Debian's sources into
# FLASKO_WEB_DEPS. They take the names the desktop build finds them under, so the targets link alike.
set(FLASKO_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web build's libraries")
if(NOT EXISTS "${FLASKO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${FLASKO_WEB_DEPS}: run scripts/web-deps.sh (scripts/web.sh does)")
endif()

function(flasko_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${FLASKO_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
  target_include_directories(${name} INTERFACE "${FLASKO_WEB_DEPS}/include")
endfunction()

# The companions before SDL2 itself, FreeType after SDL2_ttf: static archives link in order.
flasko_web_library(PkgConfig::SDL2 SDL2_image SDL2_ttf freetype SDL2_mixer SDL2)
target_include_directories(PkgConfig::SDL2 INTERFACE "${FLASKO_WEB_DEPS}/include/SDL2")
# Cipher and digest only: the page's TLS is the browser's, so there is no libssl.
flasko_web_library(OpenSSL::Crypto crypto)
add_library(OpenSSL::SSL INTERFACE IMPORTED GLOBAL)
flasko_web_library(SQLite::SQLite3 sqlite3)
flasko_web_library(nlohmann_json::nlohmann_json)
# The page has no threads, and its HTTP goes through the browser's fetch (src/engine/web).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)

# Desktop engine files that a file under src/engine/web takes the place of in the page.
set(FLASKO_WEB_REPLACES engine/WallClockDelay.cpp engine/HttpClient.cpp platform/StandInWorker.cpp)

# What the web build's libc++ lacks (src/engine/web/libcxx), ahead of the standard headers.
include_directories(BEFORE ${PROJECT_SOURCE_DIR}/src/engine/web/libcxx)

# The game catches exceptions: the page uses emscripten's JavaScript-based exception handling.
add_compile_options(-fexceptions)
# EM_ASM's JavaScript names its arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)
