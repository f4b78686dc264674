# The user manual shipped in the program folder.
