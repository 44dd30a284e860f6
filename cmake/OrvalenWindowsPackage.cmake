# The Windows installer that `cpack` makes with NSIS in a cross build with Qt (scripts/package
# --windows does that): orvalen.exe and orvalen.com, the Qt DLLs and plugins they load (the set
# Qt's deployment tool would place, chosen here by hand), MinGW's runtime DLLs, the licences, a
# Start-menu shortcut and an uninstaller.

# Beside the programs, as Windows looks for DLLs in the program's own folder first; Qt looks for
# its plugins in folders named by kind beside the program.
install(FILES ${ORVALEN_QT_RUNTIME_DLLS} ${ORVALEN_MINGW_RUNTIME_DLLS} DESTINATION .)
install(FILES ${ORVALEN_QT_PLUGINS_DIR}/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${ORVALEN_QT_PLUGINS_DIR}/styles/qwindowsvistastyle.dll DESTINATION styles)

# The licences: Orvalen's (MIT), and Qt's (LGPL-3.0, which takes in the GPL-3.0), with where the
# source of these Qt DLLs comes from. The installer shows them all on its licence page.
get_filename_component(qt_prefix ${ORVALEN_QT_PLUGINS_DIR} DIRECTORY)
file(STRINGS ${qt_prefix}/orvalen-qt-source qt_source LIMIT_COUNT 1)
string(REGEX REPLACE "^qt6-base " "" qt_debian_version "${qt_source}")
set(qt_notice ${PROJECT_BINARY_DIR}/windows-licences/Qt-NOTICE.txt)
file(WRITE ${qt_notice}
"Orvalen for Windows includes Qt ${Qt6_VERSION} (the Qt6Core, Qt6Gui and Qt6Widgets DLLs and
the qwindows and qwindowsvistastyle plugins), used under the GNU Lesser General Public License
version 3 (LGPL-3.0-only), whose text follows together with the GNU General Public License
version 3 that it refers to. Qt is Copyright (C) The Qt Company Ltd. and other contributors.

These DLLs were built, unchanged but for the distribution's own patches, from Debian's source
package qt6-base, version ${qt_debian_version}, which anyone can get from the Debian archive
(https://deb.debian.org/debian) with

    apt-get source qt6-base=${qt_debian_version}

or from https://sources.debian.org/src/qt6-base/${qt_debian_version}/ ; the original sources are
at https://download.qt.io/ . You may replace the Qt DLLs in the installation folder with your own
build of the same Qt version.
")
set(licence_text ${PROJECT_BINARY_DIR}/windows-licences/LICENSE.txt)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE orvalen_licence)
file(READ ${qt_prefix}/LGPL-3.0-only.txt lgpl)
file(READ ${qt_prefix}/GPL-3.0-only.txt gpl)
file(READ ${qt_notice} notice)
file(WRITE ${licence_text}
  "Orvalen\n\n${orvalen_licence}\n\n---------------------------------------------------------\n\n"
  "${notice}\n---------------------------------------------------------\n\n${lgpl}\n"
  "---------------------------------------------------------\n\n${gpl}")
install(FILES ${licence_text} DESTINATION licences)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licences RENAME Orvalen-LICENSE.txt)
install(FILES ${qt_notice} DESTINATION licences)
install(FILES ${qt_prefix}/LGPL-3.0-only.txt ${qt_prefix}/GPL-3.0-only.txt DESTINATION licences)
# The licences of the libraries that Qt bundles (zlib, libpng, FreeType, HarfBuzz, PCRE2, ...).
install(DIRECTORY ${qt_prefix}/licenses/ DESTINATION licences/qt-third-party)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Orvalen)
set(CPACK_PACKAGE_VENDOR Orvalen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Contact lookups from sales/opportunity records")
set(CPACK_PACKAGE_FILE_NAME orvalen-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvalen)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Orvalen)
set(CPACK_RESOURCE_FILE_LICENSE ${licence_text})
set(CPACK_STRIP_FILES ON)
# A 64-bit installer into the 64-bit program folder. CPack's default is a 32-bit one, which a
# 64-bit system without 32-bit support starts but which installs nothing.
set(CPACK_NSIS_DEFINES "  Unicode true\n  Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The installer's title and the Start-menu folder; the version is in the uninstall entry.
set(CPACK_NSIS_PACKAGE_NAME "Orvalen")
set(CPACK_NSIS_DISPLAY_NAME "Orvalen")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/orvalen.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/windows/orvalen.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME orvalen.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES orvalen Orvalen)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The installer's key is Software\<vendor>\<key>. CPack's uninstaller removes the inner one only
# after these commands, and would leave the vendor's, empty; the uninstaller has read what it
# needs by then (the Start-menu folder comes from the uninstall entry).
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "DeleteRegKey SHCTX 'Software\\\\Orvalen\\\\Orvalen'\nDeleteRegKey /ifempty SHCTX 'Software\\\\Orvalen'")
set(CPACK_NSIS_CONTACT "orvalen@example.org")

include(CPack)

# What the installer holds, to be built without the tests (scripts/package --windows).
add_custom_target(orvalen_package_contents)
add_dependencies(orvalen_package_contents orvalen orvalen_console)
