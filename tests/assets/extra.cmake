# The asset tests read the lists of names the game asks for from the asset sources.
target_compile_definitions(${name}_tests PRIVATE QUILLO_ASSET_SOURCES="${CMAKE_SOURCE_DIR}/assets")
# The need-bar pictures are drawn offscreen with the SDL backend, as the desktop tests draw.
target_link_libraries(${name}_tests PRIVATE quillo::engine_sdl)
# The sounds are decoded with Debian's libmpg123 and loaded with SDL_mixer, decoders the project
# did not write, and compared with the synthesised samples kept among the test fixtures.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ASSETS_TEST_MPG123 REQUIRED IMPORTED_TARGET libmpg123)
find_package(SDL2_mixer REQUIRED)
target_link_libraries(${name}_tests PRIVATE PkgConfig::ASSETS_TEST_MPG123 SDL2_mixer::SDL2_mixer)
target_compile_definitions(${name}_tests PRIVATE QUILLO_FIXTURE_ROOT="${QUILLO_FIXTURE_ROOT}")
