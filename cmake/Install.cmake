# Installation as Linux users expect: each edition's VST3 bundle where hosts look for
# plug-ins, and each standalone program with a desktop entry and an icon under the prefix.
#
#   cmake --install <build> --prefix ~/.local      (programs, entries, icons)
#
# The bundles go to <prefix>/lib/vst3, or to the absolute folder in the environment
# variable ZARVO_VST3_DIR at install time (scripts/install.sh sets ~/.vst3 for a per-user
# install), so the same build installs either way.

function(zarvo_install_edition target program comment)
    if(NOT TARGET ${target}_VST3)
        return()
    endif()
    get_target_property(product ${target} JUCE_PRODUCT_NAME)
    get_target_property(bundle ${target}_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
    install(CODE "
        set(vst3_dir \"\$ENV{ZARVO_VST3_DIR}\")
        if(NOT vst3_dir)
            set(vst3_dir \"\${CMAKE_INSTALL_PREFIX}/lib/vst3\")
        elseif(NOT IS_ABSOLUTE \"\${vst3_dir}\")
            message(FATAL_ERROR \"ZARVO_VST3_DIR must be an absolute folder: \${vst3_dir}\")
        endif()
        file(INSTALL DESTINATION \"\$ENV{DESTDIR}\${vst3_dir}\" TYPE DIRECTORY USE_SOURCE_PERMISSIONS
             FILES \"${bundle}\")")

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
