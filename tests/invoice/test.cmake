target_link_libraries(${test_target} PRIVATE zantor_demoserver)
# The prints open PDF windows: only Qt's own PDF view memory is suppressed,
# as in the PDF window's tests; leak detection stays on for our code.
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/print/pdf/lsan.supp")
