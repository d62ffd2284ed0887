# The browser pane's tests on Windows: the real control in the real main window, run under wine in the
# build's own prefix. The GUI needs a display (xvfb-run around ctest).
add_executable(browser_pane_tests
  windows/browser_pane_test.cpp
  windows/browser_pane_test_main.cpp
  support/recording_http_server.cpp
  support/toolkit_wait.cpp
)
target_link_libraries(browser_pane_tests PRIVATE app project_warnings GTest::gtest ws2_32)
target_include_directories(browser_pane_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
set_target_properties(browser_pane_tests PROPERTIES
  CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_SOURCE_DIR}/windows/with_wine.sh;${CMAKE_BINARY_DIR}/wineprefix")
# Once with wine's code page 1252 and once with 932, the users' own. Only the 64-bit build's: wine here
# cannot run a 32-bit program and would report success.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  gtest_discover_tests(browser_pane_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES RUN_SERIAL TRUE TIMEOUT 120 ENVIRONMENT LANG=C.UTF-8)
  gtest_discover_tests(browser_pane_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_SUFFIX " [cp932]"
    PROPERTIES RUN_SERIAL TRUE TIMEOUT 120 ENVIRONMENT LANG=ja_JP.UTF-8)
endif()
# One test starts the program itself.
target_compile_definitions(browser_pane_tests PRIVATE MIRUNEA_PROGRAM="$<TARGET_FILE:mirunea>")
add_dependencies(browser_pane_tests mirunea)
