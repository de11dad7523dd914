# The bot plays LEVELS levels of a fresh profile with ads on; from the level gate on (the third
# level's complete screen) every level is followed by an interstitial the bot closes through its
# close button. Checks the ad plugin's record and that each showing reached Adjust.
#   cmake -DFLASKO=... -DDATA_DIR=... -DLEVELS=N -DTEMPLATES=<data/Template> -P AdsAutoplayCheck.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${FLASKO}" --headless --fast --log off --data-dir "${DATA_DIR}" --autoplay ${LEVELS}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "flasko --autoplay ended with ${code}: ${err}")
endif()
math(EXPR expected "${LEVELS} - 2")
file(READ "${DATA_DIR}/ad_plugin_events.jsonl" record)
foreach(what "\"call\":\"showInterstitial\"" "\"OnInterstitialDisplayedCallback\"" "\"OnInterstitialClosedCallback\"")
  string(REGEX MATCHALL "${what}" found "${record}")
  list(LENGTH found n)
  message("${what}: ${n}")
  if(NOT n EQUAL expected)
    message(FATAL_ERROR "expected ${expected} of ${what} in the ad plugin's record, found ${n}")
  endif()
endforeach()
# The Adjust token of "Ad_total_interstitial_show" from the ad-analytics table.
file(STRINGS "${TEMPLATES}/AdanalyticTemplate.txt" rows REGEX "^Ad_total_interstitial_show\\|")
string(REPLACE "|" ";" columns "${rows}")
list(GET columns 2 token)
file(READ "${DATA_DIR}/adjust_events.jsonl" adjust)
string(REGEX MATCHALL "\"token\":\"${token}\"" shows "${adjust}")
list(LENGTH shows n)
message("Ad_total_interstitial_show (${token}) at Adjust: ${n}")
if(NOT n EQUAL expected)
  message(FATAL_ERROR "expected ${expected} interstitial shows at Adjust, found ${n}")
endif()
