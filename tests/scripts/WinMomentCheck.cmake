# The win-moment script really shows a win: level 3 played by taps, the picture taken, and the
# board at the end of the run still the solved one (the next level not yet built).
#   cmake -DFLASKO=... -DDATA_DIR=... -DSCRIPTS=<folder> -DOUT=<picture> -P WinMomentCheck.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
file(REMOVE "${OUT}")
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(
  COMMAND "${FLASKO}" --headless --fast --log off --data-dir "${DATA_DIR}" --level 3
          --script "${SCRIPTS}/win_moment.txt" --dump-board
  WORKING_DIRECTORY "${out_dir}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the win script failed (${code}): ${err}")
endif()
file(SIZE "${OUT}" size)
if(size LESS 1000)
  message(FATAL_ERROR "no picture of the win at ${OUT}")
endif()
string(REGEX MATCH "board: [^\n]*" board "${out}")
message("${board}")
if(NOT board MATCHES "\\[\\[6,6,6,6\\],\\[0,0,0,0\\],\\[0,0,0,0\\],\\[2,2,2,2\\],\\[9,9,9,9\\]\\]$")
  message(FATAL_ERROR "the run did not end on level 3's solved board")
endif()
