# Builds one database file from SQL with the sqlite3 shell, replacing the previous build.
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${SQLITE3_CLI}" "${OUTPUT}" ".read ${SQL}"
                WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR err)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "building ${OUTPUT} failed: ${err}")
endif()
