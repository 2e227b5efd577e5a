# Initial cache of the sanitizer build tree (`make test-sanitize`):
#     cmake -S . -B build-asan -C tests/sanitize/SanitizeBuild.cmake
# The default targets (the programs, the plug-ins and the tests; no benchmarks, no fuzzers) built
# with the address and undefined-behaviour sanitizers. Undefined behaviour stops the program, so
# every finding fails its test. -O1 keeps the build quick and the reports readable.
set(TARV_SANITIZE "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${TARV_SANITIZE}" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${TARV_SANITIZE}" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_MODULE_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_BUILD_TYPE Sanitize CACHE STRING "")
set(CMAKE_C_FLAGS_SANITIZE "-O1 -g" CACHE STRING "")
set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g" CACHE STRING "")
# GoogleTest lists a program's tests when CTest runs, under the sanitizer settings of the run.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST CACHE STRING "")
