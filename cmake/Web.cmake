# The browser page: the game compiled to WebAssembly inside cmake/WebShell.html, with the data
# folder and the atlas pages (built by the desktop tool chain, see ./web) preloaded into
# the page's file system at /assets and /atlas, where the program looks beside itself.
set(DEEPBREATH_WEB_ATLAS "" CACHE PATH "The atlas pages (atlas.json and its PNGs) for the page")
if(NOT EXISTS "${DEEPBREATH_WEB_ATLAS}/atlas.json")
    message(FATAL_ERROR "DEEPBREATH_WEB_ATLAS (\"${DEEPBREATH_WEB_ATLAS}\") has no atlas.json; build with ./web")
endif()

set_target_properties(deepbreath PROPERTIES OUTPUT_NAME index SUFFIX ".html")

# Noto Sans CJK is 19 MB; the page carries its first three faces (Japanese, Korean,
# Simplified Chinese, the ones assets/fonts/fonts.json names) with only the characters of
# the text table and the scenes, a few hundred kilobytes.
set(cjk_source /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
set(cjk_font "${CMAKE_BINARY_DIR}/fonts/NotoSansCJK-Regular.ttc")
file(GLOB cjk_texts "${PROJECT_SOURCE_DIR}/assets/texts/*.csv" "${PROJECT_SOURCE_DIR}/assets/scenes/*.json")
add_custom_command(OUTPUT "${cjk_font}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/fonts"
    COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/tools/web-cjk-font.py" "${cjk_source}" "${cjk_font}" 3 ${cjk_texts}
    DEPENDS "${PROJECT_SOURCE_DIR}/tools/web-cjk-font.py" "${cjk_source}" ${cjk_texts}
    COMMENT "Cutting Noto Sans CJK down to the game's characters"
    VERBATIM)
add_custom_target(web_cjk_font DEPENDS "${cjk_font}")
add_dependencies(deepbreath web_cjk_font)
set(shell "${PROJECT_SOURCE_DIR}/cmake/WebShell.html")
set(library_funcs "${CMAKE_BINARY_DIR}/web-library-functions.json")
file(WRITE "${library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(deepbreath PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    # The game's loop runs as written and hands each frame to the browser.
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL's browser audio calls these JavaScript helpers of emscripten's (their names
    # start with "$", so they go through a file rather than the shell).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
    -sMINIFY_HTML=0
    "--shell-file=${shell}"
    "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets"
    "--preload-file=${DEEPBREATH_WEB_ATLAS}@/atlas"
    # The fonts the game takes from Debian's font packages, at the paths it looks for them.
    "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    # The CJK collection cut down to the game's characters, where the font table looks for
    # a copy beside the data.
    "--preload-file=${cjk_font}@/assets/fonts/NotoSansCJK-Regular.ttc")
set_property(TARGET deepbreath APPEND PROPERTY LINK_DEPENDS "${shell}" "${cjk_font}")
