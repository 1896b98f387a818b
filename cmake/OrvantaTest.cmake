# Naming: a suite is one file tst_<subject>.cpp, the subject in lower case and
# run together (tst_frmmain for frmMain, tst_agentfile for the agent file), in
# the folder of tests/ that mirrors where its subject lives (tests/tools for the
# programs in tools/). Its target and its ctest name are the file's name
# without .cpp, so `ctest -R tst_agentfile` runs what tst_agentfile.cpp holds.
#
# orvanta_add_test(NAME SOURCES... [LIBS ...] [DESKTOP | NO_DISPLAY]) adds one
# QtTest suite to ctest, with the application folder of the build tree.
# DESKTOP suites show windows that take the keyboard focus; they never run side
# by side on the one display, even under ctest -j. NO_DISPLAY suites test what
# needs no display (QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN): they get only the
# display-free test support and run with no display to reach, so a window or a
# page engine made on their way fails them.
function(orvanta_add_test name)
    cmake_parse_arguments(T "DESKTOP;NO_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
    if(T_DESKTOP AND T_NO_DISPLAY)
        message(FATAL_ERROR "${name}: a suite is either DESKTOP or NO_DISPLAY")
    endif()
    if(T_NO_DISPLAY)
        set(support orvanta_test_core)
    else()
        set(support orvanta_test_ui)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${support} Qt6::Test ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
    target_compile_definitions(${name} PRIVATE
        ORVANTA_TEST_APP_DIR="${ORVANTA_APP_DIR}"
        ORVANTA_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_MEDIA_BACKEND=gstreamer;ORVANTA_APP_DIR=${ORVANTA_APP_DIR}")
    if(T_DESKTOP)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop)
    endif()
    if(T_NO_DISPLAY)
        # The X platform, named outright, with no server to connect to.
        set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION
            "DISPLAY=unset:;WAYLAND_DISPLAY=unset:;QT_QPA_PLATFORM=set:xcb")
    endif()
    add_dependencies(${name} orvanta_assets)
endfunction()
