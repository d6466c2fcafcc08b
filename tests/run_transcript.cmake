# Runs one transcript case: PROGRAM with CASE_DIR/CASE.in as standard input in a fresh folder,
# then compares standard output with CASE.out, standard error with CASE.err (empty where there is
# none: the program's lines about its recovery copy) and the folder with CASE.files/, byte for
# byte. PROGRAM is a command line: the program, or an emulator followed by the program.
# The recovery copies go to a fresh state folder of the case (XDG_STATE_HOME). Under Wine, which
# keeps them in its prefix whatever the environment says, STATE_FOLDERS (a pattern) names the
# folders to empty first.
# With CRLF_INPUT=ON the input is typed with CR LF line ends, as at a Windows console.
# With the environment variable UPDATE_GOLDEN=1 the expected files are rewritten instead.

set(in ${CASE_DIR}/${CASE}.in)
set(expected_out ${CASE_DIR}/${CASE}.out)
set(expected_err ${CASE_DIR}/${CASE}.err)
set(expected_files ${CASE_DIR}/${CASE}.files)
set(setup ${CASE_DIR}/${CASE}.setup)
set(folder ${WORK_DIR}/${CASE}/folder)
set(actual_out ${WORK_DIR}/${CASE}/stdout)
set(actual_err ${WORK_DIR}/${CASE}/stderr)

set(state ${WORK_DIR}/${CASE}/state)

file(REMOVE_RECURSE ${WORK_DIR}/${CASE})
file(MAKE_DIRECTORY ${folder})
if(STATE_FOLDERS)
  file(GLOB left_by_others LIST_DIRECTORIES true ${STATE_FOLDERS})
  if(left_by_others)
    file(REMOVE_RECURSE ${left_by_others})
  endif()
endif()
if(IS_DIRECTORY ${setup})
  file(COPY ${setup}/ DESTINATION ${folder})
endif()

if(CRLF_INPUT)
  file(READ ${in} typed)
  string(REPLACE "\n" "\r\n" typed "${typed}")
  set(in ${WORK_DIR}/${CASE}/stdin)
  file(WRITE ${in} "${typed}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_STATE_HOME=${state} ${PROGRAM}
  INPUT_FILE ${in} OUTPUT_FILE ${actual_out} ERROR_FILE ${actual_err}
  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status TIMEOUT 60)

file(READ ${actual_err} err)
set(wanted_err "")
if(EXISTS ${expected_err})
  file(READ ${expected_err} wanted_err)
endif()
if(NOT status STREQUAL "0" OR (NOT err STREQUAL wanted_err AND NOT "$ENV{UPDATE_GOLDEN}" STREQUAL "1"))
  message(FATAL_ERROR "${CASE}: exit status ${status}\nstandard error:\n${err}expected:\n${wanted_err}")
endif()

if("$ENV{UPDATE_GOLDEN}" STREQUAL "1")
  file(COPY_FILE ${actual_out} ${expected_out})
  if(err STREQUAL "")
    file(REMOVE ${expected_err})
  else()
    file(COPY_FILE ${actual_err} ${expected_err})
  endif()
  file(REMOVE_RECURSE ${expected_files})
  file(GLOB_RECURSE left RELATIVE ${folder} ${folder}/*)
  if(left)
    file(COPY ${folder}/ DESTINATION ${expected_files})
  endif()
  message(STATUS "${CASE}: expected files rewritten; read them before committing")
  return()
endif()

set(failures "")

# Shows where two files first differ.
function(report_difference expected actual label)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${expected} ${actual}
    RESULT_VARIABLE differs)
  if(differs)
    execute_process(COMMAND diff -a ${expected} ${actual} OUTPUT_VARIABLE diff_text)
    string(REGEX MATCH "^[^\n]*\n([<>][^\n]*\n)?([^\n]*\n)?([<>][^\n]*\n)?" first "${diff_text}")
    set(failures "${failures}${label} differs (first difference, < expected, > actual):\n${first}\n"
        PARENT_SCOPE)
  endif()
endfunction()

report_difference(${expected_out} ${actual_out} "console output")

file(GLOB_RECURSE left RELATIVE ${folder} ${folder}/*)
set(wanted "")
if(IS_DIRECTORY ${expected_files})
  file(GLOB_RECURSE wanted RELATIVE ${expected_files} ${expected_files}/*)
endif()
list(SORT left)
list(SORT wanted)
if(NOT "${left}" STREQUAL "${wanted}")
  string(APPEND failures "files in the folder: [${left}], expected [${wanted}]\n")
else()
  foreach(name ${wanted})
    report_difference(${expected_files}/${name} ${folder}/${name} "file ${name}")
  endforeach()
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${CASE}:\n${failures}")
endif()
