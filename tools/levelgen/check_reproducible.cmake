# Runs levelgen into SCRATCH and fails unless the records equal EXPECTED file
# for file and the word table equals EXPECTED_TABLE. Skips (see
# SKIP_REGULAR_EXPRESSION) when the word lists are absent.
if(NOT EXISTS "${DICT}/english-words.10")
  message("levelgen-check: skipped, no SCOWL word lists in ${DICT} (install the scowl package)")
  return()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${LEVELGEN}" --out "${SCRATCH}/levels" --table "${SCRATCH}/words.txt" --dict "${DICT}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelgen failed (${rc})")
endif()

execute_process(COMMAND diff -r "${EXPECTED}" "${SCRATCH}/levels"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  string(SUBSTRING "${out}" 0 2000 head)
  message(FATAL_ERROR "data/levels differs from a fresh levelgen run; rerun "
                      "`levelgen --out data/levels --table data/words.txt`:\n${head}")
endif()
execute_process(COMMAND diff "${EXPECTED_TABLE}" "${SCRATCH}/words.txt"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  string(SUBSTRING "${out}" 0 2000 head)
  message(FATAL_ERROR "data/words.txt differs from a fresh levelgen run; rerun "
                      "`levelgen --out data/levels --table data/words.txt`:\n${head}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message("levelgen-check: ${EXPECTED} and ${EXPECTED_TABLE} match a fresh run")
