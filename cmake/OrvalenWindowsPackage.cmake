# What the Windows packages hold, installed by `cmake --install` into one folder, from which
# packaging/windows/make-installers makes the NSIS installer and the MSI package (scripts/package
# --windows does both): orvalen.exe and orvalen.com, the Qt DLLs and plugins they load (the set
# Qt's deployment tool would place, chosen here by hand), MinGW's runtime DLLs and the licences.
# The Start-menu entry, the path and the uninstaller are the packages' own.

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

# What the packages hold, to be built without the tests (scripts/package --windows).
add_custom_target(orvalen_package_contents)
add_dependencies(orvalen_package_contents orvalen orvalen_console)
