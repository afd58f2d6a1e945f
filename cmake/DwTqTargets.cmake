# File discovery: every file of the extension (cpp, h) under the named folders belongs
# to the target, so a new file needs no CMake edit.
function(dwtq_files out ext)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.${ext})
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per folder under tests/ (tests/platform/kernel ->
# test_platform_kernel), so each area builds and runs on its own.
function(dwtq_test_executables root)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*.cpp)
  set(dirs)
  foreach(f IN LISTS all)
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/${root} ${d})
    string(REPLACE "/" "_" name "test_${rel}")
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE dwtq_testkit GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# One executable per .cpp file (benchmarks).
function(dwtq_one_per_file dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(s IN LISTS srcs)
    get_filename_component(name ${s} NAME_WE)
    add_executable(${name} ${s})
    target_link_libraries(${name} PRIVATE dwtq_testkit ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${dir})
  endforeach()
endfunction()

# libFuzzer targets: one per .cpp file, clang only.
function(dwtq_fuzz_targets dir)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DWTQ_FUZZ=ON needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  # `dwtq_fuzz` builds the targets alone (CI runs them; the tests run elsewhere).
  add_custom_target(dwtq_fuzz)
  foreach(s IN LISTS srcs)
    get_filename_component(name ${s} NAME_WE)
    add_executable(${name} ${s})
    add_dependencies(dwtq_fuzz ${name})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE dwtq_testkit)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${dir})
  endforeach()
endfunction()

# The library's layers, bottom first: one object library each (dwtq_<folder>) of every
# .cpp under the folder, seeing only dwtq_platform and the layers before it. Each layer
# also gets a link check, a shared library of its objects and those of the layers below,
# linked with no undefined symbols: a call up into a higher layer breaks the build,
# which it would not inside the one shared DwTq. The object libraries go to `out`.
function(dwtq_layers out)
  # Clang links no sanitizer runtime into a shared library; the checks take its shared
  # runtime, which defines what instrumented code calls (they are never loaded).
  set(runtime)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (DWTQ_SANITIZE OR DWTQ_FUZZ))
    set(runtime -shared-libsan)
  endif()
  set(below)
  foreach(layer IN LISTS ARGN)
    dwtq_files(srcs cpp ${layer})
    add_library(dwtq_${layer} OBJECT ${srcs})
    target_compile_options(dwtq_${layer} PRIVATE ${DWTQ_COVERAGE})
    target_link_libraries(dwtq_${layer} PUBLIC ${below} dwtq_platform OpenSSL::Crypto)
    list(APPEND below dwtq_${layer})

    add_library(dwtq_${layer}_linkcheck SHARED)
    target_link_libraries(dwtq_${layer}_linkcheck PRIVATE ${below})
    target_link_options(dwtq_${layer}_linkcheck PRIVATE LINKER:--no-undefined ${runtime})
    set_target_properties(dwtq_${layer}_linkcheck PROPERTIES LINKER_LANGUAGE CXX)
  endforeach()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

# Checks, whenever either file changes, that the program `target` is built from is shown
# whole in `readme`: the fenced ```cpp block after the line `heading` holds its text
# exactly. A difference fails the build.
function(dwtq_readme_program target readme heading)
  get_target_property(sources ${target} SOURCES)
  list(GET sources 0 source)
  get_filename_component(source ${source} ABSOLUTE)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_in_readme.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/${readme} -DSOURCE=${source} -DHEADING=${heading}
            -P ${PROJECT_SOURCE_DIR}/cmake/ReadmeProgram.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/${readme} ${source} ${PROJECT_SOURCE_DIR}/cmake/ReadmeProgram.cmake
    COMMENT "Checking that ${readme} shows ${source}"
    VERBATIM)
  add_custom_target(${target}_in_readme DEPENDS ${stamp})
  add_dependencies(${target} ${target}_in_readme)
endfunction()
