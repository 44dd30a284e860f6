# What a Windows program built with MinGW-w64 and Qt needs beside it at run time: MinGW's runtime
# DLLs, Qt's DLLs and the Qt plugins the program loads. Read by the tests (run through Wine from
# the build folder) and by the installer.
#
#   ORVALEN_MINGW_RUNTIME_DLLS   MinGW's C, C++ and thread runtime DLLs
#   ORVALEN_QT_RUNTIME_DLLS      the Qt DLLs the program links
#   ORVALEN_QT_PLUGINS_DIR       the folder of Qt's plugins (platforms/, styles/)
#   ORVALEN_WINE_TEST_ENVIRONMENT  CTest ENVIRONMENT entries for a test program run through Wine

set(ORVALEN_MINGW_RUNTIME_DLLS)
foreach(dll IN ITEMS libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  # The compiler names the file itself, without a folder, when it does not find it.
  if(NOT IS_ABSOLUTE "${found}")
    # libwinpthread lives in MinGW's root, not beside the compiler's own libraries.
    find_file(ORVALEN_RUNTIME_${dll} ${dll} PATHS /usr/${ORVALEN_MINGW_TRIPLET}/lib
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(found ${ORVALEN_RUNTIME_${dll}})
  endif()
  if(NOT EXISTS "${found}")
    message(FATAL_ERROR "MinGW's runtime DLL ${dll} is not found")
  endif()
  list(APPEND ORVALEN_MINGW_RUNTIME_DLLS ${found})
endforeach()

set(ORVALEN_QT_RUNTIME_DLLS)
foreach(module IN ITEMS Core Gui Widgets)
  get_target_property(location Qt6::${module} IMPORTED_LOCATION_RELEASE)
  list(APPEND ORVALEN_QT_RUNTIME_DLLS ${location})
endforeach()
get_target_property(test_location Qt6::Test IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin_dir ${test_location} DIRECTORY)
get_filename_component(ORVALEN_QT_PLUGINS_DIR ${qt_bin_dir}/../plugins ABSOLUTE)

# Wine takes the folders of WINEPATH into the program's PATH, so the DLLs are found where they
# are. Wine does not pass the QT_ variables on: the program sees WINEQT_QPA_PLATFORM as
# QT_QPA_PLATFORM. QtTest writes nothing without a console unless it logs to standard error; the
# offscreen platform takes its fonts from the folder it is given.
set(wine_path_folders ${qt_bin_dir})
foreach(dll IN LISTS ORVALEN_MINGW_RUNTIME_DLLS)
  get_filename_component(folder ${dll} DIRECTORY)
  list(APPEND wine_path_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES wine_path_folders)
list(TRANSFORM wine_path_folders PREPEND "Z:")
list(JOIN wine_path_folders "\\;" wine_path)
# The offscreen platform on Windows takes the first font of its folder that it can use for a family
# it lacks, so the folder holds the sans-serif faces the Linux tests see and nothing else (the
# Debian folder also holds DejaVu's mathematical face, which is taller).
set(ORVALEN_WINE_TEST_FONTS ${PROJECT_BINARY_DIR}/wine-test-fonts)
file(COPY /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
          /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
     DESTINATION ${ORVALEN_WINE_TEST_FONTS})
set(ORVALEN_WINE_TEST_ENVIRONMENT
  "WINEPATH=${wine_path}"
  "WINEQT_QPA_PLATFORM=offscreen"
  "WINEQT_FORCE_STDERR_LOGGING=1"
  "WINEQT_QPA_FONTDIR=Z:${ORVALEN_WINE_TEST_FONTS}")
