# Naming: a suite is one file tst_<subject>.cpp, the subject in lower case and
# run together (tst_frmmain for frmMain, tst_agentfile for the agent file), in
# the folder of tests/ that mirrors where its subject lives (tests/tools for the
# programs in tools/). Its target and its ctest name are the file's name
# without .cpp, so `ctest -R tst_agentfile` runs what tst_agentfile.cpp holds.
#
# orvanta_add_test(NAME SOURCES... [LIBS ...] [DESKTOP]) adds one QtTest suite to
# ctest, with the application folder of the build tree. DESKTOP suites show
# windows that take the keyboard focus; they never run side by side on the one
# display, even under ctest -j.
function(orvanta_add_test name)
    cmake_parse_arguments(T "DESKTOP" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE orvanta_test_ui Qt6::Test ${T_LIBS})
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
    add_dependencies(${name} orvanta_assets)
endfunction()
