# Runs meaninggen into SCRATCH and fails unless the result equals EXPECTED.
# Skips (see SKIP_REGULAR_EXPRESSION) when WordNet's files are absent.
if(NOT EXISTS "${WORDNET}/data.noun")
  message("meanings-check: skipped, no WordNet database in ${WORDNET} (install the wordnet-base package)")
  return()
endif()
execute_process(COMMAND "${MEANINGGEN}" --words "${WORDS}" --out "${SCRATCH}" --wordnet "${WORDNET}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "meaninggen failed (${rc})")
endif()
execute_process(COMMAND diff "${EXPECTED}" "${SCRATCH}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  string(SUBSTRING "${out}" 0 2000 head)
  message(FATAL_ERROR "data/meanings.txt differs from a fresh meaninggen run; rerun "
                      "`meaninggen --words data/words.txt --out data/meanings.txt`:\n${head}")
endif()
file(REMOVE "${SCRATCH}")
message("meanings-check: ${EXPECTED} matches a fresh run")
