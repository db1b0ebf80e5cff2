# The asset tests read the lists of names the game asks for from the asset sources.
target_compile_definitions(${name}_tests PRIVATE QUILLO_ASSET_SOURCES="${CMAKE_SOURCE_DIR}/assets")
# The need-bar pictures are drawn offscreen with the SDL backend, as the desktop tests draw.
target_link_libraries(${name}_tests PRIVATE quillo::engine_sdl)
