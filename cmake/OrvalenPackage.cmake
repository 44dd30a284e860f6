# The Debian package that `cpack` makes in an optimised build folder (scripts/package does that).
# Its dependencies come from the libraries the programs link, as dpkg-shlibdeps finds them.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ORVALEN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Orvalen developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contact lookups from sales/opportunity records")
# Debian shows the description as it stands: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Orvalen builds a contact manager's lookup, the set of contacts that a
contact view shows, from the manager's sales/opportunity records: every
contact that has one, or the contacts whose records meet one or two
conditions. The contacts found replace, extend or narrow the current
lookup, and the manager opens a new contact view with exactly them.

The package also holds cmhost, a small contact manager over SQLite with a
sample database, that Orvalen works with.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvalen developers <orvalen@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# A package is what users run: only an optimised build without sanitizers is packaged.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT ORVALEN_SANITIZE)
  set(packaged_build_check "")
else()
  set(packaged_build_check
      "message(FATAL_ERROR \"Only a Release build without sanitizers is packaged; this one is \
'${CMAKE_BUILD_TYPE}' with ORVALEN_SANITIZE=${ORVALEN_SANITIZE}.\")")
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/OrvalenPackageCheck.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "${packaged_build_check}\n")

include(CPack)

# What the package holds, to be built without the tests and benchmarks (scripts/package).
add_custom_target(orvalen_package_contents)
add_dependencies(orvalen_package_contents cmhost)
if(ORVALEN_GUI)
  add_dependencies(orvalen_package_contents orvalen orvalen_icons)
endif()
