# The desktop tests draw with the SDL backend and reach the desktop program's host and options.
target_link_libraries(${name}_tests PRIVATE quillo::engine_sdl quillo_desktop_core)

# The real desktop game under Xvfb, driven with xdotool (xvfb_play.sh); skipped where the X tools
# are missing. It reads the saved name back with quillo-sim.
add_dependencies(${name}_tests quillo-desktop quillo-sim)
add_test(NAME desktop_xvfb_play
         COMMAND bash ${dir}/xvfb_play.sh ${CMAKE_BINARY_DIR}/bin ${CMAKE_CURRENT_BINARY_DIR}/desktop-xvfb)
set_tests_properties(desktop_xvfb_play PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 200)
