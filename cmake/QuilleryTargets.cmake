# Shared settings for every target of the project.

add_library(quillery_options INTERFACE)
target_compile_options(quillery_options INTERFACE -Wall -Wextra)
target_include_directories(quillery_options INTERFACE ${PROJECT_SOURCE_DIR})
if(QUILLERY_SANITIZE)
  target_compile_options(quillery_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillery_options INTERFACE -fsanitize=address,undefined)
endif()

# quillery_library(NAME SOURCES... [LIBS ...]): a static library of the project.
function(quillery_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC quillery_options ${ARG_LIBS})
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
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt. GUI-only
# folders (named in QUILLERY_GUI_FOLDERS) are skipped when the GUI is off; the folders that also
# hold Qt-free code (QUILLERY_CORE_FOLDERS) are always added and leave out their Qt parts themselves.
set(QUILLERY_GUI_FOLDERS find reports platform_ui)
set(QUILLERY_CORE_FOLDERS app designer records)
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
