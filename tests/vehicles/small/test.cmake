# The small windows against the demo server's own fixtures (what "./dev run" shows).
target_link_libraries(${test_target} PRIVATE zantor_demoserver)
