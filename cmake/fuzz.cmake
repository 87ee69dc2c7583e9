# The libFuzzer targets (clang only): fuzz_<name> from fuzz/<name>.cpp, all built by "fuzzers".
# The libraries are instrumented by VELGRA_FUZZ's compile options; only these link libFuzzer.
add_custom_target(fuzzers)
function(velgra_fuzzer name)
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers fuzz_${name})
endfunction()

velgra_fuzzer(graph_file velgra_output velgra_render velgra_model)
velgra_fuzzer(data_file velgra_output velgra_entry velgra_render velgra_model)
velgra_fuzzer(evaluator velgra_numerics)
velgra_fuzzer(printgl printgl_core)
velgra_fuzzer(key_decoder velgra_terminal)
velgra_fuzzer(key_script velgra_headless)
