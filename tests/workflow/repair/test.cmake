# QtWebEngine: own label; its own code trips ASan's new-delete check and keeps
# memory until exit, so leak detection is off for this program only.
set_property(TEST ${test_target} APPEND PROPERTY LABELS webengine)
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
# The repair order's round trip against the demo server's own fixtures.
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
