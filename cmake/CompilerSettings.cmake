# Warnings and floating-point rules shared by every target of our own.
add_library(zarvo_warnings INTERFACE)
target_compile_options(zarvo_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# The engine's tables and arithmetic must come out bit-identical on every machine:
# no fast-math, no fused multiply-add contraction.
add_library(zarvo_exact_fp INTERFACE)
target_compile_options(zarvo_exact_fp INTERFACE -ffp-contract=off -fno-fast-math)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
