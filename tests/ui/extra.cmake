# The layout fixtures of the UI tests live beside them.
target_compile_definitions(${name}_tests PRIVATE QUILLO_UI_TEST_DATA="${dir}/data")
