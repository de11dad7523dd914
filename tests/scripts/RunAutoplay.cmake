# Runs the bot and checks its report: exit code 0 and one line per level, in order from FIRST.
#   cmake -DFLASKO=... -DDATA_DIR=... -DLEVELS=N -DFIRST=L [-DCLEAN=ON] -P RunAutoplay.cmake
if(CLEAN)
  file(REMOVE_RECURSE "${DATA_DIR}")
endif()
execute_process(
  COMMAND "${FLASKO}" --headless --fast --log off --data-dir "${DATA_DIR}" --autoplay ${LEVELS}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "flasko --autoplay ended with ${code}: ${err}")
endif()
string(REGEX MATCHALL "level [0-9]+:" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL LEVELS)
  message(FATAL_ERROR "expected ${LEVELS} level lines, got ${count}")
endif()
set(expected ${FIRST})
foreach(line IN LISTS lines)
  if(NOT line STREQUAL "level ${expected}:")
    message(FATAL_ERROR "expected 'level ${expected}:', got '${line}'")
  endif()
  math(EXPR expected "${expected} + 1")
endforeach()
