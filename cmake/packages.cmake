# How herd is installed: `make install` (the program and its man page), the Debian package that
# `make package` builds from build/default, and for Windows the zip and the installer that it
# builds from build/windows.

set(CPACK_PACKAGE_NAME herd)
set(CPACK_PACKAGE_VENDOR "the Herd Register authors")
set(CPACK_PACKAGE_CONTACT "Herd Register maintainers <maintainers@herd-register.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps the records of cattle bought and sold on a farm")
set(CPACK_PACKAGE_DESCRIPTION [=[
Herd Register is a menu-driven console program with which a farmer keeps the
records of up to 1000 animals bought and sold: it searches, shows, adds, amends
and deletes them, saves them to a plain text herd data file, prints a report
file, and totals costs, revenues and profits by supplier, sale date and sale
year.

On the command line, herd export and herd import turn herd data files into CSV
files for spreadsheets and back, herd report writes a herd as one HTML page
with tables and charts, and herd recover brings back typed work that was never
saved.]=])
set(CPACK_STRIP_FILES ON)
# Installed folders are readable by everyone, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Writes SOURCE gzip-compressed to OUTPUT at build time, as Debian systems keep manuals and
# changelogs: at the highest level, without a name or time stamp, so the bytes never change.
function(herd_gzip_file target source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# The copyright file of the package in Debian's machine-readable form, from LICENSE: its copyright
# line names the holder, and the text after it is the license, each line indented by one space and
# each blank line written as a lone "." as the format wants.
function(herd_debian_copyright output)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" found "${license}")
  string(FIND "${license}" "Permission is hereby granted" start)
  if(NOT found OR start EQUAL -1)
    message(FATAL_ERROR "LICENSE: no copyright line or no license text found")
  endif()
  set(herd_copyright_holder ${CMAKE_MATCH_1})
  string(SUBSTRING "${license}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(herd_license_text " ${text}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${output} @ONLY)
endfunction()

# The package's version is the project's: the changelog's latest entry must name it.
function(herd_check_debian_changelog changelog)
  file(STRINGS ${changelog} first_line LIMIT_COUNT 1)
  if(NOT first_line MATCHES "^herd \\(([^)]+)\\) ")
    message(FATAL_ERROR "${changelog}: the first line is not a changelog entry's: ${first_line}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${changelog}: the latest entry is for ${CMAKE_MATCH_1}, the project is "
      "${PROJECT_VERSION}: add an entry for it")
  endif()
endfunction()

if(WIN32)
  # herd.exe, the README, the license and the manual as plain text, side by side: in the zip to
  # unpack anywhere, and in the folder that the installer fills.
  find_program(HERD_GROFF groff REQUIRED)
  set(herd_manual_text ${CMAKE_CURRENT_BINARY_DIR}/herd-manual.txt)
  add_custom_command(OUTPUT ${herd_manual_text}
    COMMAND ${HERD_GROFF} -man -Tascii -P-cbou ${PROJECT_SOURCE_DIR}/man/herd.1
      > ${herd_manual_text}
    DEPENDS man/herd.1 VERBATIM)
  add_custom_target(herd_manual_text ALL DEPENDS ${herd_manual_text})
  install(TARGETS herd RUNTIME DESTINATION .)
  install(FILES README.md ${herd_manual_text} DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

  # The installer is built from the project's own template, cmake/NSIS.template.in: a per-user
  # install into a folder of its own, with the folder on the user's PATH and a Start-menu entry
  # (see the template).
  set(CPACK_GENERATOR ZIP NSIS64)
  list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_names.cmake)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Herd)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Herd)
  set(CPACK_NSIS_PACKAGE_NAME "Herd Register")
  set(CPACK_NSIS_DISPLAY_NAME "Herd Register")
  # herd-path.exe, which puts the folder on the user's PATH and takes it off again, goes into the
  # installer alone: the zip changes nothing on the system.
  set(CPACK_HERD_PATH_PROGRAM ${PROJECT_BINARY_DIR}/herd-path.exe)
else()
  include(GNUInstallDirs)
  install(TARGETS herd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  herd_gzip_file(herd_man_page
    ${PROJECT_SOURCE_DIR}/man/herd.1 ${CMAKE_CURRENT_BINARY_DIR}/herd.1.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/herd.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

  # The copyright file and the changelog that every Debian package carries, and the README,
  # compressed as Debian keeps documentation, go into the package only: `make install` (cmake
  # --install) leaves them out.
  set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
  herd_check_debian_changelog(${changelog})
  herd_gzip_file(herd_debian_changelog ${changelog} ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
  herd_gzip_file(herd_debian_readme
    ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR}/debian/README.md.gz)
  herd_debian_copyright(${CMAKE_CURRENT_BINARY_DIR}/debian/copyright)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} LICENSE)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright
    ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
    ${CMAKE_CURRENT_BINARY_DIR}/debian/README.md.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian_files EXCLUDE_FROM_ALL)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL program debian_files)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
