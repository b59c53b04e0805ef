# End-to-end checks of the real vesmark binary, run by CTest as
#   cmake -DVESMARK=<binary> -DCASE=<name> -DWORK_DIR=<folder> -DSCENARIOS=<folder> -P EndToEnd.cmake
# Each case starts from an empty WORK_DIR, which also holds the data folder, so no run touches
# the user's own data.
cmake_minimum_required(VERSION 3.25)

foreach(var VESMARK CASE WORK_DIR SCENARIOS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EndToEnd.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(DATA_ARGS --data-dir "${WORK_DIR}/data")

# Runs vesmark with the given arguments; sets RUN_EXIT, RUN_STDOUT, RUN_STDERR in the caller.
function(run_vesmark)
  execute_process(
    COMMAND "${VESMARK}" ${ARGN}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(RUN_EXIT "${exit_code}" PARENT_SCOPE)
  set(RUN_STDOUT "${out}" PARENT_SCOPE)
  set(RUN_STDERR "${err}" PARENT_SCOPE)
endfunction()

function(expect_exit expected)
  if(NOT RUN_EXIT STREQUAL "${expected}")
    message(FATAL_ERROR "expected exit code ${expected}, got ${RUN_EXIT}\nstdout:\n${RUN_STDOUT}\nstderr:\n${RUN_STDERR}")
  endif()
endfunction()

function(expect_contains what text fragment)
  string(FIND "${text}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} does not contain \"${fragment}\":\n${text}")
  endif()
endfunction()

function(expect_one_line what text)
  string(STRIP "${text}" stripped)
  string(FIND "${stripped}" "\n" newline)
  if(stripped STREQUAL "" OR NOT newline EQUAL -1)
    message(FATAL_ERROR "${what} should be exactly one line:\n${text}")
  endif()
endfunction()

# Sets `out` to a value of the JSON file at the given path of members and indices.
function(json_get out file)
  file(READ "${WORK_DIR}/${file}" text)
  string(JSON value ERROR_VARIABLE error GET "${text}" ${ARGN})
  if(error)
    message(FATAL_ERROR "${file}: ${error}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect_json file expected)
  json_get(value "${file}" ${ARGN})
  if(NOT value STREQUAL "${expected}")
    string(REPLACE ";" "." where "${ARGN}")
    message(FATAL_ERROR "${file}: ${where} is \"${value}\", expected \"${expected}\"")
  endif()
endfunction()

function(expect_json_length file expected)
  file(READ "${WORK_DIR}/${file}" text)
  string(JSON length ERROR_VARIABLE error LENGTH "${text}" ${ARGN})
  if(error OR NOT length EQUAL expected)
    string(REPLACE ";" "." where "${ARGN}")
    message(FATAL_ERROR "${file}: ${where} has ${length} entries, expected ${expected} ${error}")
  endif()
endfunction()

# JSON types as CMake names them: NULL, NUMBER, STRING, BOOLEAN, ARRAY, OBJECT; NOTFOUND when absent.
function(expect_json_type file expected)
  file(READ "${WORK_DIR}/${file}" text)
  string(JSON type ERROR_VARIABLE error TYPE "${text}" ${ARGN})
  if(error)
    set(type NOTFOUND)
  endif()
  if(NOT type STREQUAL "${expected}")
    string(REPLACE ";" "." where "${ARGN}")
    message(FATAL_ERROR "${file}: ${where} is of type ${type}, expected ${expected}")
  endif()
endfunction()

# The index of the dump-tree entry for `scene`, in `out`.
function(find_scene out file scene)
  file(READ "${WORK_DIR}/${file}" text)
  string(JSON count LENGTH "${text}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${text}" ${i} scene)
    if(name STREQUAL "${scene}")
      set(${out} ${i} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${file}: no scene \"${scene}\"")
endfunction()

# The shipped content with a stand-in start scene where the content has none yet
# (tests/data/open), in WORK_DIR/content; sets OPEN_ARGS in the caller.
macro(prepare_open_content)
  foreach(var CONTENT OPEN_DATA)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "the opening cases need -D${var}=...")
    endif()
  endforeach()
  file(COPY "${CONTENT}/" DESTINATION "${WORK_DIR}/content")
  if(NOT EXISTS "${WORK_DIR}/content/scenes/SC Start.json")
    file(COPY "${OPEN_DATA}/scenes/SC Start.json" DESTINATION "${WORK_DIR}/content/scenes")
  endif()
  set(OPEN_ARGS --headless --content-dir "${WORK_DIR}/content" ${DATA_ARGS})
endmacro()

# How many times `fragment` (no regular-expression characters) occurs in the run's output.
function(expect_output_count fragment expected)
  string(REGEX MATCHALL "${fragment}" found "${RUN_STDOUT}${RUN_STDERR}")
  list(LENGTH found count)
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "\"${fragment}\" is in the output ${count} times, expected ${expected}:\n${RUN_STDOUT}${RUN_STDERR}")
  endif()
endfunction()

function(expect_user_agreed expected)
  if(NOT EXISTS "${WORK_DIR}/data/prefs.json")
    set(value NOTFOUND)
  else()
    file(READ "${WORK_DIR}/data/prefs.json" text)
    string(JSON value ERROR_VARIABLE error GET "${text}" IsUserAgreed)
    if(error)
      set(value NOTFOUND)
    endif()
  endif()
  if(NOT value STREQUAL "${expected}")
    message(FATAL_ERROR "data/prefs.json: IsUserAgreed is ${value}, expected ${expected}")
  endif()
endfunction()

if(CASE STREQUAL "report")
  run_vesmark(--headless --scene Sample --frames 120 --report r.json --dump-tree tree.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json 120 frames)
  expect_json(r.json Sample scene)
  expect_json(r.json 1 seed)
  expect_json(r.json 0 exitCode)
  expect_json_length(r.json 0 errors)
  expect_json_type(r.json NOTFOUND scenario)  # absent without --scenario
  expect_json_type(r.json ARRAY warnings)
  find_scene(sample tree.json Sample)
  expect_json(tree.json Track ${sample} objects 1 name)
  expect_json_length(tree.json 4 ${sample} objects 1 children)
  expect_json(tree.json "Waypoint 3" ${sample} objects 1 children 3 name)
  expect_json(tree.json ON ${sample} objects 1 activeInHierarchy)
  if(NOT IS_DIRECTORY "${WORK_DIR}/data")
    message(FATAL_ERROR "the data folder was not created")
  endif()

elseif(CASE STREQUAL "default-length")
  # Headless without --frames or --scenario: 600 frames. (Without --headless the game opens its
  # window and plays until it is closed.)
  run_vesmark(--headless --report r.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json 600 frames)

elseif(CASE STREQUAL "same-seed-same-report")
  foreach(run a b)
    run_vesmark(--headless --scene Sample --seed 77 --scenario "${SCENARIOS}/SampleReached.json" --report ${run}.json
                --dump-tree ${run}-tree.json ${DATA_ARGS})
    expect_exit(0)
  endforeach()
  foreach(file "" "-tree")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files a${file}.json b${file}.json
                    WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE differ)
    if(differ)
      file(READ "${WORK_DIR}/a${file}.json" a)
      file(READ "${WORK_DIR}/b${file}.json" b)
      message(FATAL_ERROR "two runs with one seed wrote different a${file}.json and b${file}.json:\n${a}\n---\n${b}")
    endif()
  endforeach()
  expect_json(a.json 77 seed)

