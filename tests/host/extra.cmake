# The include test reads the host folder's sources.
target_compile_definitions(${name}_tests PRIVATE QUILLO_HOST_SOURCES="${CMAKE_SOURCE_DIR}/host")

# The JNI tests run the game as a phone does: loaded from the shared library libquillo.so, beside a
# real JVM in which fixture classes at the host's class paths stand in for the Java host. The test
# program then links the game only through that library, so that the process holds one copy of it
# (the one the JVM's System.load finds already loaded). Without a JDK the JNI tests are skipped.
if(TARGET quillo)
  find_package(Java 17 COMPONENTS Development)
  find_package(JNI COMPONENTS JVM)
endif()
if(TARGET quillo AND Java_Development_FOUND AND JNI_FOUND)
  include(UseJava)
  file(GLOB host_fixture_sources CONFIGURE_DEPENDS ${dir}/java/com/tolvana/quillo/*.java)
  add_jar(host_fixtures SOURCES ${host_fixture_sources} OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/host)
  get_target_property(host_fixtures_jar host_fixtures JAR_FILE)
  set_property(TARGET ${name}_tests PROPERTY LINK_LIBRARIES
    quillo GTest::gtest GTest::gmock GTest::gtest_main ${CMAKE_DL_LIBS})
  add_dependencies(${name}_tests host_fixtures)
  target_compile_definitions(${name}_tests PRIVATE
    QUILLO_HOST_JNI_TESTS=1
    QUILLO_FIXTURE_JAR="${host_fixtures_jar}"
    QUILLO_LIBQUILLO="$<TARGET_FILE:quillo>"
    QUILLO_LIBJVM="${JAVA_JVM_LIBRARY}")
else()
  message(STATUS "host_tests: no JDK, the JNI tests will be skipped")
endif()
