# The include rules between the source folders: src/core and src/engine include no game folder,
# and no game folder includes src/platform (the platform stand-ins are plugged in by the app).
#   cmake -DSRC=<src folder> -P IncludeRules.cmake       fails, naming each include that breaks them
#   cmake -DSELF_TEST=<scratch folder> -P IncludeRules.cmake
#                                                        checks that a tree breaking them is caught
set(game_folders control view profile ads analytics account)
list(JOIN game_folders "|" game_pattern)

# Appends "file:line: include" to `out` for every include in `folders` (under `src`) of `pattern`.
function(find_includes src folders pattern out)
  set(found "")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files "${src}/${folder}/*.h" "${src}/${folder}/*.cpp")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${pattern})/")
      foreach(line IN LISTS lines)
        file(RELATIVE_PATH rel "${src}" "${file}")
        string(STRIP "${line}" line)
        list(APPEND found "src/${rel}: ${line}")
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(check src out)
  get_filename_component(src "${src}" ABSOLUTE)
  find_includes("${src}" "core;engine" "${game_pattern}" below)
  find_includes("${src}" "${game_folders}" "platform" platform)
  set(${out} ${below} ${platform} PARENT_SCOPE)
endfunction()

if(DEFINED SELF_TEST)
  file(REMOVE_RECURSE "${SELF_TEST}")
  file(WRITE "${SELF_TEST}/engine/Ok.h" "#include \"engine/Node.h\"\n")
  file(WRITE "${SELF_TEST}/engine/Up.cpp" "#include \"view/PanelGame.h\"\n")
  file(WRITE "${SELF_TEST}/core/Up.h" "  #  include <profile/StatusManager.h>\n")
  file(WRITE "${SELF_TEST}/view/Ok.cpp" "#include \"profile/CoinManager.h\"\n")
  file(WRITE "${SELF_TEST}/account/Down.cpp" "#include \"platform/openad/OpenAdStandIn.h\"\n")
  check("${SELF_TEST}" broken)
  list(LENGTH broken count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "the check found ${count} of the 3 broken includes: ${broken}")
  endif()
  message(STATUS "include rules: the 3 broken includes of the sample tree are caught")
  return()
endif()

check("${SRC}" broken)
if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "includes that break the folder rules (core and engine include no game folder; "
                      "game folders do not include platform):\n  ${text}")
endif()
message(STATUS "include rules: kept")
