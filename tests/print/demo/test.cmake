# The demo server's own fixtures, printed through the program's engine.
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
set_property(TEST ${test_target} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/print/pdf/lsan.supp")
