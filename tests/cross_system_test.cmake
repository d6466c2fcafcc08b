# A herd data file saved by one build loads in the other: PROGRAM (a command line, which may begin
# with an emulator) and HOST_PROGRAM each save SEED's records as herd.txt; each then loads the
# other's file, shows it and saves it again. Every console output and every file must be the same,
# byte for byte, whichever program wrote or read it. Each session keeps its recovery copies in a
# state folder of its own; under Wine STATE_FOLDERS (a pattern) names the folders emptied first.

if(NOT EXISTS ${HOST_PROGRAM})
  message(FATAL_ERROR "${HOST_PROGRAM} is missing: build the program for this machine first")
endif()

set(save_input "10\n2\nseed.txt\n12\nherd.txt\n14\n")
set(load_input "10\n2\nherd.txt\n4\n12\ncopy.txt\n14\n")

# Runs one program with the given console input in a fresh folder holding the given file as
# `file_name`; the console output is left in FOLDER/stdout, the folder's files in FOLDER/files.
function(run_session label program input file file_name)
  set(folder ${WORK_DIR}/${label})
  file(MAKE_DIRECTORY ${folder}/files)
  file(COPY_FILE ${file} ${folder}/files/${file_name})
  file(WRITE ${folder}/stdin "${input}")
  if(STATE_FOLDERS)
    file(GLOB left_by_others LIST_DIRECTORIES true ${STATE_FOLDERS})
    if(left_by_others)
      file(REMOVE_RECURSE ${left_by_others})
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_STATE_HOME=${folder}/state ${program}
    INPUT_FILE ${folder}/stdin OUTPUT_FILE ${folder}/stdout ERROR_FILE ${folder}/stderr
    WORKING_DIRECTORY ${folder}/files RESULT_VARIABLE status TIMEOUT 60)
  file(READ ${folder}/stderr err)
  if(NOT status STREQUAL "0" OR NOT err STREQUAL "")
    message(FATAL_ERROR "${label}: exit status ${status}\n${err}")
  endif()
endfunction()

function(expect_same_bytes first second)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first} ${second}
    RESULT_VARIABLE differs)
  if(differs)
    message(SEND_ERROR "${first} and ${second} differ")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run_session(windows_saves "${PROGRAM}" "${save_input}" ${SEED} seed.txt)
run_session(linux_saves ${HOST_PROGRAM} "${save_input}" ${SEED} seed.txt)
run_session(linux_loads ${HOST_PROGRAM} "${load_input}"
  ${WORK_DIR}/windows_saves/files/herd.txt herd.txt)
run_session(windows_loads "${PROGRAM}" "${load_input}"
  ${WORK_DIR}/linux_saves/files/herd.txt herd.txt)

expect_same_bytes(${WORK_DIR}/windows_saves/stdout ${WORK_DIR}/linux_saves/stdout)
expect_same_bytes(${WORK_DIR}/windows_saves/files/herd.txt ${WORK_DIR}/linux_saves/files/herd.txt)
expect_same_bytes(${WORK_DIR}/linux_loads/stdout ${WORK_DIR}/windows_loads/stdout)
expect_same_bytes(${WORK_DIR}/linux_loads/files/copy.txt ${WORK_DIR}/windows_loads/files/copy.txt)
expect_same_bytes(${WORK_DIR}/windows_saves/files/herd.txt ${WORK_DIR}/linux_loads/files/copy.txt)
