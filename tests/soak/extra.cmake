# The soak's runner in-process, and the built programs for the end-to-end checks (quillo-soak, and
# quillo-sim for replaying a failure's script).
target_link_libraries(${name}_tests PRIVATE quillo_soak_core)
add_dependencies(${name}_tests quillo-soak quillo-sim)
