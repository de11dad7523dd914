# Quitting in the middle of a level and starting again gives back the same board.
#   cmake -DFLASKO=... -DDATA_DIR=... -DSCRIPTS=<folder> -P ResumeCheck.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
set(run "${FLASKO}" --headless --fast --log off --data-dir "${DATA_DIR}")

# Past the tutorial levels first, so the pours below are free moves.
execute_process(COMMAND ${run} --autoplay 3 RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the first levels did not play: ${err}")
endif()

execute_process(COMMAND ${run} --dump-board RESULT_VARIABLE code OUTPUT_VARIABLE fresh ERROR_VARIABLE err)
execute_process(COMMAND ${run} --dump-board --script "${SCRIPTS}/pour_and_quit.txt"
  RESULT_VARIABLE code OUTPUT_VARIABLE first ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the scripted pours failed: ${err}")
endif()
execute_process(COMMAND ${run} --dump-board --script "${SCRIPTS}/look_and_quit.txt"
  RESULT_VARIABLE code OUTPUT_VARIABLE second ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the second start failed: ${err}")
endif()

foreach(name fresh first second)
  string(REGEX MATCH "board: [^\n]*" ${name} "${${name}}")
  message("${name}: ${${name}}")
endforeach()
if(first STREQUAL fresh)
  message(FATAL_ERROR "the pours changed nothing, so the check proves nothing")
endif()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the board after the restart differs from the one left")
endif()
