# The fuzzing build: clang, with libFuzzer's coverage and the sanitizers. Its warnings are errors
# as in the other two builds, and clang finds some that gcc does not.
set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
add_compile_options(${sanitizers} -fsanitize=fuzzer-no-link -O1 -gline-tables-only
                    -fno-exceptions -fno-rtti -ffunction-sections -fdata-sections)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_link_options(${sanitizers} -fsanitize=fuzzer -fuse-ld=lld LINKER:--gc-sections)
