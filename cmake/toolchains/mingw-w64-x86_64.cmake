# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix), the tests
# run through Wine:
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# Qt and SQLite for Windows are not part of this build: it makes the standard-C++ core, the
# automation backend, the test automation server and their tests (console programs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVALEN_MINGW_TRIPLET x86_64-w64-mingw32)
# The POSIX threading flavour: its libstdc++ has std::thread and std::mutex.
set(CMAKE_C_COMPILER ${ORVALEN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVALEN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVALEN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVALEN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable each: no MinGW runtime DLLs to place beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest runs the Windows test programs through Wine; the caller chooses the Wine prefix.
find_program(ORVALEN_WINE NAMES wine wine64)
if(ORVALEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVALEN_WINE})
endif()
