# The play tests drive the whole game in-process through the simulator's runner.
target_link_libraries(${name}_tests PRIVATE quillo_sim_core)
