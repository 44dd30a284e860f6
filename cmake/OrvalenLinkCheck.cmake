# orvalen_forbid_links(TARGET target FORBIDDEN libs...)
# Fails the configuration when `target` links any of the forbidden libraries, directly or through
# any library it links, privately linked ones of static libraries included. The check runs once
# the whole project is read, so that links added anywhere count.
function(orvalen_forbid_links)
  cmake_parse_arguments(ARG "" "TARGET" "FORBIDDEN" ${ARGN})
  # A deferred call reads its arguments' variables when it runs: the values are written in now.
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
      CALL _orvalen_check_forbidden_links [[${ARG_TARGET}]] [[${ARG_FORBIDDEN}]])")
endfunction()

# The libraries that `target` links, as written: generator expressions that only say how a
# library is linked are taken off; others are kept whole, so that they never match a name.
function(_orvalen_direct_links target out)
  set(links)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own ${target} LINK_LIBRARIES)
    if(own)
      list(APPEND links ${own})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  set(${out} ${links} PARENT_SCOPE)
endfunction()

function(_orvalen_check_forbidden_links target forbidden)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current IN_LIST forbidden)
      message(FATAL_ERROR "${target} must not link ${current}, but does through its libraries")
    endif()
    if(TARGET ${current})
      get_target_property(aliased ${current} ALIASED_TARGET)
      if(aliased)
        list(APPEND pending ${aliased})
      endif()
      _orvalen_direct_links(${current} links)
      list(APPEND pending ${links})
    endif()
  endwhile()
endfunction()
