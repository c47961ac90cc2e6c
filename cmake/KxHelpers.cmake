# kx_library(<target> SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
#   A static library of one module. Its headers are included as "<module path>/<header>" from
#   the repository root (e.g. #include "platform/engine/GameObject.h"). Every module library
#   also goes into the installable shared library `kxshell` (see KxInstall.cmake).
function(kx_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY KX_LIBRARIES ${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# kx_shell_libraries(<out>): the libraries of the shell and its platform layer (every module
# library but those of tools/, tests/ and bench/), in the order they were made. Complete only once
# every module is configured (some are made by deferred calls): call it from a deferred call.
function(kx_shell_libraries out)
    get_property(all_libraries GLOBAL PROPERTY KX_LIBRARIES)
    set(libraries "")
    foreach(library IN LISTS all_libraries)
        get_target_property(dir ${library} SOURCE_DIR)
        file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
        if(NOT dir MATCHES "^(tools|tests|bench)(/|$)")
            list(APPEND libraries ${library})
        endif()
    endforeach()
    set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# kx_link_shell_objects(<target>): links every shell library into <target> as object files.
# Components, Lua binders and run-at-load hooks register through static initialisers that nothing
# refers to, and a static archive member that nothing refers to would be left out. The archives
# are linked too, for the third-party libraries behind them; their members are all in already.
function(kx_link_shell_objects target)
    kx_shell_libraries(libraries)
    foreach(library IN LISTS libraries)
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}>)
    endforeach()
    target_link_libraries(${target} PRIVATE ${libraries})
endfunction()

# kx_test(<target> SOURCES <files...> [DEPS <targets...>] [LABELS <labels...>])
#   A GoogleTest executable; every test case becomes its own CTest test (own process).
#   Label "threads" marks suites that the thread sanitizer run must cover.
function(kx_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    # Every suite gets the shared helpers of tests/support.
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} kx_test_support
        GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
        KX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KX_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Test discovery flattens a list of labels, so they travel as one label joined by "-";
    # `ctest -L` matches a regular expression, so `-L threads` still finds "content-threads".
    string(REPLACE ";" "-" labels "${ARG_LABELS}")
    if("threads" IN_LIST ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY KX_THREAD_TESTS ${target})
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        PROPERTIES LABELS "${labels}" TIMEOUT 120)
endfunction()

# kx_bench(<target> SOURCES <files...> [DEPS <targets...>])
#   A Google Benchmark executable; `./kx bench` runs every one of them.
function(kx_bench target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    set_property(GLOBAL APPEND PROPERTY KX_BENCHMARKS ${target})
endfunction()

# kx_fuzz(<target> SOURCES <files...> [DEPS <targets...>] [CORPUS <dir>] [DICT <file>])
#   A libFuzzer target, built only with KX_BUILD_FUZZ (clang). CORPUS is the folder of seed
#   inputs and DICT a libFuzzer dictionary, both relative to the calling folder; every target
#   is listed with them in <build>/fuzz-targets.txt ("target<TAB>binary<TAB>corpus<TAB>dict"),
#   which tools/fuzz-all.sh reads.
function(kx_fuzz target)
    if(NOT KX_BUILD_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "CORPUS;DICT" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    set(corpus "")
    if(ARG_CORPUS)
        set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
    endif()
    set(dict "")
    if(ARG_DICT)
        set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT})
    endif()
    set_property(GLOBAL APPEND PROPERTY KX_FUZZ_LINES
                 "${target}\t$<TARGET_FILE:${target}>\t${corpus}\t${dict}")
endfunction()
