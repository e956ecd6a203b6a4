# Cross-compiling for 64-bit Windows with Debian's mingw-w64: GCC of the
# POSIX thread model (x86_64-w64-mingw32-g++-posix), whose C++ runtime
# links statically into each program. The programs built run here under
# Wine, through wine-run.sh beside this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CHECK_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CHECK_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CHECK_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${CHECK_MINGW_TARGET}-windres)

# Libraries and headers come from the target's tree only, programs from
# this system.
set(CMAKE_FIND_ROOT_PATH /usr/${CHECK_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()
