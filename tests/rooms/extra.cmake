# The scenario tests drive the whole game in-process through the simulator's runner, and run the
# built simulator on the example script.
target_link_libraries(${name}_tests PRIVATE quillo_sim_core)
add_dependencies(${name}_tests quillo-sim)
target_compile_definitions(${name}_tests PRIVATE QUILLO_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
# The scripted tour and the dumps it must give (RoomTourTest.cpp).
target_compile_definitions(${name}_tests PRIVATE QUILLO_ROOMS_TOUR_DIR="${dir}/tour")
