# Tests of the spreadsheet layer and templates: sevrinta_test(<name> SOURCES ... LIBS ...)
