# Shared settings for every target of the project.

add_library(quillery_options INTERFACE)
target_compile_options(quillery_options INTERFACE -Wall -Wextra)
option(QUILLERY_WERROR "Treat compiler warnings as errors" OFF)
if(QUILLERY_WERROR)
  target_compile_options(quillery_options INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports std::string's own copies (`"text" + std::string`, a moved string) as overlapping or out of
  # bounds once they are inlined at -O2 and above (GCC bugs 105329, 105651): a false positive in
  # the standard library, never in our code. The sanitizer build checks real bounds at run time.
  target_compile_options(quillery_options INTERFACE -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endif()
target_include_directories(quillery_options INTERFACE ${PROJECT_SOURCE_DIR})
if(QUILLERY_SANITIZE)
  target_compile_options(quillery_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillery_options INTERFACE -fsanitize=address,undefined)
endif()

# Full builds on a small machine: each target's sources compiled in batches, and the standard, Qt
# and GoogleTest headers precompiled once per kind of target and reused by every target of that kind.
option(QUILLERY_UNITY "Compile each target's sources in batches of eight" OFF)
option(QUILLERY_PCH "Precompile the headers most files include" ON)
if(QUILLERY_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Lets ccache keep the results of files compiled with a precompiled header.
  target_compile_options(quillery_options INTERFACE -fpch-preprocess)
endif()
if(QUILLERY_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# A test's own code gains nothing from -O3 but costs the build a third of its time; the code it
# tests keeps the build's level. Test precompiled headers take the same level, or GCC refuses them.
set(QUILLERY_TEST_OPTIMIZATION $<$<CONFIG:Release>:-O1>)

set(QUILLERY_PCH_STD <algorithm> <cstdint> <functional> <map> <memory> <optional> <string> <string_view> <vector>)
set(QUILLERY_PCH_QT <QtWidgets/QtWidgets>)
set(QUILLERY_PCH_TEST <gtest/gtest.h>)

# quillery_pch_carriers(): after the packages are found, one small library per kind of target
# (plain, Qt, test, Qt test) that compiles that kind's precompiled header; the others reuse it.
function(quillery_pch_carriers)
  if(NOT QUILLERY_PCH)
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/pch_carrier.cpp)
  file(WRITE ${source} "// Compiled only for its precompiled header.\n")
  set(kinds core test)
  if(QUILLERY_GUI)
    list(APPEND kinds qt qt_test)
  endif()
  foreach(kind ${kinds})
    add_library(quillery_pch_${kind} STATIC ${source})
    set_target_properties(quillery_pch_${kind} PROPERTIES UNITY_BUILD OFF)
    target_link_libraries(quillery_pch_${kind} PUBLIC quillery_options)
    set(headers ${QUILLERY_PCH_STD})
    if(kind MATCHES "qt")
      target_link_libraries(quillery_pch_${kind} PUBLIC Qt6::Widgets Qt6::PrintSupport)
      list(APPEND headers ${QUILLERY_PCH_QT})
    endif()
    if(kind MATCHES "test")
      target_link_libraries(quillery_pch_${kind} PUBLIC GTest::gtest)
      target_compile_options(quillery_pch_${kind} PRIVATE ${QUILLERY_TEST_OPTIMIZATION})
      list(APPEND headers ${QUILLERY_PCH_TEST})
    endif()
    target_precompile_headers(quillery_pch_${kind} PRIVATE ${headers})
  endforeach()
endfunction()

# quillery_reuse_pch(TARGET KIND): TARGET compiles with KIND's precompiled header.
function(quillery_reuse_pch target kind)
  if(QUILLERY_PCH)
    target_precompile_headers(${target} REUSE_FROM quillery_pch_${kind})
  endif()
endfunction()

# The kind of precompiled header for a target linking LIBS: Qt when it links Qt itself or one of
# our libraries that does (Qt's compile options, -fPIC among them, reach it through that library).
function(quillery_pch_kind_of out)
  set(kind core)
  foreach(lib ${ARGN})
    if(lib MATCHES "^Qt6::")
      set(kind qt)
    elseif(TARGET ${lib})
      get_target_property(usesQt ${lib} QUILLERY_USES_QT)
      if(usesQt)
        set(kind qt)
      endif()
    endif()
  endforeach()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# Window code keeps file-local layout constants under the same names (kMargin, kButtonWidth), so
# only the plain layers are compiled in batches.
function(quillery_unity_for target kind)
  if(kind MATCHES "qt")
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  endif()
endfunction()

# quillery_library(NAME SOURCES... [LIBS ...]): a static library of the project.
function(quillery_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC quillery_options ${ARG_LIBS})
  quillery_pch_kind_of(kind ${ARG_LIBS})
  if(kind STREQUAL "qt")
    set_target_properties(${name} PROPERTIES QUILLERY_USES_QT ON)
  endif()
  quillery_reuse_pch(${name} ${kind})
  quillery_unity_for(${name} ${kind})
endfunction()

# quillery_test(NAME [GUI] SOURCES... [LIBS ...] [LABELS ...]): one GoogleTest program, one CTest
# entry. GUI tests get a main that makes a QApplication (offscreen). The sanitizer build has no GUI
# and runs every test it has.
function(quillery_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main qt_test_main)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(test_${name} PRIVATE quillery_options test_support ${ARG_LIBS} GTest::gtest ${main})
  target_compile_options(test_${name} PRIVATE ${QUILLERY_TEST_OPTIMIZATION})
  quillery_pch_kind_of(kind ${ARG_LIBS})
  if(ARG_GUI OR kind STREQUAL "qt")
    quillery_reuse_pch(test_${name} qt_test)
    quillery_unity_for(test_${name} qt_test)
  else()
    quillery_reuse_pch(test_${name} test)
  endif()
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLERY_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    TIMEOUT 600)
endfunction()

# quillery_xvfb_test(NAME TARGET [ENVIRONMENT VAR=VALUE...]): runs a test executable again under a
# real X server (xvfb-run, a 1024 x 768 screen) so its screenshots show what a person sees; nothing
# when xvfb-run is missing.
function(quillery_xvfb_test name target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:${target}>)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;${ARG_ENVIRONMENT}" TIMEOUT 300)
endfunction()

# quillery_bench(TOPIC SOURCES... [LIBS ...]): the executable bench_TOPIC.
function(quillery_bench topic)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${topic} ${ARG_SOURCES})
  target_link_libraries(bench_${topic} PRIVATE quillery_options bench_support ${ARG_LIBS})
  quillery_pch_kind_of(kind ${ARG_LIBS})
  quillery_reuse_pch(bench_${topic} ${kind})
  quillery_unity_for(bench_${topic} ${kind})
endfunction()

# quillery_fuzz_target(NAME SOURCE LIBS...): a libFuzzer executable (clang, QUILLERY_FUZZ); its
# corpus is kept under tests/fuzz/ and replayed by ctest.
function(quillery_fuzz_target name source)
  if(NOT QUILLERY_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE quillery_options test_support ${ARGN})
endfunction()

# quillery_tool_test(NAME SCRIPT TIMEOUT): a shell script driving quillery-tool, as a person or a
# crash run would.
function(quillery_tool_test name script timeout)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} $<TARGET_FILE:quillery-tool>)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt. GUI-only
# folders (named in QUILLERY_GUI_FOLDERS) are skipped when the GUI is off; the folders that also
# hold Qt-free code (QUILLERY_CORE_FOLDERS) are always added and leave out their Qt parts themselves.
set(QUILLERY_GUI_FOLDERS designer find reports platform_ui)
set(QUILLERY_CORE_FOLDERS app records)
function(quillery_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      if(NOT QUILLERY_GUI AND child IN_LIST QUILLERY_GUI_FOLDERS)
        continue()
      endif()
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
