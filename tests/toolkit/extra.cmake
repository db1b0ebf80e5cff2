# The include rules are read from the sources (IncludeRulesTest.cpp).
target_compile_definitions(${name}_tests PRIVATE QUILLO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
