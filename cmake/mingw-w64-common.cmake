# Shared part of the MinGW-w64 toolchains; the including file sets TOOLCHAIN_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)

# The thread model of the compilers. The test programs use std::thread and std::mutex: posix,
# linked statically. The shipped program starts its one thread with CreateThread and is built
# with win32, which leaves winpthread out of it (src/app/CMakeLists.txt builds it that way).
set(VI_THREAD_MODEL posix CACHE STRING "Thread model of the MinGW-w64 compilers: posix or win32")
set_property(CACHE VI_THREAD_MODEL PROPERTY STRINGS posix win32)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VI_THREAD_MODEL)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-${VI_THREAD_MODEL})
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-${VI_THREAD_MODEL})
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
