# The asset tests read the lists of names the game asks for from the asset sources.
target_compile_definitions(${name}_tests PRIVATE QUILLO_ASSET_SOURCES="${CMAKE_SOURCE_DIR}/assets")
