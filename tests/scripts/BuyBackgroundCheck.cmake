# A background bought on the theme screen (buy_background.txt, from a fresh profile at level 12)
# and drawn by the board: a fresh profile draws background 0 and owns 0 and 1 only, so the board
# showing another one shows the one bought.
#   cmake -DFLASKO=... -DDATA_DIR=... -DSCRIPTS=<folder> -DOUT=<folder for pictures> -P BuyBackgroundCheck.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(
  COMMAND "${FLASKO}" --headless --fast --log off --data-dir "${DATA_DIR}" --level 12
          --script "${SCRIPTS}/buy_background.txt" --dump-board
  WORKING_DIRECTORY "${OUT}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the purchase script failed (${code}): ${err}")
endif()
string(REGEX MATCH "look: [^\n]*" look "${out}")
message("${look}")
if(NOT look MATCHES "background img_bg_([0-9]+)")
  message(FATAL_ERROR "the board names no background")
endif()
if(CMAKE_MATCH_1 LESS 2)
  message(FATAL_ERROR "the board still draws background ${CMAKE_MATCH_1}, not the one bought")
endif()