elseif(CASE STREQUAL "passing-scenario")
  run_vesmark(--headless --scene Sample --scenario "${SCENARIOS}/SampleReached.json" --report r.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json 4 scenario steps)
  expect_json(r.json 4 scenario completed)
  expect_json_type(r.json NULL scenario failed)
  expect_json(r.json 40 frames)  # 10 frames, then 0.5 s

elseif(CASE STREQUAL "ui-scenario")
  # Taps, a key and a drag on a drop-down drawn by a UI camera in a small content scene, checked
  # through its texts.
  run_vesmark(--headless --content-dir "${UI_CONTENT}" --scene Widgets
              --scenario "${SCENARIOS}/UiWidgets.json" --report r.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json 12 scenario steps)
  expect_json(r.json 12 scenario completed)
  expect_json_type(r.json NULL scenario failed)

elseif(CASE STREQUAL "ui-scenario-failing")
  run_vesmark(--headless --content-dir "${UI_CONTENT}" --scene Widgets
              --scenario "${SCENARIOS}/UiWidgetsWrongChoice.json" --report r.json ${DATA_ARGS})
  expect_exit(1)
  expect_contains(stderr "${RUN_STDERR}"
    "scenario: step 3 (expect {\"equals\":\"Easy\",\"text\":\"Canvas/Difficulty/Caption\"}): \"Canvas/Difficulty/Caption\" reads \"Normal\", expected \"Easy\"")
  expect_json(r.json 2 scenario completed)

elseif(CASE STREQUAL "failing-scenario")
  run_vesmark(--headless --scene Sample --scenario "${SCENARIOS}/WrongScene.json" --report r.json ${DATA_ARGS})
  expect_exit(1)
  expect_one_line(stderr "${RUN_STDERR}")
  expect_contains(stderr "${RUN_STDERR}"
    "scenario: step 2 (expect {\"scene\":\"SC Start\"}): active scene is \"Sample\", expected \"SC Start\"")
  expect_json(r.json 1 exitCode)
  expect_json(r.json 1 scenario completed)
  expect_json(r.json 3 scenario steps)
  expect_json_type(r.json STRING scenario failed)
  expect_json(r.json 5 frames)

