# Cross build of herd.exe for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(herd_mingw x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${herd_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${herd_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${herd_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in, the C++ runtime and the thread library included: herd.exe needs no DLL
# beyond those of Windows itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# zlib from Debian's libz-mingw-w64-dev, found under the find root above (never the host's), as its
# static library: libz.dll.a would make herd.exe need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# Tests run the program under Wine, in a Wine prefix of the build's own.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
endif()
