# Fixtures for the importer tests, and a second, sanitized build of the importers with
# their tests. Included from tests/content once import tests exist.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(import_fixture_dir ${CMAKE_CURRENT_BINARY_DIR}/import_fixtures)
set(import_fixture_script ${CMAKE_CURRENT_LIST_DIR}/make_import_fixtures.py)
add_custom_command(
    OUTPUT ${import_fixture_dir}/.made
    COMMAND Python3::Interpreter ${import_fixture_script} ${import_fixture_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${import_fixture_dir}/.made
    DEPENDS ${import_fixture_script}
    COMMENT "Writing program and bank fixtures"
    VERBATIM)
add_custom_target(zarvo_import_fixtures DEPENDS ${import_fixture_dir}/.made)
set_target_properties(zarvo_import_fixtures PROPERTIES FIXTURE_DIR ${import_fixture_dir})

function(zarvo_use_import_fixtures target)
    add_dependencies(${target} zarvo_import_fixtures)
    target_compile_definitions(${target} PRIVATE ZARVO_IMPORT_FIXTURES="${import_fixture_dir}")
endfunction()

# Outside files reach the importers: CI also runs their tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, as one more ctest entry.
option(ZARVO_SANITIZE_IMPORT "Also build and run the importer tests with ASan and UBSan" ON)
if(NOT ZARVO_SANITIZE_IMPORT OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

set(import_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
file(GLOB import_lib_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/import/*.cpp)
add_library(zarvo_import_sanitized STATIC ${import_lib_sources})
target_include_directories(zarvo_import_sanitized PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(zarvo_import_sanitized PUBLIC ${import_sanitize_flags})
target_link_options(zarvo_import_sanitized PUBLIC ${import_sanitize_flags})
target_link_libraries(zarvo_import_sanitized PUBLIC zarvo_engine PRIVATE zarvo_warnings)

add_executable(zarvo_import_tests_sanitized ${import_test_sources})
target_link_libraries(zarvo_import_tests_sanitized PRIVATE zarvo_import_sanitized zarvo_warnings GTest::gtest_main)
zarvo_use_import_fixtures(zarvo_import_tests_sanitized)
add_test(NAME import_tests_sanitized COMMAND zarvo_import_tests_sanitized)
set_tests_properties(import_tests_sanitized PROPERTIES ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
