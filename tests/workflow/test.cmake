# The transfer order prints into the PDF window: only Qt's own PDF view memory
# is suppressed; leak detection stays on for our code.
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/print/pdf/lsan.supp")
