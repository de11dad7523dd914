# Plays an extra-tube video script on a fresh profile at level 5 and checks the board at the end:
# TUBES tubes (5 without the extra tube, 6 with it).
#   cmake -DFLASKO=... -DDATA_DIR=... -DSCRIPT=<file> -DTUBES=N [-DOUT_DIR=<pictures>] -P ExtraTubeVideoCheck.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
if(NOT DEFINED OUT_DIR)
  set(OUT_DIR "${DATA_DIR}")
endif()
file(MAKE_DIRECTORY "${OUT_DIR}")
execute_process(
  COMMAND "${FLASKO}" --headless --fast --log off --data-dir "${DATA_DIR}" --level 5 --script "${SCRIPT}" --dump-board
  WORKING_DIRECTORY "${OUT_DIR}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the script failed (${code}): ${err}")
endif()
string(REGEX MATCH "board: level 5 [^\n]*" board "${out}")
message("${board}")
string(REGEX MATCHALL "\\[[0-9,]+\\]" tubes "${board}")
list(LENGTH tubes count)
if(NOT count EQUAL TUBES)
  message(FATAL_ERROR "expected ${TUBES} tubes at the end, the board has ${count}")
endif()
file(READ "${DATA_DIR}/ad_plugin_events.jsonl" record)
string(REGEX MATCHALL "\"OnRvRewardedCallback\"" rewards "${record}")
list(LENGTH rewards rewarded)
if(TUBES EQUAL 6 AND NOT rewarded EQUAL 1)
  message(FATAL_ERROR "the video was watched to its end but ${rewarded} rewards were sent")
endif()
if(TUBES EQUAL 5 AND NOT rewarded EQUAL 0)
  message(FATAL_ERROR "the video was closed early but ${rewarded} rewards were sent")
endif()
