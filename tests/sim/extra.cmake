# The parser and runner in-process, and the built program for the scenario tests.
target_link_libraries(${name}_tests PRIVATE quillo_sim_core)
add_dependencies(${name}_tests quillo-sim)
