# Precompiled headers. Most of the build's time went into reading the same
# Qt, GoogleTest and standard headers again for every file; each set below
# is compiled once, by a small object library of its own, and every target
# of that kind reuses it (REUSE_FROM), so the program's libraries, the test
# programs and the benchmarks share three precompiled headers between them.
# A target reusing one must be compiled with the same flags; GCC checks that
# and, when it cannot use the header, says so (-Winvalid-pch) and reads the
# headers as usual, so a mismatch costs time, never a wrong build.
#   quentil_precompilado(target std|qt|pruebas)
#     std      plain C++ (and QtCore-only libraries): the standard library
#     qt       Qt Widgets and the standard library
#     gtest    test code without Qt: GoogleTest and the standard library
#     pruebas  the test programs on Qt: GoogleTest, Qt Test, Qt Widgets, the standard library
set(quentil_cabeceras_std <algorithm> <array> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <functional> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view>
  <system_error> <utility> <vector>)
set(quentil_cabeceras_qt <QApplication> <QColor> <QFont> <QImage> <QLabel> <QObject> <QPainter> <QPixmap>
  <QPointer> <QScreen> <QString> <QStringList> <QTimer> <QWidget>)

set(quentil_pch_fuente ${CMAKE_BINARY_DIR}/generated/precompilado.cpp)
file(WRITE ${quentil_pch_fuente} "// The translation unit that compiles a precompiled header.\n")

add_library(quentil_pch_std OBJECT ${quentil_pch_fuente})
set_target_properties(quentil_pch_std PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF EXCLUDE_FROM_ALL TRUE)
target_precompile_headers(quentil_pch_std PRIVATE ${quentil_cabeceras_std})

add_library(quentil_pch_qt OBJECT ${quentil_pch_fuente})
set_target_properties(quentil_pch_qt PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF EXCLUDE_FROM_ALL TRUE)
target_link_libraries(quentil_pch_qt PRIVATE Qt6::Widgets)
target_precompile_headers(quentil_pch_qt PRIVATE ${quentil_cabeceras_std} ${quentil_cabeceras_qt})

function(quentil_precompilado target tipo)
  if(QUENTIL_FUZZ)
    # The fuzz build compiles each library with its own sanitizer flags.
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM quentil_pch_${tipo})
endfunction()

# Made by tests/ (GoogleTest is found then, and Qt Test's definitions are
# those of that folder): GoogleTest and the standard library for the test
# programs without Qt, and with Qt Test and Qt Widgets for the others.
function(quentil_precompilado_de_pruebas)
  add_library(quentil_pch_gtest OBJECT ${quentil_pch_fuente})
  set_target_properties(quentil_pch_gtest PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF EXCLUDE_FROM_ALL TRUE)
  target_link_libraries(quentil_pch_gtest PRIVATE GTest::gtest)
  target_precompile_headers(quentil_pch_gtest PRIVATE ${quentil_cabeceras_std} <gtest/gtest.h>)
  add_library(quentil_pch_pruebas OBJECT ${quentil_pch_fuente})
  set_target_properties(quentil_pch_pruebas PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF EXCLUDE_FROM_ALL TRUE)
  target_link_libraries(quentil_pch_pruebas PRIVATE Qt6::Widgets Qt6::Test GTest::gtest)
  target_precompile_headers(quentil_pch_pruebas PRIVATE ${quentil_cabeceras_std} ${quentil_cabeceras_qt} <QTest>
    <QSignalSpy> <gtest/gtest.h>)
endfunction()
