# The simulator's runner in-process (golden replays and odd moments through script commands) and
# the offscreen renderer for its `shot`.
target_link_libraries(${name}_tests PRIVATE quillo_sim_core quillo::engine_sdl)
target_compile_definitions(${name}_tests PRIVATE QUILLO_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
