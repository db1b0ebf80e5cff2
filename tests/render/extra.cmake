# The renderer's tests draw with the SDL backend's software renderer.
target_link_libraries(${name}_tests PRIVATE quillo::engine_sdl)
