# The real program against the stand-in server program: its own label, and
# QtWebEngine's settings for the program it starts (see tests/net/web). The
# program with the drivers, zantor-e2e, is built in drivers/.
add_dependencies(${test_target} zantor zantor-e2e zantor-testserver)
target_compile_definitions(${test_target} PRIVATE
    ZANTOR_E2E_BIN="$<TARGET_FILE:zantor-e2e>"
    ZANTOR_TESTSERVER_BIN="$<TARGET_FILE:zantor-testserver>"
    ZANTOR_SHIPPED_FILES="$<TARGET_FILE:zantor>|$<TARGET_FILE:zantor_app>|$<TARGET_FILE:zantor_net>|$<TARGET_FILE:zantor_core>|$<TARGET_FILE:zantor_platform>"
    ZANTOR_E2E_ARTEFACTS="${CMAKE_CURRENT_BINARY_DIR}/e2e-artefacts")
set_property(TEST ${test_target} APPEND PROPERTY LABELS e2e)
# Four runs of the real program; on a loaded machine one takes a few minutes.
set_property(TEST ${test_target} PROPERTY TIMEOUT 900)
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
