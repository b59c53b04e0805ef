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

# Reads a JSON file named relative to WORK_DIR, or by an absolute path.
function(read_json_text out file)
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${WORK_DIR}" OUTPUT_VARIABLE path)
  file(READ "${path}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets `out` to a value of the JSON file at the given path of members and indices.
function(json_get out file)
  read_json_text(text "${file}")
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
  read_json_text(text "${file}")
  string(JSON length ERROR_VARIABLE error LENGTH "${text}" ${ARGN})
  if(error OR NOT length EQUAL expected)
    string(REPLACE ";" "." where "${ARGN}")
    message(FATAL_ERROR "${file}: ${where} has ${length} entries, expected ${expected} ${error}")
  endif()
endfunction()

# JSON types as CMake names them: NULL, NUMBER, STRING, BOOLEAN, ARRAY, OBJECT; NOTFOUND when absent.
function(expect_json_type file expected)
  read_json_text(text "${file}")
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
  read_json_text(text "${file}")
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

# The opening cases play the shipped content from its first scene, each scenario with its own
# options, over WORK_DIR/data.
set(OPEN_ARGS --headless ${DATA_ARGS})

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

# Copies `report` to `out` with the log-in stamps (the startup section's and the saved state's)
# taken from `other`, so two runs at different clocks compare equal everywhere else.
function(with_stamps_of out report other)
  read_json_text(text "${report}")
  read_json_text(from "${other}")
  foreach(section startup state)
    foreach(field firstLogInTime lastLogInTime logInTime)
      string(JSON value GET "${from}" ${section} ${field})
      string(JSON text SET "${text}" ${section} ${field} "\"${value}\"")
    endforeach()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The start-up cases: a data folder holding only the player's earlier consent to the terms.
set(STARTUP_ARGS --headless --scene "SC Opening" --frames 120 ${DATA_ARGS})
set(REPORT1 "${WORK_DIR}/first.json")
set(REPORT2 "${WORK_DIR}/second.json")
set(SAVE "${WORK_DIR}/data/save.json")
macro(startup_folder)
  file(WRITE "${WORK_DIR}/data/prefs.json" "{\"IsUserAgreed\": 1}\n")
endmacro()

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
  expect_json(r.json 0 logDropped warnings)
  expect_json_type(r.json ARRAY logCounts)
  find_scene(sample tree.json Sample)
  expect_json(tree.json Track ${sample} objects 1 name)
  expect_json_length(tree.json 4 ${sample} objects 1 children)
  expect_json(tree.json "Waypoint 3" ${sample} objects 1 children 3 name)
  expect_json(tree.json ON ${sample} objects 1 activeInHierarchy)
  if(NOT IS_DIRECTORY "${WORK_DIR}/data")
    message(FATAL_ERROR "the data folder was not created")
  endif()

elseif(CASE STREQUAL "default-length")
  # Headless without --frames or --scenario: 600 frames, then the summary of what was played. A
  # first launch stops at the consent dialog, read from what the screen shows. (Without
  # --headless the game opens its window and plays until it is closed.)
  run_vesmark(--headless --report r.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json 600 frames)
  expect_contains(stdout "${RUN_STDOUT}" "vesmark: played 600 frames headless, 10.0 s of game time; ended at its frame limit")
  expect_contains(stdout "${RUN_STDOUT}" "scene:      SC Opening")
  expect_contains(stdout "${RUN_STDOUT}" "stopped at: the dialog \"Canvas/Privacy Dialog\", waiting for a choice: \"同意\", \"拒绝\"")
  expect_contains(stdout "${RUN_STDOUT}" "--screenshot FILE --frames 600")

elseif(CASE STREQUAL "same-seed-same-report")
  # The scenario names its scene and its seed.
  foreach(run a b)
    run_vesmark(--headless --scenario "${SCENARIOS}/SampleReached.json" --report ${run}.json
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
  expect_json(a.json Sample scene)
  # A seed typed on the command line wins over the file's.
  run_vesmark(--headless --seed 5 --scenario "${SCENARIOS}/SampleReached.json" --report c.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(c.json 5 seed)

elseif(CASE STREQUAL "same-clock-same-report")
  # The log-in stamps come from the clock: one seed and one clock give byte-identical reports, and
  # another clock changes the stamps and nothing else. Each run is a new player in its own folder.
  foreach(run a b c)
    set(clock 2026-01-05T09:00)
    if(run STREQUAL "c")
      set(clock 2027-03-01T18:30)
    endif()
    file(WRITE "${WORK_DIR}/${run}/prefs.json" "{\"IsUserAgreed\": 1}\n")
    run_vesmark(--headless --scene "SC Opening" --frames 120 --clock ${clock} --data-dir "${WORK_DIR}/${run}"
                --report ${run}.json)
    expect_exit(0)
    expect_json(${run}.json ON startup loggedIn)
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files a.json b.json
                  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE differ)
  if(differ)
    file(READ "${WORK_DIR}/a.json" a)
    file(READ "${WORK_DIR}/b.json" b)
    message(FATAL_ERROR "two runs with one seed and one clock wrote different reports:\n${a}\n---\n${b}")
  endif()
  json_get(stamp a.json startup logInTime)
  if(NOT stamp MATCHES "^2026-01-05 09:00:0[0-9]$")
    message(FATAL_ERROR "the log-in at --clock 2026-01-05T09:00 was stamped ${stamp}")
  endif()
  json_get(stamp c.json startup logInTime)
  if(NOT stamp MATCHES "^2027-03-01 18:30:0[0-9]$")
    message(FATAL_ERROR "the log-in at --clock 2027-03-01T18:30 was stamped ${stamp}")
  endif()
  with_stamps_of(c_as_a c.json a.json)
  read_json_text(a a.json)
  string(JSON same EQUAL "${a}" "${c_as_a}")
  if(NOT same)
    message(FATAL_ERROR "the run at another clock differs beyond its log-in stamps:\n${a}\n---\n${c_as_a}")
  endif()

elseif(CASE STREQUAL "shipped-scenarios-pass-alone")
  # Each shipped scenario runs as the README shows, with nothing but the file: it names its own
  # options and plays in a scratch data folder that is gone afterwards, never the player's.
  file(GLOB shipped "${SCENARIOS}/*.json")
  if(NOT shipped)
    message(FATAL_ERROR "no scenarios in ${SCENARIOS}")
  endif()
  file(MAKE_DIRECTORY "${WORK_DIR}/tmp" "${WORK_DIR}/home")
  foreach(scenario IN LISTS shipped)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${WORK_DIR}/tmp" "HOME=${WORK_DIR}/home" --unset=XDG_DATA_HOME
              "${VESMARK}" --headless --scenario "${scenario}"
      WORKING_DIRECTORY "${WORK_DIR}"
      RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT exit_code STREQUAL "0")
      message(FATAL_ERROR "${scenario} failed alone (exit ${exit_code}):\n${out}${err}")
    endif()
    expect_contains("stdout of ${scenario}" "${out}" "the scenario passed")
  endforeach()
  file(GLOB left "${WORK_DIR}/tmp/*" "${WORK_DIR}/home/*" "${WORK_DIR}/home/.*")
  if(left)
    message(FATAL_ERROR "the scenarios left files behind: ${left}")
  endif()

elseif(CASE STREQUAL "passing-scenario")
  run_vesmark(--headless --scenario "${SCENARIOS}/SampleReached.json" --report r.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json 4 scenario steps)
  expect_json(r.json 4 scenario completed)
  expect_json_type(r.json NULL scenario failed)
  expect_json(r.json 40 frames)  # 10 frames, then 0.5 s

elseif(CASE STREQUAL "ui-scenario")
  # Taps, a key and a drag on a drop-down drawn by a UI camera in a small content scene, checked
  # through its texts.
  run_vesmark(--headless --scenario "${SCENARIOS}/UiWidgets.json" --report r.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json 12 scenario steps)
  expect_json(r.json 12 scenario completed)
  expect_json_type(r.json NULL scenario failed)

elseif(CASE STREQUAL "ui-scenario-failing")
  run_vesmark(--headless --scenario "${SCENARIOS}/failing/UiWidgetsWrongChoice.json" --report r.json ${DATA_ARGS})
  expect_exit(1)
  expect_contains(stderr "${RUN_STDERR}"
    "scenario: step 3 (expect {\"equals\":\"Easy\",\"text\":\"Canvas/Difficulty/Caption\"}): \"Canvas/Difficulty/Caption\" reads \"Normal\", expected \"Easy\"")
  expect_json(r.json 2 scenario completed)

elseif(CASE STREQUAL "failing-scenario")
  run_vesmark(--headless --scenario "${SCENARIOS}/failing/WrongScene.json" --report r.json ${DATA_ARGS})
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
  run_vesmark(--headless --frames 3 --scenario "${SCENARIOS}/failing/WrongScene.json" ${DATA_ARGS})
  expect_exit(1)
  expect_contains(stderr "${RUN_STDERR}" "scenario: step 1 (waitFrames 5): the run reached its frame limit (3 frames) first")

elseif(CASE STREQUAL "malformed-scenario")
  run_vesmark(--headless --scenario "${SCENARIOS}/failing/Malformed.json" --report r.json ${DATA_ARGS})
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
  run_vesmark(${OPEN_ARGS} --scenario "${SCENARIOS}/OpeningFirstLaunch.json" --report r.json)
  expect_exit(0)
  expect_json(r.json "SC Start" scene)
  expect_json_length(r.json 0 errors)
  expect_user_agreed(1)
  expect_output_count("ShowPrivacy" 1)
  # The next launch over the same folder goes from the title straight to the login: no scenario
  # here, since OpeningConsentKept.json places the consent itself (to pass alone).
  run_vesmark(${OPEN_ARGS} --frames 120 --report r2.json)
  expect_exit(0)
  expect_json(r2.json "SC Start" scene)
  expect_output_count("ShowPrivacy" 0)
  expect_output_count("LoadSDK" 1)
  expect_user_agreed(1)

elseif(CASE STREQUAL "opening-preference-2-asks-again")
  file(WRITE "${WORK_DIR}/data/prefs.json" "{\"IsUserAgreed\": 2}")
  run_vesmark(${OPEN_ARGS} --scenario "${SCENARIOS}/OpeningFirstLaunch.json" --report r.json)
  expect_exit(0)
  expect_json(r.json "SC Start" scene)
  expect_output_count("ShowPrivacy" 1)
  expect_user_agreed(1)

elseif(CASE STREQUAL "opening-refuse-ends-without-writing")
  # The game ends on the tap itself, which the scenario expects: it passes as itself.
  run_vesmark(${OPEN_ARGS} --scenario "${SCENARIOS}/OpeningRefuse.json" --report r.json)
  expect_exit(0)
  expect_json(r.json 2 scenario completed)
  expect_json_type(r.json NULL scenario failed)
  expect_output_count("the privacy terms were refused" 1)
  expect_json(r.json "SC Opening" scene)
  expect_output_count("LoadSDK" 0)
  expect_user_agreed(NOTFOUND)

elseif(CASE STREQUAL "opening-failed-login-retries")
  # The local login refuses every time in this run: each press of the login button tries again.
  run_vesmark(${OPEN_ARGS} --scenario "${SCENARIOS}/OpeningLoginRetry.json" --report r.json)
  expect_exit(0)
  expect_json(r.json "SC Opening" scene)
  expect_output_count("LoadSDK" 2)
  expect_output_count("Code: 1001" 2)
  expect_user_agreed(1)

elseif(CASE STREQUAL "opening-login-from-settings")
  # With no --login, the local login answers as the content's settings file says.
  # A copy of the shipped content whose settings refuse the login, and the retry scenario without
  # its own login option.
  file(COPY "${CONTENT}/" DESTINATION "${WORK_DIR}/content")
  set(settings_file "${WORK_DIR}/content/settings/platform.json")
  read_json_text(settings "${settings_file}")
  string(JSON settings SET "${settings}" localServices login "\"fail=1001\"")
  file(WRITE "${settings_file}" "${settings}")
  read_json_text(retry "${SCENARIOS}/OpeningLoginRetry.json")
  string(JSON retry REMOVE "${retry}" options login)
  file(WRITE "${WORK_DIR}/retry.json" "${retry}")
  run_vesmark(${OPEN_ARGS} --content-dir "${WORK_DIR}/content" --scenario "${WORK_DIR}/retry.json" --report r.json)
  expect_exit(0)
  expect_output_count("Code: 1001" 2)
  expect_output_count("settings/platform.json" 0)

elseif(CASE STREQUAL "startup-new-then-returning")
  # Both runs start in the opening scene with the player's earlier consent, so it logs in at
  # once through the local store service and loads "SC Start".
  startup_folder()
  json_get(init_money "${CONTENT}/config/GlobalData.json" initMoney)

  # A new player: the initial gold, week 1 day 1, all three stamps the same moment, and a save
  # file with its three keys.
  run_vesmark(${STARTUP_ARGS} --report "${REPORT1}")
  if(NOT RUN_EXIT EQUAL 0)
    message(FATAL_ERROR "the first run exited with ${RUN_EXIT}" "\nstderr:\n${RUN_STDERR}")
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
    message(FATAL_ERROR "the first run wrote no save file" "\nstderr:\n${RUN_STDERR}")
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
  run_vesmark(${STARTUP_ARGS} --report "${REPORT2}")
  if(NOT RUN_EXIT EQUAL 0)
    message(FATAL_ERROR "the second run exited with ${RUN_EXIT}" "\nstderr:\n${RUN_STDERR}")
  endif()
  expect_json("${REPORT2}" ON startup loggedIn)
  expect_json("${REPORT2}" OFF startup firstRun)
  expect_json("${REPORT2}" 4321 startup gold)
  expect_json("${REPORT2}" "2020-01-01 08:00:00" startup firstLogInTime)
  json_get(log_in "${REPORT2}" startup logInTime)
  json_get(last_log_in "${REPORT2}" startup lastLogInTime)
  if(log_in MATCHES "^2020-01-01" OR last_log_in MATCHES "^2020-01-01")
    message(FATAL_ERROR "the returning run left a log-in stamp at the first log-in: ${last_log_in} / ${log_in}" "\nstderr:\n${RUN_STDERR}")
  endif()
  json_get(week "${REPORT2}" startup week)
  if(week LESS_EQUAL 1)
    message(FATAL_ERROR "the returning run is still in week ${week}" "\nstderr:\n${RUN_STDERR}")
  endif()
  expect_json("${SAVE}" 4321 GoldCoin value)

elseif(CASE STREQUAL "startup-returning-player-scenario")
  # The scenario places a returning player's save and the consent, and sets the clock.
  run_vesmark(--headless --scenario "${SCENARIOS}/StartReturningPlayer.json" --report r.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json OFF startup firstRun)
  expect_json(r.json 4321 startup gold)
  expect_json(r.json "2020-01-01 08:00:00" startup firstLogInTime)
  json_get(stamp r.json startup logInTime)
  if(NOT stamp MATCHES "^2026-01-05 09:00:0[0-9]$")
    message(FATAL_ERROR "the returning player logged in at ${stamp}, not at the scenario's clock")
  endif()
  expect_json("${SAVE}" 4321 GoldCoin value)

elseif(CASE STREQUAL "scenario-login-refused-quits")
  # Code 2005 ends the game a moment after the log-in starts, as the scenario expects; no save.
  run_vesmark(--headless --scenario "${SCENARIOS}/OpeningLoginRefused.json" --report r.json ${DATA_ARGS})
  expect_exit(0)
  expect_json(r.json "SC Opening" scene)
  expect_output_count("Code: 2005" 1)
  if(EXISTS "${SAVE}")
    message(FATAL_ERROR "a refused player got a save file")
  endif()

elseif(CASE STREQUAL "startup-login-refused")
  startup_folder()
  # Code 2005 of the store login ends the app in the opening scene with one clear line.
  run_vesmark(${STARTUP_ARGS} --login fail=2005 --report "${REPORT1}")
  string(FIND "${RUN_STDERR}" "Code: 2005" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no line names the refusing code" "\nstderr:\n${RUN_STDERR}")
  endif()
  expect_json("${REPORT1}" "SC Opening" scene)
  expect_json("${REPORT1}" OFF startup loggedIn)
  json_get(frames "${REPORT1}" frames)
  if(NOT frames LESS 120)
    message(FATAL_ERROR "the app did not end before its frame limit (${frames} frames)" "\nstderr:\n${RUN_STDERR}")
  endif()
  if(EXISTS "${SAVE}")
    message(FATAL_ERROR "a refused player got a save file" "\nstderr:\n${RUN_STDERR}")
  endif()

else()
  message(FATAL_ERROR "unknown end-to-end case \"${CASE}\"")
endif()
