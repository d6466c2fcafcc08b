# Read by cpack for each kind of Windows package it builds: the installer's name says what it is,
# so that it is not taken for the program itself.
if(CPACK_GENERATOR STREQUAL "NSIS64")
  set(CPACK_PACKAGE_FILE_NAME "herd-${CPACK_PACKAGE_VERSION}-windows-x86_64-setup")
else()
  set(CPACK_PACKAGE_FILE_NAME "herd-${CPACK_PACKAGE_VERSION}-windows-x86_64")
endif()
