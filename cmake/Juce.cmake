# Debian's JUCE 7 and the system codecs it links against.
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(JUCE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg libjpeg libpng zlib)

# The JUCE modules, compiled once and shared by both editions, the tests and the tools.
# The plug-in wrappers add only their own client code on top.
add_library(zarvo_juce STATIC)
target_link_libraries(zarvo_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_gui_extra
        juce::juce_data_structures
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::JUCE_SYSTEM_CODECS)
target_compile_definitions(zarvo_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JUCE_PLUGINHOST_VST3=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
    INTERFACE
        $<TARGET_PROPERTY:zarvo_juce,COMPILE_DEFINITIONS>)
target_include_directories(zarvo_juce INTERFACE $<TARGET_PROPERTY:zarvo_juce,INCLUDE_DIRECTORIES>)
# libcurl is opened only when the update check first fetches, so neither the plug-ins nor
# the programs link it (nor the dozens of libraries it pulls in): hosts load the plug-in
# on machines without it. Only its header is needed to build.
find_file(ZARVO_CURL_HEADER curl/curl.h REQUIRED)
cmake_path(GET ZARVO_CURL_HEADER PARENT_PATH curl_folder)
cmake_path(GET curl_folder PARENT_PATH curl_include_folder)
target_include_directories(zarvo_juce PRIVATE ${curl_include_folder})
set_target_properties(zarvo_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
