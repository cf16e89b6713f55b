# Desktop install: `cmake --install` lays the game out for any prefix as a desktop expects
# it: the program in bin/, its data (with the atlas pages built by Art.cmake) in
# share/deepbreath/, where the program looks for it relative to itself, and the launcher,
# icons, AppStream metainfo and manual page where desktops and packagers look.
include(GNUInstallDirs)
set(DEEPBREATH_APP_ID "example.deepbreath.DeepBreath")
set(DIST_DIR "${PROJECT_SOURCE_DIR}/dist")
set(DIST_OUT "${CMAKE_BINARY_DIR}/dist")

configure_file("${DIST_DIR}/deepbreath.desktop.in" "${DIST_OUT}/${DEEPBREATH_APP_ID}.desktop" @ONLY)
configure_file("${DIST_DIR}/deepbreath.metainfo.xml.in" "${DIST_OUT}/${DEEPBREATH_APP_ID}.metainfo.xml" @ONLY)
configure_file("${DIST_DIR}/deepbreath.6.in" "${DIST_OUT}/deepbreath.6" @ONLY)

# The icon in the hicolor sizes, rasterised from the game's own art.
set(APP_ICON_SVG "${PROJECT_SOURCE_DIR}/assets/art/ui/app_icon.svg")
set(DEEPBREATH_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_pngs)
foreach(size ${DEEPBREATH_ICON_SIZES})
    set(png "${DIST_OUT}/icons/${size}x${size}/${DEEPBREATH_APP_ID}.png")
    add_custom_command(OUTPUT "${png}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${DIST_OUT}/icons/${size}x${size}"
        COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output "${png}" "${APP_ICON_SVG}"
        DEPENDS "${APP_ICON_SVG}"
        COMMENT "Rasterising the ${size}x${size} icon" VERBATIM)
    list(APPEND icon_pngs "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(app_icons ALL DEPENDS ${icon_pngs})

install(TARGETS deepbreath RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The SVG art and its generator are sources: the game reads the atlas pages made from them
# and, of the art folder, only the manifest (its animation frame sequences).
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/deepbreath"
        PATTERN "art" EXCLUDE)
install(FILES "${ART_DIR}/manifest.json" DESTINATION "${CMAKE_INSTALL_DATADIR}/deepbreath/art")
install(DIRECTORY "${ATLAS_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/deepbreath/atlas")
install(FILES "${DIST_OUT}/${DEEPBREATH_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${DIST_OUT}/${DEEPBREATH_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${DIST_OUT}/deepbreath.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
