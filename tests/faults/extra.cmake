# The kill point: a library preloaded into quillo-sim that kills it at a chosen file operation.
# It is plain C and not instrumented even in sanitizer builds: a preloaded library must not need
# the sanitizer runtime, which the program itself brings.
add_library(quillo_killpoint SHARED ${dir}/killpoint/KillPoint.c)
set_target_properties(quillo_killpoint PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra;-Werror" LINK_OPTIONS "")
target_link_libraries(quillo_killpoint PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${name}_tests quillo_killpoint quillo-sim)
target_compile_definitions(${name}_tests PRIVATE QUILLO_KILLPOINT_LIB="$<TARGET_FILE:quillo_killpoint>")
