# The routines open PDF windows: the same Qt-only suppressions as their tests.
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/print/pdf/lsan.supp")
