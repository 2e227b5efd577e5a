# Initial cache of the fuzz build tree: cmake -S . -B build-fuzz -C tests/fuzz/FuzzBuild.cmake
# clang, every library instrumented for libFuzzer with the address and undefined-behaviour
# sanitizers (undefined behaviour stops the run, so it is a finding), and the fuzz targets built
# as libFuzzer programs.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(TARV_FUZZ_SANITIZE
    "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${TARV_FUZZ_SANITIZE}" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${TARV_FUZZ_SANITIZE}" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_MODULE_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(TARV_FUZZ ON CACHE BOOL "")
