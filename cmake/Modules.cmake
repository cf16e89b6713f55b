# One static library per engine or game folder; sources are picked up from the folder so
# that adding a file needs no CMake edit. Dependencies between the libraries enforce the
# layering: the engine never links the game.
function(deepbreath_module name dir)
    file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} PUBLIC ${ARGN})
    else()
        # A folder without sources yet still takes part in the layering.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()

# A test executable per folder of tests/, registered with CTest through gtest discovery.
function(deepbreath_tests name dir)
    file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    gtest_discover_tests(${name} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" DISCOVERY_TIMEOUT 60)
    # CMake 3.25's gtest discovery keeps only the first entry of a list-valued ENVIRONMENT
    # property, so the tests' environment is set for the whole ctest run instead.
    set(env "${CMAKE_CURRENT_BINARY_DIR}/TestEnvironment.cmake")
    file(WRITE "${env}" "set(ENV{SDL_AUDIODRIVER} dummy)\nset(ENV{SDL_VIDEODRIVER} offscreen)\n"
                        "set(ENV{DEEPBREATH_ASSETS} \"${PROJECT_SOURCE_DIR}/assets\")\n")
    get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
    if(NOT "${env}" IN_LIST includes)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env}")
    endif()
endfunction()
