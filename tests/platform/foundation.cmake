# Tests of the database layer and the small platform services.
sevrinta_test(tst_database SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_database.cpp LIBS platform)
sevrinta_test(tst_services SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_services.cpp LIBS platform_ui)
