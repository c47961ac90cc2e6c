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
# library but those of tools/, tests/ and bench/), in the order they were made.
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
    # Test sources are compiled without optimisation (the code under test keeps its own): they
    # run once, and GoogleTest's macros make optimising them cost half of the build.
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:-O0;-g1>")
    # Test discovery flattens a list of labels, so they travel as one label joined by "-";
    # `ctest -L` matches a regular expression, so `-L threads` still finds "content-threads".
    string(REPLACE ";" "-" labels "${ARG_LABELS}")
    if("threads" IN_LIST ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY KX_THREAD_TESTS ${target})
    endif()
    # A parameterised test is named by its name generator ("Suite.Test/Name"), never by the
    # printed parameter, which may hold addresses that change between builds.
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES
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
#   A libFuzzer target, built only with KX_BUILD_FUZZ (clang). Its example inputs (seeds) are the
#   folder CORPUS (relative to the calling folder) or else the module's fuzz/corpus/<name> folder,
#   where the target is named <prefix>_<name>_fuzz, or the files right in fuzz/corpus; DICT is a
#   libFuzzer dictionary. `./kx fuzz` reads them from <target>.seeds and <target>.dict beside it.
function(kx_fuzz target)
    if(NOT KX_BUILD_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "CORPUS;DICT" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
    set(seeds "")
    if(ARG_CORPUS)
        set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
    else()
        file(GLOB entries LIST_DIRECTORIES true ${corpus}/*)
        foreach(entry IN LISTS entries)
            get_filename_component(name ${entry} NAME)
            if(IS_DIRECTORY ${entry} AND target MATCHES "_${name}_fuzz$")
                set(seeds ${entry})
            elseif(NOT IS_DIRECTORY ${entry} AND NOT seeds)
                set(seeds ${corpus})
            endif()
        endforeach()
    endif()
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}.seeds "${seeds}\n")
    if(ARG_DICT)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}.dict.path "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT}\n")
    else()
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}.dict.path)
    endif()
endfunction()
