# Installation as Linux users expect: each edition's VST3 bundle where hosts look for
# plug-ins, and each standalone program with a desktop entry and an icon under the prefix.
#
#   cmake --install <build> --prefix ~/.local      (programs, entries, icons)
#   ZARVO_VST3_INSTALL_DIR                          (bundles: <prefix>/lib/vst3 unless set,
#                                                    scripts/install.sh sets ~/.vst3)
set(ZARVO_VST3_INSTALL_DIR "lib/vst3" CACHE PATH
    "Where the VST3 bundles are installed: relative to the prefix, or an absolute folder")

function(zarvo_install_edition target program comment)
    if(NOT TARGET ${target}_VST3)
        return()
    endif()
    get_target_property(product ${target} JUCE_PRODUCT_NAME)
    get_target_property(bundle ${target}_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
    install(DIRECTORY "${bundle}" DESTINATION "${ZARVO_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)

    install(PROGRAMS "$<TARGET_FILE:${target}_Standalone>" DESTINATION bin RENAME ${program})
    install(FILES "${PROJECT_SOURCE_DIR}/resources/linux/${program}.png"
            DESTINATION share/icons/hicolor/256x256/apps)
    # The entry names the installed program by its absolute path, which is known only
    # when installing (cmake --install may be given another prefix).
    set(template "${PROJECT_SOURCE_DIR}/resources/linux/zarvo-drums.desktop.in")
    install(CODE "
        set(ZARVO_DESKTOP_NAME \"${product}\")
        set(ZARVO_DESKTOP_COMMENT \"${comment}\")
        set(ZARVO_DESKTOP_ICON \"${program}\")
        set(ZARVO_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
        set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${program}.desktop\")
        configure_file(\"${template}\" \"\${entry}\" @ONLY)
        message(STATUS \"Installing: \${entry}\")")
endfunction()

zarvo_install_edition(ZarvoDrums zarvo-drums "Drum synthesizer: six channels of synthesized drum sounds")
zarvo_install_edition(ZarvoDrumsSingle zarvo-drums-single "Drum synthesizer: one synthesized drum sound")
