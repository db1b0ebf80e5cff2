# The desktop tests draw with the SDL backend and reach the desktop program's host and options.
# The desktop host (host/DesktopHost.cpp) is in the game library: it comes after the desktop core
# that builds on it.
target_link_libraries(${name}_tests PRIVATE quillo::engine_sdl quillo_desktop_core quillo::game)

# The real desktop game under Xvfb, driven with xdotool (xvfb_play.sh); skipped where the X tools
# are missing. It reads the saved name back with quillo-sim.
add_dependencies(${name}_tests quillo-desktop quillo-sim)
add_test(NAME desktop_xvfb_play
         COMMAND bash ${dir}/xvfb_play.sh ${CMAKE_BINARY_DIR}/bin ${CMAKE_CURRENT_BINARY_DIR}/desktop-xvfb)
set_tests_properties(desktop_xvfb_play PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 200)

# The backends reach the application only through the backend interface.
add_test(NAME desktop_backend_includes COMMAND bash ${dir}/backend_includes.sh ${CMAKE_SOURCE_DIR})

# Without a display the program says what to do instead and exits with a non-zero status.
add_test(NAME desktop_no_display
         COMMAND bash ${dir}/no_display.sh $<TARGET_FILE:quillo-desktop> ${CMAKE_CURRENT_BINARY_DIR}/desktop-no-display)
set_tests_properties(desktop_no_display PROPERTIES TIMEOUT 30)

# The notifier's test plays the desktop's notification server on a private bus.
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(DESKTOP_TEST_DBUS IMPORTED_TARGET dbus-1)
endif()
if(DESKTOP_TEST_DBUS_FOUND)
  target_link_libraries(${name}_tests PRIVATE PkgConfig::DESKTOP_TEST_DBUS)
  target_compile_definitions(${name}_tests PRIVATE QUILLO_HAVE_DBUS=1)
else()
  target_compile_definitions(${name}_tests PRIVATE QUILLO_HAVE_DBUS=0)
endif()
