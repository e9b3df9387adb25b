# The demo server's replies are tried through the windows as well.
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
