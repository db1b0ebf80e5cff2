# The script parser in-process, and the built quillo-sim program playing the shop and the events.
target_link_libraries(${name}_tests PRIVATE quillo_sim_core)
add_dependencies(${name}_tests quillo-sim)
