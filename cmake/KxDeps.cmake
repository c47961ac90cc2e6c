# Third-party libraries, all from Debian packages, as imported targets named kx::<lib>.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(fmt REQUIRED)

pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

add_library(kx::luajit ALIAS PkgConfig::LUAJIT)
add_library(kx::zip ALIAS PkgConfig::LIBZIP)
add_library(kx::curl ALIAS PkgConfig::LIBCURL)
add_library(kx::sndfile ALIAS PkgConfig::SNDFILE)
add_library(kx::freetype ALIAS PkgConfig::FREETYPE)
add_library(kx::zlib ALIAS ZLIB::ZLIB)
add_library(kx::crypto ALIAS OpenSSL::Crypto)
add_library(kx::fmt ALIAS fmt::fmt)

# Header-only libraries.
add_library(kx_rapidjson INTERFACE)
target_compile_definitions(kx_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)
add_library(kx::rapidjson ALIAS kx_rapidjson)

add_library(kx_asio INTERFACE)
target_compile_definitions(kx_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(kx_asio INTERFACE Threads::Threads)
if(KX_SANITIZE STREQUAL "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC warns that ThreadSanitizer does not model the fences in Asio's handler invocation.
    target_compile_options(kx_asio INTERFACE -Wno-tsan)
endif()
add_library(kx::asio ALIAS kx_asio)

add_library(kx_stb INTERFACE)
target_include_directories(kx_stb SYSTEM INTERFACE /usr/include/stb)
add_library(kx::stb ALIAS kx_stb)

# Debian builds cpp-httplib as a library with TLS and zlib support; its header must see the same
# feature macros, which the pkg-config file carries.
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(kx_httplib INTERFACE)
target_link_libraries(kx_httplib INTERFACE PkgConfig::CPPHTTPLIB OpenSSL::SSL Threads::Threads)
add_library(kx::httplib ALIAS kx_httplib)

# libbacktrace ships with GCC (libgcc-12-dev): it reads the DWARF line tables, so crash reports
# name the file and line of each frame. Its header sits among GCC's own, which another compiler
# must not search, so the header travels as a full path.
file(GLOB KX_BACKTRACE_CANDIDATES /usr/lib/gcc/*/*/libbacktrace.a)
list(SORT KX_BACKTRACE_CANDIDATES ORDER DESCENDING)
list(GET KX_BACKTRACE_CANDIDATES 0 KX_BACKTRACE_LIBRARY)
get_filename_component(KX_BACKTRACE_DIR ${KX_BACKTRACE_LIBRARY} DIRECTORY)
if(NOT EXISTS ${KX_BACKTRACE_DIR}/include/backtrace.h)
    message(FATAL_ERROR "libbacktrace from GCC not found (install libgcc-12-dev)")
endif()
add_library(kx_backtrace INTERFACE)
target_link_libraries(kx_backtrace INTERFACE ${KX_BACKTRACE_LIBRARY})
target_compile_definitions(kx_backtrace INTERFACE KX_BACKTRACE_HEADER="${KX_BACKTRACE_DIR}/include/backtrace.h")
add_library(kx::backtrace ALIAS kx_backtrace)

# The command-line parser of the tools (header-only; only tools/cli/CommandLine.cpp includes it).
# The installed shell's headers do not use it.
if(PROJECT_NAME STREQUAL "kxshell")
    find_package(CLI11 2.1 CONFIG REQUIRED)
    add_library(kx_cli11 INTERFACE)
    target_link_libraries(kx_cli11 INTERFACE CLI11::CLI11)
    add_library(kx::cli11 ALIAS kx_cli11)
endif()

if(KX_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(KX_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
