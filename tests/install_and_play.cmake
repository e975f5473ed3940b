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

# Installed like a desktop program: a menu entry that starts the installed
# program, and the icon at every size, each a PNG of that size.
set(entry "${prefix}/share/applications/wordgame.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "the installed tree lacks share/applications/wordgame.desktop")
endif()
file(READ "${entry}" entry_text)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=${prefix}/bin/wordgame" "Icon=wordgame" "Categories=Game;")
  string(FIND "${entry_text}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\":\n${entry_text}")
  endif()
endforeach()
foreach(size 16 24 32 48 64 128 256 512)
  set(icon "${prefix}/share/icons/hicolor/${size}x${size}/apps/wordgame.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "the installed tree lacks the ${size} px icon")
  endif()
  # The PNG header: signature, IHDR, then width and height (4 bytes each).
  file(READ "${icon}" header LIMIT 24 HEX)
  math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL size OR NOT height EQUAL size OR NOT header MATCHES "^89504e47")
    message(FATAL_ERROR "the ${size} px icon is not a ${size} x ${size} PNG (${width} x ${height})")
  endif()
endforeach()
message(STATUS "desktop entry and icons: ok")

run("installed --version" 0 "wordgame [0-9]+\\.[0-9]+" "${prefix}/bin/wordgame" --version)
run("installed --help" 0 "usage:" "${prefix}/bin/wordgame" --level 3 --help)

# Typed on the keyboard, from another folder: the installed game plays level
# 2 (WAS, SAW) to the end by script.
file(MAKE_DIRECTORY "${WORK_DIR}/elsewhere")
file(WRITE "${WORK_DIR}/typed.txt" "type was\nkey return\nwait 0.2\ntype saw\nkey return\nwait 2\nexpect-pref unlocked_level 2\nquit\n")
execute_process(COMMAND "${prefix}/bin/wordgame" --headless --quiet --level 1 --script "${WORK_DIR}/typed.txt"
                        --data-dir "${WORK_DIR}/progress-typed"
                WORKING_DIRECTORY "${WORK_DIR}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed game, typed: status ${rc}:\n${out}")
endif()
message(STATUS "installed game, typed: ok")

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
