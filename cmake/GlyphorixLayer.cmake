# One static library per source folder, built from every .cpp in it except tests (*_test.cpp) and
# a program entry (main.cpp). The tests of the folder form one GoogleTest program run by CTest.
# Subfolders are separate libraries with their own CMakeLists.txt unless RECURSE is given.
#
#   glyphorix_layer(NAME <name> [DEPS <libs...>] [QT] [RECURSE] [PROGRAM <exe name>])
#
# QT turns on moc and runs the folder's tests on the offscreen platform. PROGRAM builds main.cpp
# into an executable of that name in build/bin.
function(glyphorix_layer)
  cmake_parse_arguments(L "QT;RECURSE" "NAME;PROGRAM" "DEPS" ${ARGN})
  set(lib glyphorix_${L_NAME})

  if(L_RECURSE)
    set(glob GLOB_RECURSE)
  else()
    set(glob GLOB)
  endif()
  file(${glob} all_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(lib_sources ${all_sources})
  list(FILTER lib_sources EXCLUDE REGEX "(_test\\.cpp|/main\\.cpp)$")
  set(test_sources ${all_sources})
  list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")

  set(cpp_sources ${lib_sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(cpp_sources)
    add_library(${lib} STATIC ${lib_sources})
    target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${lib} PUBLIC ${L_DEPS})
    if(L_QT)
      set_target_properties(${lib} PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()
  else()
    add_library(${lib} INTERFACE)
    target_include_directories(${lib} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${lib} INTERFACE ${L_DEPS})
  endif()

  if(L_PROGRAM AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_executable(${L_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    target_link_libraries(${L_PROGRAM} PRIVATE ${lib})
    if(L_QT)
      set_target_properties(${L_PROGRAM} PROPERTIES AUTOMOC ON)
    endif()
  endif()

  if(GLYPHORIX_BUILD_TESTS AND test_sources)
    set(test_exe ${L_NAME}_tests)
    add_executable(${test_exe} ${test_sources})
    target_compile_definitions(${test_exe} PRIVATE
      GLYPHORIX_FIXTURES_DIR="${GLYPHORIX_FIXTURES_DIR}"
      GLYPHORIX_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
    if(L_QT)
      set_target_properties(${test_exe} PROPERTIES AUTOMOC ON)
      target_link_libraries(${test_exe} PRIVATE ${lib} glyphorix_qt_test_main GTest::gtest GTest::gmock)
      set(test_env "QT_QPA_PLATFORM=offscreen")
    else()
      target_link_libraries(${test_exe} PRIVATE ${lib} GTest::gtest_main GTest::gmock)
      set(test_env "")
    endif()
    gtest_discover_tests(${test_exe}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "${test_env}" TIMEOUT 300
                 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
endfunction()
