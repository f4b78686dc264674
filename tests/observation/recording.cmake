# Tests: sevrinta_test(<name> SOURCES ... LIBS ...)
# Tests of the task setup, the overlap check, the entry panel and the record saving.
sevrinta_test(tst_recording_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recording_rules.cpp LIBS observation)
sevrinta_test(tst_setup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_setup.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_recording_fixture.h
  LIBS observation_ui)
sevrinta_test(tst_entry
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_entry.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_recording_fixture.h
  LIBS observation_ui)
