# Every window against the demo server's fixtures, logged in as the demo user.
# QtWebEngine shows the start-up's pages: its own label, and its own code
# trips ASan's new-delete check and keeps memory until exit, so leak
# detection is off for this program only. The offscreen screen is as large as
# the largest main window the test uses; the pictures go to a folder of the
# build.
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
target_compile_definitions(${test_target} PRIVATE
    ZANTOR_WINDOW_PICTURES="${CMAKE_CURRENT_BINARY_DIR}/every-window-pictures"
    ZANTOR_FINDINGS_REPORT="${CMAKE_CURRENT_BINARY_DIR}/every-window-findings.md"
    ZANTOR_BOX_PICTURES="${CMAKE_CURRENT_BINARY_DIR}/every-box-pictures"
    ZANTOR_BOX_FINDINGS="${CMAKE_CURRENT_BINARY_DIR}/every-box-findings.md")
set_property(TEST ${test_target} APPEND PROPERTY LABELS webengine)
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/screen.json"
    "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
