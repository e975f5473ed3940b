# Plays LEVELS levels one after another in one headless run of the program:
# each level is solved by the script, then the level-complete screen's NEXT
# button loads the next one. Checks the unlocked level at the end and that
# the program reported no error. Run by CTest with -DPROGRAM=... -DWORK_DIR=...
# -DLEVELS=... (-DFIRST=... the 0-based level to start at, 1 by default).
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED FIRST)
  set(FIRST 1)
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(script "")
foreach(i RANGE 1 ${LEVELS})
  string(APPEND script "solve\nwait 3\npress NextButton\nwait 2\n")
endforeach()
math(EXPR unlocked "${FIRST} + ${LEVELS}")
string(APPEND script "expect-pref unlocked_level ${unlocked}\nquit\n")
file(WRITE "${WORK_DIR}/chain.txt" "${script}")

execute_process(COMMAND "${PROGRAM}" --headless --quiet --level ${FIRST} --script "${WORK_DIR}/chain.txt"
                        --data-dir "${WORK_DIR}/progress"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the chained run of ${LEVELS} levels from level ${FIRST} failed (${rc}):\n${out}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "the chained run of ${LEVELS} levels reported:\n${out}")
endif()
message(STATUS "${LEVELS} levels played from level ${FIRST}; unlocked level ${unlocked}")
