# Build-time art: every SVG under assets/art is rasterised with rsvg-convert (only the
# changed ones are redone), then tools/atlas packs them into atlas pages beside the
# executable (build/atlas). The renderer finds them there; db_gfx depends on the pages so
# that every program and test that draws has them.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

add_executable(atlas_pack "${PROJECT_SOURCE_DIR}/tools/atlas/AtlasPack.cpp")
target_link_libraries(atlas_pack PRIVATE PkgConfig::STB nlohmann_json::nlohmann_json)

set(ART_DIR "${PROJECT_SOURCE_DIR}/assets/art")
set(ART_PNG_DIR "${CMAKE_BINARY_DIR}/art")
set(ATLAS_DIR "${CMAKE_BINARY_DIR}/atlas")
file(GLOB_RECURSE art_svgs CONFIGURE_DEPENDS "${ART_DIR}/*.svg")
list(FILTER art_svgs EXCLUDE REGEX "/source/")
set(art_pngs)
set(art_names)
foreach(svg ${art_svgs})
    file(RELATIVE_PATH rel "${ART_DIR}" "${svg}")
    string(REGEX REPLACE "\\.svg$" "" name "${rel}")
    set(png "${ART_PNG_DIR}/${name}.png")
    get_filename_component(png_dir "${png}" DIRECTORY)
    add_custom_command(OUTPUT "${png}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${png_dir}"
        COMMAND ${RSVG_CONVERT} --format=png --output "${png}" "${svg}"
        DEPENDS "${svg}"
        COMMENT "Rasterising ${rel}" VERBATIM)
    list(APPEND art_pngs "${png}")
    list(APPEND art_names "${name}")
endforeach()

add_custom_command(OUTPUT "${ATLAS_DIR}/atlas.json"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ATLAS_DIR}"
    COMMAND atlas_pack "${ART_DIR}/manifest.json" "${ART_PNG_DIR}" "${ATLAS_DIR}" ${art_names}
    DEPENDS atlas_pack "${ART_DIR}/manifest.json" ${art_pngs}
    COMMENT "Packing ${CMAKE_BINARY_DIR}/atlas" VERBATIM)
add_custom_target(art_atlas ALL DEPENDS "${ATLAS_DIR}/atlas.json")

add_dependencies(db_gfx art_atlas)
target_compile_definitions(db_gfx PRIVATE DEEPBREATH_ATLAS_DIR="${ATLAS_DIR}")
