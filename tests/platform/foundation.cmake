# Tests: sevrinta_test(<name> SOURCES ... LIBS ...)
