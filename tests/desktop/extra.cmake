# The desktop tests draw with the SDL backend and reach the desktop program's host and options.
target_link_libraries(${name}_tests PRIVATE quillo::engine_sdl quillo_desktop_core)
