# The libraries the build needs. The core needs the JSON library only; the stand-in host adds
# SQLite; the settings, dialogs and QtTests add Qt; the portable tests use GoogleTest.

if(CMAKE_CROSSCOMPILING)
  # The JSON library is one header tree that is the same on every target, but the build machine's
  # package would put its whole system include folder on the target's path: take a copy of just
  # that tree.
  find_path(ORVALEN_NLOHMANN_JSON_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(COPY ${ORVALEN_NLOHMANN_JSON_DIR}/nlohmann
       DESTINATION ${PROJECT_BINARY_DIR}/third-party/include)
  add_library(nlohmann_json INTERFACE)
  target_include_directories(nlohmann_json SYSTEM INTERFACE
    ${PROJECT_BINARY_DIR}/third-party/include)
  add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
else()
  find_package(nlohmann_json 3.10 REQUIRED)
endif()

# SQLite compiled from its one-file source (scripts/build-sqlite-windows makes one from the
# distribution's sources), as the target SQLite::SQLite3 that the package would give. A macro:
# languages are enabled at file scope only.
macro(orvalen_sqlite_from_amalgamation folder)
  if(NOT EXISTS ${folder}/sqlite3.c OR NOT EXISTS ${folder}/sqlite3.h)
    message(FATAL_ERROR "No sqlite3.c and sqlite3.h in ${folder}")
  endif()
  enable_language(C)
  add_library(orvalen_sqlite3 STATIC ${folder}/sqlite3.c)
  target_include_directories(orvalen_sqlite3 SYSTEM PUBLIC ${folder})
  # SQLite's own source is not ours to keep free of this project's warnings.
  set_target_properties(orvalen_sqlite3 PROPERTIES COMPILE_OPTIONS "-w")
  add_library(SQLite::SQLite3 ALIAS orvalen_sqlite3)
  set(SQLite3_FOUND TRUE)
endmacro()

# The stand-in host (SQLite) is the program's host everywhere but on Windows, where the program
# reaches the host over automation: there it and its tests are built only when SQLite for Windows
# is at hand (a cross build has none).
set(ORVALEN_STAND_IN_HOST OFF)
if(NOT ORVALEN_CORE_ONLY)
  if(WIN32)
    set(ORVALEN_SQLITE_AMALGAMATION "" CACHE PATH
      "A folder with SQLite's one-file source (sqlite3.c, sqlite3.h) to build for Windows")
    if(ORVALEN_SQLITE_AMALGAMATION)
      orvalen_sqlite_from_amalgamation(${ORVALEN_SQLITE_AMALGAMATION})
    else()
      find_package(SQLite3 QUIET)
    endif()
  else()
    find_package(SQLite3 REQUIRED)
  endif()
  set(ORVALEN_STAND_IN_HOST ${SQLite3_FOUND})
  # The settings and the QtTests need Qt Core and QtTest only; the dialogs need Widgets.
  find_package(Qt6 6.2 REQUIRED COMPONENTS Core Test)
  if(ORVALEN_GUI)
    find_package(Qt6 6.2 REQUIRED COMPONENTS Widgets)
  endif()
endif()

# GoogleTest: the build machine's package, or, for a cross build, its sources compiled for the
# target (Debian's googletest package ships them in /usr/src/googletest).
if(CMAKE_CROSSCOMPILING)
  set(ORVALEN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  if(NOT EXISTS ${ORVALEN_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${ORVALEN_GOOGLETEST_SOURCE}; "
                        "install Debian's googletest or set ORVALEN_GOOGLETEST_SOURCE")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ORVALEN_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/third-party/googletest
                   EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest is not ours to keep free of this project's warnings.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")
  # (Its own build names them GTest::gtest and GTest::gtest_main as the package does.)
else()
  find_package(GTest REQUIRED)
endif()
