# Warnings, warnings as errors and the sanitizers, in each compiler's own spelling.
if(MSVC)
  # /utf-8: the sources and the program's texts are UTF-8 whatever the system's code page.
  add_compile_options(/W4 /permissive- /utf-8 /Zc:__cplusplus /EHsc)
  add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
  if(ORVALEN_WERROR)
    add_compile_options(/WX)
  endif()
  if(ORVALEN_SANITIZE)
    add_compile_options(/fsanitize=address)
  endif()
else()
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(WIN32)
    # Wide-character Windows interfaces only: no text ever passes through the ANSI code page.
    add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
  endif()
  if(ORVALEN_WERROR)
    add_compile_options(-Werror)
  endif()
  if(ORVALEN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(ORVALEN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      message(FATAL_ERROR "ORVALEN_FUZZ needs clang and its libFuzzer (CXX=clang++)")
    endif()
    # Every library the fuzz targets reach is instrumented for coverage, so that the fuzzer sees
    # which branches of the reading code an input takes; the targets link libFuzzer's main
    # (fuzz/CMakeLists.txt).
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

if(MINGW)
  # One self-contained executable each: no MinGW runtime DLLs to place beside them. Except those
  # with Qt, whose DLLs use MinGW's shared C++ runtime: such a program (its target's property
  # ORVALEN_QT_RUNTIME set) uses that one too, one runtime in the process, so that exceptions and
  # memory may pass between its modules; the runtime's DLLs go beside it
  # (cmake/OrvalenWindowsRuntime.cmake).
  add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:ORVALEN_QT_RUNTIME>>>:-static>")
endif()
