# Installs the build into a temporary prefix and plays a level from there
# with a headless script; then checks where a lone copy of the program
# looks for its data. Run by CTest with -DBUILD_DIR=... -DWORK_DIR=...
# -DWITH_WINDOW=ON|OFF.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()
foreach(path bin/wordgame share/wordgame/data/config.json share/wordgame/data/levels/Level_720.json
             share/wordgame/assets/fonts)
  if(NOT EXISTS "${prefix}/${path}")
    message(FATAL_ERROR "the installed tree lacks ${path}")
  endif()
endforeach()

file(WRITE "${WORK_DIR}/play.txt" "solve\nwait 2\nexpect-pref unlocked_level 2\nquit\n")

# Runs the program with the arguments (and an environment, as NAME=VALUE
# words before them via `cmake -E env`) and checks its status and output.
function(run name expect_status expect_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=WORDGAME_RESOURCE_DIR ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_status STREQUAL "fail")
    if(rc EQUAL 0)
      message(FATAL_ERROR "${name}: expected a failure, got status 0:\n${out}")
    endif()
  elseif(NOT rc EQUAL expect_status)
    message(FATAL_ERROR "${name}: expected status ${expect_status}, got ${rc}:\n${out}")
  endif()
  if(NOT expect_output STREQUAL "" AND NOT out MATCHES "${expect_output}")
    message(FATAL_ERROR "${name}: output lacks \"${expect_output}\":\n${out}")
  endif()
  message(STATUS "${name}: ok")
endfunction()

set(play --headless --quiet --level 1 --script "${WORK_DIR}/play.txt")

# The installed game plays from its prefix.
run("installed game" 0 "" "${prefix}/bin/wordgame" ${play} --data-dir "${WORK_DIR}/progress-installed")
run("installed layout" 0 "THE" "${prefix}/bin/wordgame" layout 0)
# A window (offscreen) opens through the installed window module, in a
# build that has one.
if(WITH_WINDOW)
  run("installed window" 0 "Window 320x480 pixels" "${prefix}/bin/wordgame" --video-driver offscreen --size 320x480
      --frames 2 --data-dir "${WORK_DIR}/progress-window")
endif()

# A lone copy of the program has no data beside it and finds none elsewhere
# (not the build tree's, not the source tree's).
file(MAKE_DIRECTORY "${WORK_DIR}/lone")
file(COPY "${prefix}/bin/wordgame" DESTINATION "${WORK_DIR}/lone")
run("lone copy" 1 "cannot find the game data" "${WORK_DIR}/lone/wordgame" ${play} --data-dir "${WORK_DIR}/progress-lone")

# It plays once told where the data is, by option or by variable.
set(shared "${prefix}/share/wordgame/data")
run("lone copy, option" 0 "" "${WORK_DIR}/lone/wordgame" ${play} --resource-dir "${shared}"
    --data-dir "${WORK_DIR}/progress-option")
run("lone copy, variable" 0 "" "WORDGAME_RESOURCE_DIR=${shared}" "${WORK_DIR}/lone/wordgame" ${play}
    --data-dir "${WORK_DIR}/progress-variable")

# A variable naming a folder without levels is an error, even where an
# installed copy would be found next.
run("bad variable" 1 "WORDGAME_RESOURCE_DIR" "WORDGAME_RESOURCE_DIR=${WORK_DIR}/nowhere" "${prefix}/bin/wordgame"
    ${play} --data-dir "${WORK_DIR}/progress-bad")

file(REMOVE_RECURSE "${WORK_DIR}")
