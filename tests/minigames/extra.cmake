# The play tests drive the whole game in-process through the simulator's runner; the soak's check
# of the end-of-game contract is tested here too; the result's kill test runs the built quillo-sim
# with the faults tests' kill point preloaded.
target_link_libraries(${name}_tests PRIVATE quillo_sim_core quillo_soak_core)
add_dependencies(${name}_tests quillo_killpoint quillo-sim)
target_compile_definitions(${name}_tests PRIVATE QUILLO_KILLPOINT_LIB="$<TARGET_FILE:quillo_killpoint>")
