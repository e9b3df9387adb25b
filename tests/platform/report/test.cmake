# The preview's PDF view keeps a little Qt memory until exit; only that is
# suppressed, leak detection stays on for our own code.
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/platform/report/lsan.supp")
