target_link_libraries(${test_target} PRIVATE zantor_demoserver)
