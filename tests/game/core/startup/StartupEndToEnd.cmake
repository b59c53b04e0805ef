# End-to-end runs of the start-up through the real vesmark binary, run by CTest as
#   cmake -DVESMARK=<binary> -DCASE=<name> -DWORK_DIR=<folder> -DCONTENT=<content folder> -P StartupEndToEnd.cmake
# Each case starts from a WORK_DIR whose data folder holds only the player's earlier consent to the
# terms, so the opening scene logs in at once through the local store service and then loads
# "SC Start" (the consent dialog has its own cases under tests/app).
cmake_minimum_required(VERSION 3.25)

foreach(var VESMARK CASE WORK_DIR CONTENT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "StartupEndToEnd.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data")
file(WRITE "${WORK_DIR}/data/prefs.json" "{\"IsUserAgreed\": 1}\n")
set(RUN_ARGS --headless --scene "SC Opening" --frames 120 --data-dir "${WORK_DIR}/data")

function(run_vesmark)
  execute_process(
    COMMAND "${VESMARK}" ${RUN_ARGS} ${ARGN}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(RUN_EXIT "${exit_code}" PARENT_SCOPE)
  set(RUN_STDERR "${err}" PARENT_SCOPE)
endfunction()

function(fail why)
  message(FATAL_ERROR "${why}\nstderr:\n${RUN_STDERR}")
endfunction()

# Sets `out` to the value at the path of members and indices in the JSON file.
function(json_get out file)
  file(READ "${file}" text)
  string(JSON value ERROR_VARIABLE error GET "${text}" ${ARGN})
  if(error)
    fail("${file}: ${error}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect_json file expected)
  json_get(value "${file}" ${ARGN})
  if(NOT value STREQUAL "${expected}")
    string(REPLACE ";" "." where "${ARGN}")
    fail("${file}: ${where} is \"${value}\", expected \"${expected}\"")
  endif()
endfunction()

set(REPORT1 "${WORK_DIR}/first.json")
set(REPORT2 "${WORK_DIR}/second.json")
set(SAVE "${WORK_DIR}/data/save.json")

if(CASE STREQUAL "new-then-returning")
  json_get(init_money "${CONTENT}/config/GlobalData.json" initMoney)

  # A new player: the initial gold, week 1 day 1, all three stamps the same moment, and a save
  # file with its three keys.
  run_vesmark(--report "${REPORT1}")
  if(NOT RUN_EXIT EQUAL 0)
    fail("the first run exited with ${RUN_EXIT}")
  endif()
  expect_json("${REPORT1}" "SC Start" scene)
  expect_json("${REPORT1}" ON startup loggedIn)
  expect_json("${REPORT1}" ON startup firstRun)
  expect_json("${REPORT1}" "${init_money}" startup gold)
  expect_json("${REPORT1}" 1 startup week)
  expect_json("${REPORT1}" 1 startup day)
  json_get(first_stamp "${REPORT1}" startup firstLogInTime)
  expect_json("${REPORT1}" "${first_stamp}" startup lastLogInTime)
  expect_json("${REPORT1}" "${first_stamp}" startup logInTime)
  if(NOT EXISTS "${SAVE}")
    fail("the first run wrote no save file")
  endif()
  foreach(key GameData GoldCoin DevelopPoint)
    json_get(ignored "${SAVE}" ${key})
  endforeach()
  expect_json("${SAVE}" "${init_money}" GoldCoin value)

  # Between the runs the player got past the tutorial's clock gate (stage 4) and was last seen
  # long ago, on 2020-01-01; the stamps are rewritten in the file as that earlier session left them.
  file(READ "${SAVE}" save)
  string(JSON save SET "${save}" GameData value noviceGuideState 4)
  foreach(field firstLogInTime lastLogInTime logInTime)
    string(JSON save SET "${save}" GameData value ${field} "[2020, 1, 1, 8, 0, 0]")
  endforeach()
  string(JSON save SET "${save}" GoldCoin value 4321)
  file(WRITE "${SAVE}" "${save}")

  # A returning player: not a first run, the gold kept, the first stamp kept and the log-in
  # stamps moved to now, the week counted from the first day.
  run_vesmark(--report "${REPORT2}")
  if(NOT RUN_EXIT EQUAL 0)
    fail("the second run exited with ${RUN_EXIT}")
  endif()
  expect_json("${REPORT2}" ON startup loggedIn)
  expect_json("${REPORT2}" OFF startup firstRun)
  expect_json("${REPORT2}" 4321 startup gold)
  expect_json("${REPORT2}" "2020-01-01 08:00:00" startup firstLogInTime)
  json_get(log_in "${REPORT2}" startup logInTime)
  json_get(last_log_in "${REPORT2}" startup lastLogInTime)
  if(log_in MATCHES "^2020-01-01" OR last_log_in MATCHES "^2020-01-01")
    fail("the returning run left a log-in stamp at the first log-in: ${last_log_in} / ${log_in}")
  endif()
  json_get(week "${REPORT2}" startup week)
  if(week LESS_EQUAL 1)
    fail("the returning run is still in week ${week}")
  endif()
  expect_json("${SAVE}" 4321 GoldCoin value)

elseif(CASE STREQUAL "login-refused")
  # Code 2005 of the store login ends the app in the opening scene with one clear line.
  run_vesmark(--login fail=2005 --report "${REPORT1}")
  string(FIND "${RUN_STDERR}" "Code: 2005" at)
  if(at EQUAL -1)
    fail("no line names the refusing code")
  endif()
  expect_json("${REPORT1}" "SC Opening" scene)
  expect_json("${REPORT1}" OFF startup loggedIn)
  json_get(frames "${REPORT1}" frames)
  if(NOT frames LESS 120)
    fail("the app did not end before its frame limit (${frames} frames)")
  endif()
  if(EXISTS "${SAVE}")
    fail("a refused player got a save file")
  endif()

else()
  message(FATAL_ERROR "unknown start-up case \"${CASE}\"")
endif()
