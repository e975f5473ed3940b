# Plays LEVELS levels one after another in one headless run of the program:
# each level is solved by the script, then the level-complete screen's NEXT
# button loads the next one. Checks the unlocked level at the end and that
# the program reported no error. Run by CTest with -DPROGRAM=... -DWORK_DIR=...
# -DDATA_DIR=... (the shipped data) -DLEVELS=... (-DFIRST=... the 0-based
# level to start at, 1 by default).
#
# The run plays the shipped levels with the shipped configuration, except
# that no house ad fills: the ads' turns depend on pacing that has nothing
# to do with the levels, and a card over the board would stop the script.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED FIRST)
  set(FIRST 1)
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data")
file(CREATE_LINK "${DATA_DIR}/levels" "${WORK_DIR}/data/levels" SYMBOLIC)
file(READ "${DATA_DIR}/config.json" config)
string(REGEX REPLACE "\"fillRate\": *[0-9]+" "\"fillRate\": 0" config "${config}")
if(NOT config MATCHES "\"fillRate\": 0")
  message(FATAL_ERROR "the configuration has no ad fill rate to turn off")
endif()
file(WRITE "${WORK_DIR}/data/config.json" "${config}")

# Every level whose 1-based number is a multiple of 5 opens its card with
# the coins reward dialog over it (each is the newest level reached), and it
# is claimed before NEXT can be pressed.
set(script "")
math(EXPR last "${LEVELS} - 1")
foreach(i RANGE 0 ${last})
  math(EXPR count "(${FIRST} + ${i} + 1) % 5")
  string(APPEND script "solve\nwait 3\n")
  if(count EQUAL 0)
    string(APPEND script "press ClaimButton\nwait 1\n")
  endif()
  string(APPEND script "press NextButton\nwait 2\n")
endforeach()
math(EXPR unlocked "${FIRST} + ${LEVELS}")
string(APPEND script "expect-pref unlocked_level ${unlocked}\nquit\n")
file(WRITE "${WORK_DIR}/chain.txt" "${script}")

execute_process(COMMAND "${PROGRAM}" --headless --quiet --level ${FIRST} --script "${WORK_DIR}/chain.txt"
                        --data-dir "${WORK_DIR}/progress" --resource-dir "${WORK_DIR}/data"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the chained run of ${LEVELS} levels from level ${FIRST} failed (${rc}):\n${out}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "the chained run of ${LEVELS} levels reported:\n${out}")
endif()
message(STATUS "${LEVELS} levels played from level ${FIRST}; unlocked level ${unlocked}")
