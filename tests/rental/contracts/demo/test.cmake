# The contract windows against the demo server's own fixtures (what "./dev run" shows).
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
# QtWebEngine shows the hand-over pages: as for the contract tests.
set_property(TEST ${test_target} APPEND PROPERTY LABELS webengine)
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
