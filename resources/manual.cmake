# The user manual shipped in the program folder. Word and LibreOffice Writer open the HTML
# source saved under the ".doc" name the Help menu asks the desktop to open.
set(SEVRINTA_MANUAL_NAME "Sevrinta用户手册.doc")
add_custom_command(OUTPUT ${SEVRINTA_SHIPPED_DIR}/${SEVRINTA_MANUAL_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/manual/manual.html
          ${SEVRINTA_SHIPPED_DIR}/${SEVRINTA_MANUAL_NAME}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/manual/manual.html
  VERBATIM)
sevrinta_ship(${SEVRINTA_MANUAL_NAME})
# Tests copy the manual from the shipped folder.
add_custom_target(user_manual DEPENDS ${SEVRINTA_SHIPPED_DIR}/${SEVRINTA_MANUAL_NAME})
