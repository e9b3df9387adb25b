# The real program against the stand-in server program: its own label, and
# QtWebEngine's settings for the program it starts (see tests/net/web).
# The scenarios and their invented data live in the library of drivers/,
# never in the shipped program; zantor-e2e is the program with them
# registered.
file(GLOB story_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/drivers/*.cpp
     ${CMAKE_CURRENT_LIST_DIR}/drivers/*.h)
list(FILTER story_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(zantor_e2e_drivers STATIC ${story_sources})
target_link_libraries(zantor_e2e_drivers PUBLIC zantor_app)
add_executable(zantor-e2e ${CMAKE_CURRENT_LIST_DIR}/drivers/main.cpp)
target_link_libraries(zantor-e2e PRIVATE zantor_e2e_drivers)
set_target_properties(zantor-e2e PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(${test_target} zantor zantor-e2e zantor-testserver)
target_compile_definitions(${test_target} PRIVATE
    ZANTOR_BIN="$<TARGET_FILE:zantor>"
    ZANTOR_E2E_BIN="$<TARGET_FILE:zantor-e2e>"
    ZANTOR_TESTSERVER_BIN="$<TARGET_FILE:zantor-testserver>"
    ZANTOR_E2E_ARTEFACTS="${CMAKE_CURRENT_BINARY_DIR}/e2e-artefacts")
set_property(TEST ${test_target} APPEND PROPERTY LABELS e2e)
# Four runs of the real program; on a loaded machine one takes a few minutes.
set_property(TEST ${test_target} PROPERTY TIMEOUT 900)
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
