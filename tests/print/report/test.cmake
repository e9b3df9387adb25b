# The report engine's preview keeps a little Qt memory until exit; only that
# is suppressed.
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/platform/report/lsan.supp")
