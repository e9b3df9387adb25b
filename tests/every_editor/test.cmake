# Every editor against the demo server, logged in as the demo user through
# the window walk's world. QtWebEngine shows the start-up's pages: its own
# label, and leak detection off for this program as for the window walk.
target_sources(${test_target} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../every_window/everywindow_fixture.cpp)
target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../every_window)
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
target_compile_definitions(${test_target} PRIVATE
    ZANTOR_EDITOR_PICTURES="${CMAKE_CURRENT_BINARY_DIR}/every-editor-pictures"
    ZANTOR_EDITOR_FINDINGS="${CMAKE_CURRENT_BINARY_DIR}/every-editor-pictures/findings.md")
set_property(TEST ${test_target} APPEND PROPERTY LABELS webengine)
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/../every_window/screen.json"
    "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
