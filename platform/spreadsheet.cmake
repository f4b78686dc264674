# Sources of the spreadsheet (.xlsx) layer are added to the platform library here.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheet.cpp ${CMAKE_CURRENT_LIST_DIR}/spreadsheet.h
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheeterror.h
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheetblank.cpp ${CMAKE_CURRENT_LIST_DIR}/spreadsheetblank.h
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheetpackage.cpp ${CMAKE_CURRENT_LIST_DIR}/spreadsheetpackage.h
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheetreference.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheetreference.h
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheetsheet.cpp ${CMAKE_CURRENT_LIST_DIR}/spreadsheetsheet.h
)
target_link_libraries(platform PRIVATE PkgConfig::LIBZIP PkgConfig::PUGIXML)
