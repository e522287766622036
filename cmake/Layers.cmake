# libFuzzer build (clang, scripts/fuzz): every library instrumented for coverage and the
# sanitizers; only the fuzz programs link the fuzzer itself.
option(OV_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(OV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Libraries, bottom layer first. util, protocol and messages use the standard library only.
ov_layer(ov_util src/util)
ov_layer(ov_protocol src/protocol)
ov_layer(ov_messages src/messages)
# The journal's entry types and wording, and the capture file format: shared by core and the
# command-line decoder, so standard C++ only.
ov_layer(ov_journal src/journal)
ov_layer(ov_framework src/framework QT)
# Navigation: NMEA 0183 sentences and georeferencing (standard C++ and GeographicLib).
ov_layer(ov_nav src/nav)
ov_layer(ov_core src/core QT)
ov_layer(ov_sim src/sim)
# The adapter that offers the virtual beacon as the port "SIM".
ov_layer(ov_simport src/sim/port QT)


function(ov_link lib)
  get_target_property(_t ${lib} TYPE)
  if(_t STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${lib} INTERFACE ${ARGN})
  else()
    target_link_libraries(${lib} PUBLIC ${ARGN})
  endif()
endfunction()

ov_link(ov_protocol ov_util)
ov_link(ov_messages ov_protocol ov_util)
ov_link(ov_journal ov_protocol ov_util)
ov_link(ov_framework ov_util Qt6::Core)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GEOGRAPHICLIB REQUIRED IMPORTED_TARGET geographiclib)
pkg_check_modules(LIBGPS REQUIRED IMPORTED_TARGET libgps)
ov_link(ov_nav ov_util PkgConfig::GEOGRAPHICLIB)
ov_link(ov_core ov_messages ov_journal ov_framework ov_nav Qt6::Core Qt6::SerialPort Qt6::Network
        PkgConfig::LIBGPS)
ov_link(ov_sim ov_messages ov_protocol ov_util)
ov_link(ov_simport ov_sim ov_core)

target_compile_definitions(ov_framework PUBLIC
  OV_PRODUCT_NAME="${OV_PRODUCT_NAME}" OV_PRODUCT_VERSION="${PROJECT_VERSION}"
  OV_COMPANY_NAME="${OV_COMPANY_NAME}" OV_DESCRIPTION="${OV_DESCRIPTION}"
  OV_COPYRIGHT="${OV_COPYRIGHT}")

if(OV_BUILD_GUI)
  # Multimedia plays the acoustic page's tones.
  find_package(Qt6 REQUIRED COMPONENTS Multimedia)
  ov_layer(ov_ui src/ui QT)
  ov_link(ov_ui ov_core ov_simport Qt6::Widgets Qt6::Charts Qt6::Multimedia)
endif()

# Test support (tests/support): the Qt-free helpers as headers, the wait helper on Qt Core,
# the application harness on core and the main-window fixture on ui, so that a Qt-free test
# program stays Qt-free.
add_library(ov_test_support INTERFACE)
target_include_directories(ov_test_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(ov_test_support INTERFACE ov_util)
add_library(ov_test_wait STATIC tests/support/TestWait.cpp tests/support/TestWait.h)
target_link_libraries(ov_test_wait PUBLIC ov_test_support Qt6::Core)
add_library(ov_test_app STATIC tests/support/TestApp.cpp tests/support/TestApp.h
            tests/support/TestFakePorts.cpp tests/support/TestFakePorts.h)
target_link_libraries(ov_test_app PUBLIC ov_test_wait ov_core ov_simport)
if(OV_BUILD_GUI)
  add_library(ov_test_window STATIC tests/support/TestMainWindow.cpp
              tests/support/TestMainWindow.h)
  target_link_libraries(ov_test_window PUBLIC ov_test_app ov_ui Qt6::Test GTest::gtest)
endif()

ov_tests(ov_test_util tests/util ov_util ov_test_support)
ov_tests(ov_test_protocol tests/protocol ov_protocol ov_test_support)
ov_tests(ov_test_messages tests/messages ov_messages ov_test_support)
ov_tests(ov_test_nav tests/nav ov_nav)
ov_tests(ov_test_framework tests/framework ov_framework ov_messages ov_test_wait)
ov_tests(ov_test_core tests/core ov_core ov_simport ov_test_app)
ov_tests(ov_test_sim tests/sim ov_sim ov_simport ov_test_app)
if(OV_BUILD_GUI)
  ov_tests(ov_test_ui tests/ui ov_ui Qt6::Test ov_test_window)
  # The pages' layout once more at one and a half and at twice the display scale.
  foreach(_scale 150 200)
    math(EXPR _whole "${_scale} / 100")
    math(EXPR _part "${_scale} % 100")
    add_test(NAME OvMainLayoutTest.AtScale${_scale}
             COMMAND ov_test_ui --gtest_filter=OvMainLayoutTest.*)
    set_tests_properties(OvMainLayoutTest.AtScale${_scale} PROPERTIES
      ENVIRONMENT "LC_ALL=C;QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${_whole}.${_part}")
  endforeach()
  ov_tests(ov_test_soak tests/soak ov_ui Qt6::Test ov_test_window)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/soak/SoakTestProperties.cmake)
endif()
ov_tests(ov_test_hardening tests/hardening ov_core ov_simport ov_test_app)
add_subdirectory(fuzz)

# Programs and their end-to-end tests live in apps/ and tests/apps/.
foreach(_app orvane-decode orvane-beacon-sim orvane-ctl orvanetools)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/apps/${_app}/CMakeLists.txt)
    add_subdirectory(apps/${_app})
  endif()
endforeach()
if(TARGET ov_ctl)
  ov_tests(ov_test_ctl tests/ctl ov_ctl ov_test_wait)
  # The end-to-end tests run the programs on a pseudo-terminal.
  if(TARGET ov_test_ctl)
    add_dependencies(ov_test_ctl orvane-ctl orvane-beacon-sim)
  endif()
endif()
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/apps/CMakeLists.txt)
  add_subdirectory(tests/apps)
endif()
if(OV_BUILD_BENCH AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/CMakeLists.txt)
  add_subdirectory(bench)
endif()
