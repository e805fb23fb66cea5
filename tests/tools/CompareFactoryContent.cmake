# Regenerates the factory documents into OUTPUT and compares them byte for byte with the
# committed ones in COMMITTED.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed (${result})")
endif()
foreach(name factory.json techno-electro.json channels.json sounds.json)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name} ${COMMITTED}/${name}
                    RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "resources/${name} is not what tools/factory writes; "
                            "regenerate it with: zarvo_factory_content resources")
    endif()
endforeach()