elseif(CASE STREQUAL "frame-limit-before-scenario-end")
  run_vesmark(--headless --frames 3 --scenario "${SCENARIOS}/WrongScene.json" ${DATA_ARGS})
  expect_exit(1)
  expect_contains(stderr "${RUN_STDERR}" "scenario: step 1 (waitFrames 5): the run reached its frame limit (3 frames) first")

elseif(CASE STREQUAL "malformed-scenario")
  run_vesmark(--headless --scenario "${SCENARIOS}/Malformed.json" --report r.json ${DATA_ARGS})
  expect_exit(1)
  expect_one_line(stderr "${RUN_STDERR}")
  expect_contains(stderr "${RUN_STDERR}" "Malformed.json: step 2: waitFrames must be a whole number >= 0, got \"five\"")
  expect_json(r.json 0 frames)

elseif(CASE STREQUAL "missing-scene")
  run_vesmark(--headless --scene "No Such Scene" --frames 5 --report r.json ${DATA_ARGS})
  expect_exit(1)
  expect_contains(stderr "${RUN_STDERR}" "No Such Scene")
  expect_json(r.json 1 exitCode)
  expect_json(r.json 0 frames)
  expect_json_length(r.json 1 errors)

elseif(CASE STREQUAL "bad-arguments")
  foreach(bad "--bogus" "--frames;0" "--seed;-4" "--frames;ten" "--report")
    run_vesmark(${bad} ${DATA_ARGS})
    expect_exit(2)
    expect_one_line("stderr of ${bad}" "${RUN_STDERR}")
    if(NOT RUN_STDOUT STREQUAL "")
      message(FATAL_ERROR "a bad argument printed to stdout:\n${RUN_STDOUT}")
    endif()
  endforeach()

elseif(CASE STREQUAL "help-and-version")
  run_vesmark(--help)
  expect_exit(0)
  expect_contains(stdout "${RUN_STDOUT}" "Usage: vesmark")
  expect_contains(stdout "${RUN_STDOUT}" "600 frames")
  run_vesmark(--version)
  expect_exit(0)
  if(NOT RUN_STDOUT STREQUAL "vesmark ${EXPECTED_VERSION}\n")
    message(FATAL_ERROR "--version printed \"${RUN_STDOUT}\", expected \"vesmark ${EXPECTED_VERSION}\"")
  endif()

elseif(CASE STREQUAL "opening-first-launch-then-consent-kept")
  # A fresh data folder: the dialog, agree, log in, the start scene; consent is on the disk.
  prepare_open_content()
  run_vesmark(${OPEN_ARGS} --scenario "${SCENARIOS}/OpeningFirstLaunch.json" --report r.json)
  expect_exit(0)
  expect_json(r.json "SC Start" scene)
  expect_json_length(r.json 0 errors)
  expect_user_agreed(1)
  expect_output_count("ShowPrivacy" 1)
  # The next launch over the same folder goes from the title straight to the login.
  run_vesmark(${OPEN_ARGS} --scenario "${SCENARIOS}/OpeningConsentKept.json" --report r2.json)
  expect_exit(0)
  expect_json(r2.json "SC Start" scene)
  expect_output_count("ShowPrivacy" 0)
  expect_output_count("LoadSDK" 1)
  expect_user_agreed(1)

elseif(CASE STREQUAL "opening-preference-2-asks-again")
  prepare_open_content()
  file(WRITE "${WORK_DIR}/data/prefs.json" "{\"IsUserAgreed\": 2}")
  run_vesmark(${OPEN_ARGS} --scenario "${SCENARIOS}/OpeningFirstLaunch.json" --report r.json)
  expect_exit(0)
  expect_json(r.json "SC Start" scene)
  expect_output_count("ShowPrivacy" 1)
  expect_user_agreed(1)

elseif(CASE STREQUAL "opening-refuse-ends-without-writing")
  # The game ends on the tap itself, so the runner reports the tap as cut short: that is the pass.
  prepare_open_content()
  run_vesmark(${OPEN_ARGS} --scenario "${SCENARIOS}/OpeningRefuse.json" --report r.json)
  expect_exit(1)
  expect_contains(stderr "${RUN_STDERR}"
    "scenario: step 2 (tap \"Canvas/Privacy Dialog/Panel/Refuse\"): the game quit before the step finished")
  expect_output_count("the privacy terms were refused" 1)
  expect_json(r.json "SC Opening" scene)
  expect_output_count("LoadSDK" 0)
  expect_user_agreed(NOTFOUND)

elseif(CASE STREQUAL "opening-failed-login-retries")
  # The local login refuses every time in this run: each press of the login button tries again.
  prepare_open_content()
  run_vesmark(${OPEN_ARGS} --login fail=1001 --scenario "${SCENARIOS}/OpeningLoginRetry.json" --report r.json)
  expect_exit(0)
  expect_json(r.json "SC Opening" scene)
  expect_output_count("LoadSDK" 2)
  expect_output_count("Code: 1001" 2)
  expect_user_agreed(1)

else()
  message(FATAL_ERROR "unknown end-to-end case \"${CASE}\"")
endif()
