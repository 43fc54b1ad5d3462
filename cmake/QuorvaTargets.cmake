# Helper functions, one per kind of target: program libraries, run-time plugins and tests.
include_guard(GLOBAL)

set(QV_WARNING_FLAGS -Wall -Wextra -Wpedantic)
if(QV_WERROR)
  list(APPEND QV_WARNING_FLAGS -Werror)
endif()

if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QV_FUZZ)
  # Every object carries libFuzzer's coverage, so the fuzz targets link the same libraries the
  # tests do; only the fuzz executables link libFuzzer's main. Others get the coverage hooks'
  # no-op definitions from the sanitizer run-time.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT QV_SANITIZE)
    message(FATAL_ERROR "QV_FUZZ needs clang and QV_SANITIZE")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# clang links its sanitizer run-time into executables only, so a shared library of a sanitizer
# build has the run-time's symbols undefined until the program loads it.
if(QV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(QV_NO_UNDEFINED)
else()
  set(QV_NO_UNDEFINED -Wl,--no-undefined)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/QuorvaPrecompiled.cmake)

function(qv_warnings target)
  target_compile_options(${target} PRIVATE ${QV_WARNING_FLAGS})
endfunction()

# qv_include_folders(TARGET PUBLIC|PRIVATE FOLDER...)
# Makes exactly the named folders of src/ visible to the target's includes ("core/money.h"):
# they are linked into a folder of the build tree that the target gets as its include root.
# A layer sees its own folders and those of the layers below it, so an include that points
# up the house names a file the compiler cannot find.
function(qv_include_folders target scope)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
  set_property(TARGET ${target} PROPERTY QV_INCLUDE_FOLDERS ${ARGN})
endfunction()

# qv_add_library(NAME SHARED|STATIC SOURCES ... [LIBS ...] [PUBLIC_LIBS ...] [FOLDERS ...])
# Shared libraries land in the program directory and find their peers through $ORIGIN. FOLDERS
# are the library's own folders of src/; it sees them and every folder of the libraries it
# links publicly, nothing else.
function(qv_add_library name kind)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PUBLIC_LIBS;FOLDERS" ${ARGN})
  add_library(${name} ${kind} ${A_SOURCES})
  qv_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include)
  set(visible ${A_FOLDERS})
  foreach(lib ${A_PUBLIC_LIBS})
    if(TARGET ${lib})
      get_target_property(lower ${lib} QV_INCLUDE_FOLDERS)
      if(lower)
        list(APPEND visible ${lower})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES visible)
  qv_include_folders(${name} PUBLIC ${visible})
  target_link_libraries(${name} PRIVATE ${A_LIBS} PUBLIC ${A_PUBLIC_LIBS})
  if(kind STREQUAL "SHARED")
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${QV_PROG_DIR}
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
      BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
    target_link_options(${name} PRIVATE ${QV_NO_UNDEFINED})
  endif()
  qv_precompile(${name} LIBRARY)
endfunction()

# qv_add_plugin(NAME OUTPUT FILE SOURCES ... [LIBS ...])
# A library the program loads at run time by file name (FEDCALC.so, TAXPDF.so, ...).
function(qv_add_plugin name)
  cmake_parse_arguments(A "" "OUTPUT" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  qv_warnings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${A_OUTPUT}
    LIBRARY_OUTPUT_DIRECTORY ${QV_PROG_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  target_link_options(${name} PRIVATE ${QV_NO_UNDEFINED})
  add_dependencies(qv_prog ${name})
  qv_precompile(${name} LIBRARY)
endfunction()

# qv_add_tool(NAME SOURCES ... [LIBS ...]): a command-line tool in build/bin.
function(qv_add_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  qv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${QV_BIN_DIR}
    BUILD_RPATH "${QV_PROG_DIR}")
  qv_precompile(${name} EXECUTABLE)
endfunction()

# The environment of every test CTest runs.
set(QV_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen" "QUORVA_BUILD_PROG=${QV_PROG_DIR}"
  "QUORVA_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "QUORVA_ARTIFACTS=${QV_ARTIFACT_DIR}"
  "QUORVA_BIN_DIR=${QV_BIN_DIR}" "ASAN_OPTIONS=detect_leaks=1:detect_odr_violation=0"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# qv_add_test(NAME SOURCES ... [LIBS ...] [TIMEOUT SECONDS] [PLAIN_PCH])
# One GoogleTest executable per subsystem; every case is registered with CTest. The test
# main (tests/support) gives each case a fresh program directory, settings and Windows folder.
# PLAIN_PCH: the sources test Qt-free code, whose names may be Qt's keyword macros; their
# precompiled headers leave Qt out.
function(qv_add_test name)
  cmake_parse_arguments(A "PLAIN_PCH" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${name} ${A_SOURCES})
  qv_warnings(${name})
  target_link_libraries(${name} PRIVATE qvtestsupport ${A_LIBS} GTest::gmock)
  # Tests reach into every layer they check.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${QV_PROG_DIR}")
  add_dependencies(${name} qv_prog)
  if(A_PLAIN_PCH)
    qv_precompile(${name} PLAINTEST)
  else()
    qv_precompile(${name} TEST)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${A_TIMEOUT})
  # The environment goes on in a script of its own that runs after the discovered tests are
  # added: through PROPERTIES (CMake 3.25) a list value is split up and only its first
  # variable would reach the tests.
  set(test_env ${QV_TEST_ENVIRONMENT})
  set(env_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_script}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${test_env}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_script})
endfunction()

# qv_add_fuzz(NAME SOURCES ... [LIBS ...] CORPUS DIR)
# With QV_FUZZ (the ci preset) a libFuzzer executable in build/<preset>/bin, whose replay of the
# seed corpus is a test; in every other build the same replay through a plain main, so that
# every input that once broke the reader stays fixed either way.
function(qv_add_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(QV_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      BUILD_RPATH "${QV_PROG_DIR}")
    # -runs=0: run every input of the corpus once, mutate nothing, write nothing.
    add_test(NAME ${name}.corpus COMMAND ${name} -runs=0 -rss_limit_mb=2048 ${A_CORPUS})
    add_dependencies(qv_fuzzers ${name})
  else()
    add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      BUILD_RPATH "${QV_PROG_DIR}")
    add_test(NAME ${name}.corpus COMMAND ${name} ${A_CORPUS})
  endif()
  set_tests_properties(${name}.corpus PROPERTIES TIMEOUT 120)
  qv_warnings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

# Adds every direct sub-folder of the current source folder that has a CMakeLists.txt.
function(qv_add_subfolders)
  cmake_parse_arguments(A "" "" "EXCEPT" ${ARGN})
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt
       AND NOT entry IN_LIST A_EXCEPT)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
