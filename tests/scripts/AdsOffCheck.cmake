# With --ads off the game starts no ad SDK: the bot plays LEVELS levels of a fresh profile, past
# the SDK's start delay and the interstitial gate, the log says ads are off, and no ad reaches
# the plugin or Adjust.
#   cmake -DFLASKO=... -DDATA_DIR=... -DLEVELS=N -DTEMPLATES=<data/Template> -P AdsOffCheck.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${FLASKO}" --headless --fast --log on --ads off --data-dir "${DATA_DIR}" --autoplay ${LEVELS}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "flasko --ads off --autoplay ended with ${code}: ${err}")
endif()
string(FIND "${out}${err}" "ads are off; the ad SDK is not started" said)
if(said EQUAL -1)
  message(FATAL_ERROR "the log does not say that ads are off")
endif()
if(EXISTS "${DATA_DIR}/ad_plugin_events.jsonl")
  message(FATAL_ERROR "the ad plugin was reached with ads off")
endif()
file(STRINGS "${TEMPLATES}/AdanalyticTemplate.txt" rows REGEX "^Ad_total_interstitial_show\\|")
string(REPLACE "|" ";" columns "${rows}")
list(GET columns 2 token)
file(READ "${DATA_DIR}/adjust_events.jsonl" adjust)
string(FIND "${adjust}" "\"token\":\"${token}\"" shown)
if(NOT shown EQUAL -1)
  message(FATAL_ERROR "an interstitial was shown with ads off")
endif()
