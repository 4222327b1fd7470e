# Every folder's sources are globbed so that adding a file needs no edit here.
set(HR_WARNINGS -Wall -Wextra -Wpedantic -Werror)

# Build time: each library and test program compiles in unity batches (see ARCHITECTURE.md,
# "Build time"). File-local names (anonymous namespaces) must therefore be unique within a
# library or test program.
function(hr_unity name)
    if(HR_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${HR_UNITY_BATCH})
    endif()
endfunction()

# hr_glob_sources(OUT dir...): the .cpp files below the folders.
function(hr_glob_sources out)
    set(sources)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# hr_library(NAME DIRS dir... DEPS target... [PRIVATE_DEPS target...]): PRIVATE_DEPS are
# linked but their headers stay the library's own (a user that includes them fails to compile).
function(hr_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
    hr_glob_sources(sources ${ARG_DIRS})
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_compile_options(${name} PRIVATE ${HR_WARNINGS})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
        hr_unity(${name})
    else()
        # A folder not written yet: keeps the dependency graph whole.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# hr_test(NAME DIRS dir... DEPS target...): one test program per folder of tests.
function(hr_test name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    hr_glob_sources(sources ${ARG_DIRS})
    # Fixtures that several programs share are compiled once, in a library of their own.
    if(HR_SHARED_TEST_SOURCES)
        list(REMOVE_ITEM sources ${HR_SHARED_TEST_SOURCES})
    endif()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${HR_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} hr_test_support GTest::gtest_main GTest::gmock)
    hr_unity(${name})
    if(HR_UNITY)
        # A unity batch includes the test files, so their fixtures in anonymous namespaces
        # would count as types of a header.
        target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600
        ENVIRONMENT "HR_BUNDLE_DIR=${PROJECT_BINARY_DIR}/bundle")
endfunction()

# hr_fuzz_target(NAME SOURCES file... DEPS target...): a libFuzzer program (HR_FUZZ builds
# only). Sources are relative to tests/fuzz; its seed corpus is tests/fuzz/corpus/NAME/.
# scripts/fuzz runs every target listed here.
function(hr_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${HR_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
    add_dependencies(fuzz ${name})
    set_property(GLOBAL APPEND PROPERTY HR_FUZZ_TARGETS ${name})
endfunction()
