# Profile-guided optimisation with GCC. "generate" instruments the build: each run of it adds
# its counts to .gcda files beside the objects. "use" builds again in the same folder, so the
# counts are found by the objects' names, and lays out the code by them: hot paths together,
# branches the way they mostly go, cold code apart. A frame of the game touches a little of
# many components' code, so most of what this gives is fewer instruction-cache misses.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "DEEPBREATH_PROFILE needs GCC (the compiler is ${CMAKE_CXX_COMPILER_ID})")
endif()
if(DEEPBREATH_PROFILE STREQUAL "generate")
    # Atomic counters: the sound bank renders on several threads, and the store writes on one.
    add_compile_options(-fprofile-generate -fprofile-update=atomic)
    add_link_options(-fprofile-generate)
elseif(DEEPBREATH_PROFILE STREQUAL "use")
    # Code the training never ran (menus, errors) keeps its usual optimisation rather than
    # being taken for cold; files without counts (the benchmarks' own) build as without.
    add_compile_options(-fprofile-use -fprofile-partial-training -Wno-missing-profile)
else()
    message(FATAL_ERROR "DEEPBREATH_PROFILE is \"${DEEPBREATH_PROFILE}\": use generate, use, or leave it empty")
endif()
