# q9_add_test(NAME SOURCES... [LIBS ...]): a GoogleTest program run under Wine, each
# case its own CTest test. Discovery happens at test time, inside the Wine session.
# The program announces its start (tests/support/test_main.cpp), so that scripts/wine-run
# can tell when Wine ended it before it ran.
# Every case takes a whole Wine session (display, keyboard, registry: the resource
# "wine_session"), which scripts/wine-tests hands out, one case at a time per session.
function(q9_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest q9testmain)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/wine-run;--announced")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    # A skipped test fails its program (tests/support/test_main.cpp); CTest's own rule
    # would count it as skipped, so it gets a pattern that no test prints.
    PROPERTIES RESOURCE_GROUPS wine_session:1 SKIP_REGULAR_EXPRESSION "^no test is skipped here$" ${T_PROPERTIES})
endfunction()
