# The play tests drive the whole game in-process through the simulator's runner; the soak's check
# of the end-of-game contract is tested here too.
target_link_libraries(${name}_tests PRIVATE quillo_sim_core quillo_soak_core)
