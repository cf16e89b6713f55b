# The web build's libraries. SDL2, Box2D, FreeType and SDL2_ttf are built with emscripten
# from Debian's source packages by tools/web-libs.sh into DEEPBREATH_WEB_PREFIX; the
# header-only ones (glm, nlohmann-json, fmt, stb) are linked there from Debian's include
# folders. The targets carry the same names as the desktop build's, so src/ is unchanged.
# There is no libepoxy: WebGL 2 comes as OpenGL ES 3.0 from emscripten's own headers.
set(DEEPBREATH_WEB_PREFIX "" CACHE PATH "Where tools/web-libs.sh installed the web libraries")
if(NOT IS_DIRECTORY "${DEEPBREATH_WEB_PREFIX}/include")
    message(FATAL_ERROR "DEEPBREATH_WEB_PREFIX (\"${DEEPBREATH_WEB_PREFIX}\") holds no libraries; build with ./web")
endif()
set(web_include "${DEEPBREATH_WEB_PREFIX}/include")
set(web_lib "${DEEPBREATH_WEB_PREFIX}/lib")

function(deepbreath_web_library target)
    cmake_parse_arguments(arg "" "" "INCLUDES;SDL_INCLUDES;LIBS;DEFINES" ${ARGN})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${target} SYSTEM INTERFACE ${arg_INCLUDES})
    # Emscripten puts its own SDL 1 headers on the system path; SDL 2's must come before them.
    target_include_directories(${target} INTERFACE ${arg_SDL_INCLUDES})
    set(files)
    foreach(lib ${arg_LIBS})
        if(NOT EXISTS "${web_lib}/${lib}")
            message(FATAL_ERROR "the web library ${web_lib}/${lib} is missing; build with ./web")
        endif()
        list(APPEND files "${web_lib}/${lib}")
    endforeach()
    target_link_libraries(${target} INTERFACE ${files})
    target_compile_definitions(${target} INTERFACE ${arg_DEFINES})
endfunction()

deepbreath_web_library(glm::glm INCLUDES "${web_include}")
deepbreath_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
deepbreath_web_library(fmt::fmt INCLUDES "${web_include}" DEFINES FMT_HEADER_ONLY)
deepbreath_web_library(PkgConfig::STB INCLUDES "${web_include}/stb" LIBS libstb.a)
deepbreath_web_library(box2d::box2d INCLUDES "${web_include}" LIBS libbox2d.a)
deepbreath_web_library(SDL2::SDL2 SDL_INCLUDES "${web_include}/SDL2" LIBS libSDL2.a)
deepbreath_web_library(PkgConfig::SDL2_TTF SDL_INCLUDES "${web_include}/SDL2" LIBS libSDL2_ttf.a libfreetype.a)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
find_package(Threads REQUIRED)
