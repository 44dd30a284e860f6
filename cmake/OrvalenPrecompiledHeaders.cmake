# Precompiled headers. Most of this program's compile time is spent reading the same library
# headers again in every file: Qt Widgets' alone take about three seconds a file, the standard
# library's about one. Each family of targets that is compiled with the same flags shares one
# precompiled copy of what its files include most:
#
#   orvalen_precompiled_headers(TARGET FAMILY)
#
#   standard  standard C++ only (the core, the stand-in host and its program)
#   qtcore    standard C++ and Qt Core (the settings, the command line)
#   widgets   standard C++, Qt Core and Qt Widgets (the dialogs and the program)
#
# The family decides the flags as well as the headers: Qt's targets bring their own definitions and
# -fPIC, which a precompiled header has to be made with. -Winvalid-pch (which CMake passes) makes a
# target in the wrong family a warning, and an error under ORVALEN_WERROR.
#
# The headers are forced into every file of the target, so a file that forgets an include of its
# own still compiles; one build without them (ORVALEN_PRECOMPILED_HEADERS=OFF, as the sanitizer
# build runs in scripts/test) keeps every file standing on its own includes.
option(ORVALEN_PRECOMPILED_HEADERS "Precompile the library headers that most files include" ON)

set(ORVALEN_PCH_STANDARD
  <algorithm> <array> <chrono> <cstddef> <cstdint> <cstdio> <cstring> <filesystem> <functional>
  <limits> <map> <memory> <optional> <stdexcept> <string> <string_view> <system_error>
  <unordered_set> <utility> <vector>)
set(ORVALEN_PCH_QTCORE ${ORVALEN_PCH_STANDARD}
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QObject> <QSettings>
  <QString> <QStringList>)
set(ORVALEN_PCH_WIDGETS ${ORVALEN_PCH_QTCORE}
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QLabel> <QLineEdit> <QListWidget>
  <QMessageBox> <QPushButton> <QRadioButton> <QWidget>)

# One target per family makes the precompiled header; the others reuse it. It is an object library
# of one empty file, so that its flags are only those the family's members share.
function(orvalen_add_precompiled_family family headers)
  set(owner orvalen_pch_${family})
  set(source ${PROJECT_BINARY_DIR}/precompiled/${family}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled headers' own compile: no code.\n")
  endif()
  add_library(${owner} OBJECT ${source})
  target_link_libraries(${owner} PRIVATE ${ARGN})
  target_precompile_headers(${owner} PRIVATE ${${headers}})
endfunction()

if(ORVALEN_PRECOMPILED_HEADERS)
  orvalen_add_precompiled_family(standard ORVALEN_PCH_STANDARD)
  if(NOT ORVALEN_CORE_ONLY)
    orvalen_add_precompiled_family(qtcore ORVALEN_PCH_QTCORE Qt6::Core)
    if(ORVALEN_GUI)
      orvalen_add_precompiled_family(widgets ORVALEN_PCH_WIDGETS Qt6::Widgets)
    endif()
  endif()
endif()

function(orvalen_precompiled_headers target family)
  if(ORVALEN_PRECOMPILED_HEADERS AND TARGET orvalen_pch_${family})
    target_precompile_headers(${target} REUSE_FROM orvalen_pch_${family})
  endif()
endfunction()
