# Tests of the Windows build, run under Wine.

# Wine's first start builds its prefix, slowly and with messages on standard error; done once here
# so that every run of the program under test finds it ready. Wine's server runs until the end.
add_test(NAME program_runner.wine_prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
set_tests_properties(program_runner.wine_prefix PROPERTIES FIXTURES_SETUP program_runner)
add_test(NAME program_runner.wine_stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
set_tests_properties(program_runner.wine_stop PROPERTIES FIXTURES_CLEANUP program_runner)

# Lines typed at a Windows console end in CR LF and must read as on any other system: a session of
# typed names, numbers and answers gives the very same transcript.
add_test(NAME transcript_crlf_input.entry_create_with_and_without_sales
  COMMAND ${CMAKE_COMMAND}
    "-DPROGRAM=${herd_command}"
    -DCASE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/transcripts
    -DCASE=entry_create_with_and_without_sales
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/transcript-crlf-work
    -DCRLF_INPUT=ON
    "-DSTATE_FOLDERS=${herd_state_folders}"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/run_transcript.cmake)
set_tests_properties(transcript_crlf_input.entry_create_with_and_without_sales
  PROPERTIES FIXTURES_REQUIRED program_runner)
herd_runs_dialogue(transcript_crlf_input.entry_create_with_and_without_sales)

# A herd data file saved by one system loads in the other, both ways, with the same console output
# and the same file bytes. The program of the build machine is given by HERD_HOST_PROGRAM.
set(HERD_HOST_PROGRAM "" CACHE FILEPATH "The program built for the build machine, for the cross-system test")
if(HERD_HOST_PROGRAM)
  add_test(NAME cross_system.herd_file
    COMMAND ${CMAKE_COMMAND}
      "-DPROGRAM=${herd_command}"
      -DHOST_PROGRAM=${HERD_HOST_PROGRAM}
      -DSEED=${CMAKE_CURRENT_SOURCE_DIR}/transcripts/file_unusual_values_round_trip.setup/values.txt
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/cross-system-work
      "-DSTATE_FOLDERS=${herd_state_folders}"
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cross_system_test.cmake)
  set_tests_properties(cross_system.herd_file PROPERTIES FIXTURES_REQUIRED program_runner)
  herd_runs_dialogue(cross_system.herd_file)

  # herd.exe writes the very same workbooks as the program of the build machine, and each reads
  # the other's alike.
  add_test(NAME cross_system.workbooks
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/exchange/cross_system_workbooks.sh
      ${CMAKE_CURRENT_SOURCE_DIR}/exchange ${CMAKE_CURRENT_SOURCE_DIR}/transcripts
      ${CMAKE_CURRENT_BINARY_DIR}/cross-system-workbooks ${HERD_HOST_PROGRAM} ${herd_command})
  set_tests_properties(cross_system.workbooks PROPERTIES FIXTURES_REQUIRED program_runner)

  # herd.exe writes the very same report page as the program of the build machine.
  add_test(NAME cross_system.report
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/report/same_bytes_test.py
      ${CMAKE_CURRENT_SOURCE_DIR}/report ${CMAKE_CURRENT_BINARY_DIR}/cross-system-report
      ${HERD_HOST_PROGRAM} ${herd_command})
  set_tests_properties(cross_system.report PROPERTIES FIXTURES_REQUIRED program_runner)
endif()

# herd.exe at a console of Wine's in a terminal (tmux), in code pages 437, 850 and 65001: the
# console shows the characters of the program's UTF-8, and names on the command line and typed
# at the console are UTF-8 file names.
add_test(NAME console_text.code_pages
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_console_test.sh "${herd_state_folders}"
    $<TARGET_FILE:herd> ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(console_text.code_pages PROPERTIES FIXTURES_REQUIRED program_runner)
herd_runs_dialogue(console_text.code_pages)

add_test(NAME install
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_install_test.sh ${CMAKE_BINARY_DIR}
    "${herd_state_folders}" ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(install PROPERTIES FIXTURES_REQUIRED program_runner)
herd_runs_dialogue(install)

# The installer, built with cpack, then installed, run and uninstalled silently under Wine in a
# fresh prefix of its own (so it needs neither the fixture's prefix nor its state folder), with
# the user's PATH in many forms: over a dozen installs in all.
add_test(NAME install.installer
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_installer_test.sh ${CMAKE_BINARY_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/transcripts ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh)
set_tests_properties(install.installer PROPERTIES TIMEOUT 900)
