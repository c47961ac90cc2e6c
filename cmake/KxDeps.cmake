# Third-party libraries, all from Debian packages, as imported targets named kx::<lib>.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(fmt REQUIRED)

pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

add_library(kx::luajit ALIAS PkgConfig::LUAJIT)
add_library(kx::zip ALIAS PkgConfig::LIBZIP)
add_library(kx::curl ALIAS PkgConfig::LIBCURL)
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

if(KX_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(KX_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
