# Precompiled headers for the targets of QuorvaTargets.cmake: the standard library, Qt and, for
# tests, GoogleTest. A header is compiled once per set of flags in a small donor target, and
# every target with those flags reuses it (REUSE_FROM), so a new library costs no PCH build.
#
# A PCH is only usable with the flags it was built with: clang refuses one built for PIC code
# in a PIE executable or for default visibility in a hidden-visibility library, and gcc
# silently ignores it. So a donor stands for one combination of header set, PIE or PIC, and
# visibility; the targets pick theirs when the configuration is complete, once their links
# show whether they reach Qt.
include_guard(GLOBAL)

option(QV_PCH "Precompile the standard library, Qt and GoogleTest headers" ON)

set(QV_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <iterator> <map> <memory> <optional> <set> <sstream> <string>
  <string_view> <utility> <vector>)
set(QV_PCH_QT ${QV_PCH_STD}
  <QApplication> <QComboBox> <QDialog> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
  <QListWidget> <QObject> <QPainter> <QPixmap> <QPointer> <QPushButton> <QString> <QStringList>
  <QTimer> <QVBoxLayout> <QWidget>)
# Not <QTest>: it reads QT_TESTCASE_BUILDDIR, which Qt Test defines as each consumer's own build
# folder, so no shared PCH could hold it (gcc drops such a PCH, clang would bake in the wrong
# value).
set(QV_PCH_TEST ${QV_PCH_QT} <gmock/gmock.h> <gtest/gtest.h>)
# Tests of Qt-free code whose names Qt's keyword macros would take (slots, SLOT).
set(QV_PCH_PLAINTEST ${QV_PCH_STD} <gmock/gmock.h> <gtest/gtest.h>)

if(QV_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Without a timestamp in the PCH, ccache can hash it like any other input.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# qv_precompile(TARGET LIBRARY|EXECUTABLE|TEST|PLAINTEST): gives TARGET its precompiled headers once the
# configuration is complete.
function(qv_precompile target kind)
  if(QV_PCH)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL qv_precompile_now [[${target}]] ${kind})")
  endif()
endfunction()

# True in OUT when TARGET links Qt, directly or through its libraries.
function(qv_reaches_qt out target)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    if(item MATCHES "^Qt6::")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(imported ${item} IMPORTED)
    set(links)
    if(NOT imported)
      get_target_property(links ${item} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link AND NOT link MATCHES "NOTFOUND$")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The donor for one combination of header set (STD, QT, TEST, PLAINTEST), position
# independence (PIC for libraries, PIE for executables), visibility (hidden or default) and,
# for a set without Qt, whether the consumer takes Qt's compile options anyway (Qt asks for
# -fPIC, which turns a PIE executable into PIC code); made on first use.
function(qv_pch_donor out headers pie hidden qt_options)
  set(donor qv_pch_${headers})
  if(pie)
    string(APPEND donor _pie)
  endif()
  if(hidden)
    string(APPEND donor _hidden)
  endif()
  if(qt_options)
    string(APPEND donor _qtoptions)
  endif()
  if(NOT TARGET ${donor})
    set(source ${CMAKE_BINARY_DIR}/pch/${donor}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled header of ${donor}.\n")
    add_library(${donor} OBJECT ${source})
    qv_warnings(${donor})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
    if(pie)
      set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${donor} PRIVATE -fPIE)
    endif()
    if(hidden)
      set_target_properties(${donor} PROPERTIES
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    endif()
    if(headers STREQUAL "QT" OR headers STREQUAL "TEST")
      target_link_libraries(${donor} PRIVATE
        Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
    endif()
    if(headers STREQUAL "PLAINTEST")
      target_link_libraries(${donor} PRIVATE GTest::gmock GTest::gtest)
    endif()
    if(qt_options)
      target_compile_options(${donor} PRIVATE
        $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_OPTIONS>)
    endif()
    if(headers STREQUAL "TEST")
      target_link_libraries(${donor} PRIVATE GTest::gmock GTest::gtest)
    endif()
    target_precompile_headers(${donor} PRIVATE ${QV_PCH_${headers}})
  endif()
  set(${out} ${donor} PARENT_SCOPE)
endfunction()

function(qv_precompile_now target kind)
  qv_reaches_qt(qt ${target})
  if(kind STREQUAL "TEST" OR kind STREQUAL "PLAINTEST")
    set(headers ${kind})
  elseif(qt)
    set(headers QT)
  else()
    set(headers STD)
  endif()
  get_target_property(type ${target} TYPE)
  set(pie FALSE)
  if(type STREQUAL "EXECUTABLE")
    set(pie TRUE)
  endif()
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  set(hidden FALSE)
  if(visibility STREQUAL "hidden")
    set(hidden TRUE)
  endif()
  set(qt_options FALSE)
  if(qt AND (headers STREQUAL "STD" OR headers STREQUAL "PLAINTEST"))
    set(qt_options TRUE)
  endif()
  qv_pch_donor(donor ${headers} ${pie} ${hidden} ${qt_options})
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()
