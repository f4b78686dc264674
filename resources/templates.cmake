# The report templates generated at build time.
add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/templategen ${CMAKE_CURRENT_BINARY_DIR}/templategen)

set(SEVRINTA_TEMPLATES Print1.xlsx PrintHZ.xlsx Print2.xlsx)
list(TRANSFORM SEVRINTA_TEMPLATES PREPEND ${SEVRINTA_SHIPPED_DIR}/ OUTPUT_VARIABLE _template_files)
add_custom_command(OUTPUT ${_template_files}
  COMMAND sevrinta_templategen ${CMAKE_CURRENT_SOURCE_DIR}/data.sql ${SEVRINTA_SHIPPED_DIR}
  DEPENDS sevrinta_templategen ${CMAKE_CURRENT_SOURCE_DIR}/data.sql
  VERBATIM)
add_custom_target(report_templates DEPENDS ${_template_files})

foreach(_template IN LISTS SEVRINTA_TEMPLATES)
  sevrinta_ship(${_template})
  add_dependencies(ship_${_template} report_templates)
  add_dependencies(shipped_files ship_${_template})
endforeach()
