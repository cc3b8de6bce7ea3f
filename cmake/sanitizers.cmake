# Native builds under AddressSanitizer and UndefinedBehaviorSanitizer, every finding fatal:
# VI_SANITIZE for the unit tests, VI_FUZZ (clang) for the libFuzzer targets in tests/fuzz, whose
# code is instrumented for the fuzzer's coverage as well. Included before any target is defined.
option(VI_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VI_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(VI_SANITIZE OR VI_FUZZ)
  set(VI_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                         -fno-omit-frame-pointer)
  add_compile_options(${VI_SANITIZER_FLAGS})
  add_link_options(${VI_SANITIZER_FLAGS})
endif()
if(VI_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
