# A replay from the level select: level 3 won from level 12 (level_select_replay.txt), and the
# next start of the game is level 12 again.
#   cmake -DFLASKO=... -DDATA_DIR=... -DSCRIPTS=<folder> -DOUT=<folder for pictures> -P ReplayCheck.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(
  COMMAND "${FLASKO}" --headless --fast --log off --data-dir "${DATA_DIR}" --level 12
          --script "${SCRIPTS}/level_select_replay.txt" --dump-board
  WORKING_DIRECTORY "${OUT}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the replay script failed (${code}): ${err}")
endif()
string(REGEX MATCH "board: [^\n]*" board "${out}")
message("${board}")
# Level 3 solved, and the profile already back at level 12.
if(NOT board MATCHES "^board: level 12 \\[\\[6,6,6,6\\],\\[0,0,0,0\\],\\[0,0,0,0\\],\\[2,2,2,2\\],\\[9,9,9,9\\]\\]$")
  message(FATAL_ERROR "the run did not end on level 3 solved with the profile at level 12")
endif()
execute_process(
  COMMAND "${FLASKO}" --headless --fast --log off --data-dir "${DATA_DIR}" --dump-board
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the second start failed (${code}): ${err}")
endif()
string(REGEX MATCH "board: [^\n]*" board "${out}")
message("${board}")
if(NOT board MATCHES "^board: level 12 \\[\\[1,1,3,3\\],")
  message(FATAL_ERROR "the game did not start again at level 12")
endif()
