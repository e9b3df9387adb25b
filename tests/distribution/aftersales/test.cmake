# The demo server's replies are tried through the windows as well.
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
# The claim print opens the PDF window: only Qt's own PDF view memory is
# suppressed, as in the print tests.
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/print/pdf/lsan.supp")
