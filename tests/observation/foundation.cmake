# Tests of the start-up, the registry, the task window and the operation log.
sevrinta_test(tst_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup.cpp LIBS observation_ui)
sevrinta_test(tst_taskwindow SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_taskwindow.cpp LIBS observation)
