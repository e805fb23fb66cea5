# Installs a build into a fresh folder and checks that every deliverable lands where
# users and hosts look for it.  cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path
        "lib/vst3/Zarvo Drums.vst3/Contents/x86_64-linux/Zarvo Drums.so"
        "lib/vst3/Zarvo Drums Single.vst3/Contents/x86_64-linux/Zarvo Drums Single.so"
        "bin/zarvo-drums" "bin/zarvo-drums-single"
        "share/icons/hicolor/256x256/apps/zarvo-drums.png"
        "share/icons/hicolor/256x256/apps/zarvo-drums-single.png")
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
foreach(program zarvo-drums zarvo-drums-single)
    file(READ "${PREFIX}/share/applications/${program}.desktop" entry)
    if(NOT entry MATCHES "Exec=\"${PREFIX}/bin/${program}\"" OR NOT entry MATCHES "Icon=${program}\n")
        message(FATAL_ERROR "desktop entry of ${program} does not name its program and icon:\n${entry}")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
