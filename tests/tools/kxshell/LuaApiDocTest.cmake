# cmake -P script: docs/lua-api.md must be what `kxshell --lua-api markdown` prints now.
execute_process(COMMAND ${KXSHELL} --lua-api markdown RESULT_VARIABLE result OUTPUT_VARIABLE now
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "kxshell --lua-api markdown failed (${result}): ${errors}")
endif()
file(READ ${DOC} saved)
if(NOT now STREQUAL saved)
    message(FATAL_ERROR "${DOC} is out of date: regenerate it with\n"
        "  build/default/tools/kxshell/kxshell --lua-api markdown > docs/lua-api.md")
endif()
