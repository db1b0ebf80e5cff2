# The animation, particle and shape fixtures live beside the tests.
target_compile_definitions(${name}_tests PRIVATE QUILLO_CONTENT_TEST_DATA="${dir}/data")
