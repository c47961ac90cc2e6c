# Compiler warnings and sanitizers, applied to every target of the project.
add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # RapidJSON's member iterators predate C++20's reversed comparison operators.
    add_compile_options(-Wno-ambiguous-reversed-operator)
endif()
if(KX_WERROR)
    add_compile_options(-Werror)
endif()

# KX_SANITIZER_FLAGS: the compile flags, also handed to programs built against an installed shell.
set(KX_SANITIZER_FLAGS "")
if(KX_SANITIZE STREQUAL "address")
    set(KX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(KX_SANITIZE STREQUAL "thread")
    set(KX_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT KX_SANITIZE STREQUAL "")
    message(FATAL_ERROR "KX_SANITIZE must be address, thread or empty, not '${KX_SANITIZE}'")
endif()
add_compile_options(${KX_SANITIZER_FLAGS})

if(KX_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KX_BUILD_FUZZ needs clang (use the fuzz preset)")
    endif()
    # Every library is instrumented for coverage, so fuzzers see into the code they drive.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
