# Tests of the spreadsheet layer and templates: sevrinta_test(<name> SOURCES ... LIBS ...)
sevrinta_test(tst_spreadsheet
  SOURCES tst_spreadsheet.cpp tst_spreadsheetcheck.cpp tst_spreadsheetcheck.h
  LIBS platform PkgConfig::PUGIXML)
sevrinta_test(tst_spreadsheettemplates
  SOURCES tst_spreadsheettemplates.cpp tst_spreadsheetcheck.cpp tst_spreadsheetcheck.h
  LIBS platform PkgConfig::PUGIXML)
