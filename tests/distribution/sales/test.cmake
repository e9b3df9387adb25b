# The demo server's replies are tried through the windows as well.
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
# The order's print opens a PDF window: only Qt's own PDF view memory is
# suppressed, leak detection stays on for our code.
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/print/pdf/lsan.supp")
