# cmake -P script: install BUILD_DIR into WORK_DIR/prefix, configure and build the consumer
# project against it and run the program. Fails at the first step that fails; the work folder
# is kept then, for a look at what went wrong.
function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed (${result}):\n${out}")
    endif()
    message(STATUS "${step}: ok")
endfunction()

string(TOUPPER "${BUILD_TYPE}" config)
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# The tools and the documents come with the library.
foreach(tool kxpack kxserve kxshell)
    execute_process(COMMAND ${prefix}/bin/${tool} --version RESULT_VARIABLE result OUTPUT_VARIABLE out
        ERROR_VARIABLE out)
    if(NOT result EQUAL 0 OR NOT out MATCHES "^${tool} [0-9]+\\.[0-9]+")
        message(FATAL_ERROR "installed ${tool} --version: ${result}\n${out}")
    endif()
endforeach()
foreach(doc README.md kxshell.md formats.md)
    if(NOT EXISTS ${prefix}/share/doc/kxshell/${doc})
        message(FATAL_ERROR "share/doc/kxshell/${doc} was not installed")
    endif()
endforeach()
message(STATUS "tools and documents: ok")
run("configure" ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_CXX_FLAGS_${config}=${CONFIG_FLAGS}")
run("build" ${CMAKE_COMMAND} --build ${build})
run("run" ${build}/kxshell_consumer ${WORK_DIR}/data)
file(REMOVE_RECURSE ${WORK_DIR})
