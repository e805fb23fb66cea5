# The plug-in targets of one edition: its code is compiled once into a static library
# (`<Target>Code`, which the tests link as well) and linked into the edition's VST3
# module and standalone program.
#
#   zarvo_add_edition(TARGET ZarvoDrums EDITION full PRODUCT_NAME "Zarvo Drums" PLUGIN_CODE Zvkf
#                     SOURCES ...)
function(zarvo_add_edition)
    cmake_parse_arguments(ARG "" "TARGET;EDITION;PRODUCT_NAME;PLUGIN_CODE" "SOURCES" ${ARGN})
    if(ARG_EDITION STREQUAL "Single")
        set(single 1)
    else()
        set(single 0)
    endif()

    set(code ${ARG_TARGET}Code)
    add_library(${code} STATIC ${ARG_SOURCES})
    target_compile_definitions(${code} PUBLIC ZARVO_SINGLE_EDITION=${single})
    target_include_directories(${code} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${code} PUBLIC zarvo_processor_common zarvo_content zarvo_juce PRIVATE zarvo_warnings)
    target_link_libraries(${code} PUBLIC zarvo_update_check)
    set_target_properties(${code} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        CXX_VISIBILITY_PRESET hidden)

    juce_add_plugin(${ARG_TARGET}
        PRODUCT_NAME "${ARG_PRODUCT_NAME}"
        COMPANY_NAME "Orvane Bramwyn"
        VERSION 0.9.0
        PLUGIN_MANUFACTURER_CODE Obrw
        PLUGIN_CODE ${ARG_PLUGIN_CODE}
        FORMATS VST3 Standalone
        IS_SYNTH TRUE
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        NEEDS_CURL FALSE # libcurl is opened at run time (cmake/Juce.cmake)
        VST3_CATEGORIES Instrument Drum
        COPY_PLUGIN_AFTER_BUILD FALSE)
    target_link_libraries(${ARG_TARGET} PRIVATE ${code})
endfunction()

if("full" IN_LIST ZARVO_EDITIONS)
    zarvo_add_edition(TARGET ZarvoDrums EDITION full PRODUCT_NAME "Zarvo Drums" PLUGIN_CODE Zvkf
                      SOURCES ${ZARVO_EDITION_SOURCES})
endif()
if("Single" IN_LIST ZARVO_EDITIONS)
    zarvo_add_edition(TARGET ZarvoDrumsSingle EDITION Single PRODUCT_NAME "Zarvo Drums Single"
                      PLUGIN_CODE Zvks SOURCES ${ZARVO_EDITION_SOURCES})
endif()
