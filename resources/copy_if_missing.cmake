# Copies SOURCE to TARGET only when TARGET does not exist: files in the program folder
# hold the user's data and a rebuild must never replace them.
if(NOT EXISTS "${TARGET}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
