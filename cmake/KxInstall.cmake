# The installable shell: one shared library libkxshell holding every module library, its headers
# and a CMake package (find_package(kxshell CONFIG) gives the target kxshell::kxshell). In this
# build the target is kxshell_lib, as `kxshell` is the runner.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/kxshell)
set(KX_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kxshell)

# Called with the shell's module folders once they are configured, before the tools that link
# the library. Every object file of every module goes in, not only those something in the
# library refers to: the library is the shell's whole interface for the programs and native
# modules linking it. The tools are not part of it.
function(kx_add_shell_library module_dirs)
    kx_shell_libraries(libraries)
    list(FILTER module_dirs INCLUDE REGEX "^(platform|src)/")
    add_library(kxshell_lib SHARED)
    set_target_properties(kxshell_lib PROPERTIES
        OUTPUT_NAME kxshell
        EXPORT_NAME kxshell
        LINKER_LANGUAGE CXX
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
    set(public_deps "")
    set(link_options "")
    foreach(library IN LISTS libraries)
        target_sources(kxshell_lib PRIVATE $<TARGET_OBJECTS:${library}>)
    endforeach()
    # The archives too, for the third-party libraries behind them; their members are all in already.
    target_link_libraries(kxshell_lib PRIVATE ${libraries})
    foreach(library IN LISTS libraries)
        # Third-party libraries a module uses publicly; private ones are linked into kxshell.
        get_target_property(deps ${library} INTERFACE_LINK_LIBRARIES)
        foreach(dep IN LISTS deps)
            if(dep AND NOT dep IN_LIST libraries AND NOT dep MATCHES "^\\$<LINK_ONLY:")
                list(APPEND public_deps ${dep})
            endif()
        endforeach()
        get_target_property(options ${library} INTERFACE_LINK_OPTIONS)
        if(options)
            list(APPEND link_options ${options})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES public_deps)
    list(REMOVE_DUPLICATES link_options)

    target_compile_features(kxshell_lib INTERFACE cxx_std_20)
    target_include_directories(kxshell_lib INTERFACE
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${KX_INSTALL_INCLUDEDIR}>)
    # The installed package finds the same kx::<lib> targets again through KxDeps.cmake and adds
    # them in its config file: an export would name the build's own targets behind them.
    foreach(dep IN LISTS public_deps)
        target_link_libraries(kxshell_lib INTERFACE $<BUILD_INTERFACE:${dep}>)
    endforeach()
    target_link_options(kxshell_lib INTERFACE ${link_options})

    install(TARGETS kxshell_lib EXPORT kxshellTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(EXPORT kxshellTargets NAMESPACE kxshell:: DESTINATION ${KX_INSTALL_CMAKEDIR})
    kx_install_headers("${module_dirs}")
    kx_install_package_files("${public_deps}")
endfunction()

# The tools a game team works with (bin/) and the reference documents (share/doc/kxshell/).
# Called once the tools are defined; installed tools find the shell library in lib/.
function(kx_install_tools_and_docs)
    foreach(tool kxpack kxserve kxshell)
        if(TARGET ${tool})
            set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
            install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        endif()
    endforeach()
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/tools/kxshell/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME kxshell.md)
endfunction()

# The headers of every module folder, under include/kxshell/<module folder>/ so that consumers
# include them from the same root as the modules do. A folder nested in another module folder
# (platform/engine/content) is already covered by it.
function(kx_install_headers modules)
    list(SORT modules)
    set(covered "")
    foreach(module IN LISTS modules)
        set(nested FALSE)
        foreach(outer IN LISTS covered)
            string(FIND "${module}/" "${outer}/" at)
            if(at EQUAL 0)
                set(nested TRUE)
            endif()
        endforeach()
        if(nested)
            continue()
        endif()
        list(APPEND covered ${module})
        install(DIRECTORY ${PROJECT_SOURCE_DIR}/${module}/ DESTINATION ${KX_INSTALL_INCLUDEDIR}/${module}
            FILES_MATCHING PATTERN "*.h" PATTERN "*.inl" PATTERN "fuzz" EXCLUDE)
    endforeach()
endfunction()

function(kx_install_package_files KXSHELL_PUBLIC_DEPS)
    set(out ${PROJECT_BINARY_DIR}/cmake)
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kxshellConfig.cmake.in
        ${out}/kxshellConfig.cmake INSTALL_DESTINATION ${KX_INSTALL_CMAKEDIR})
    write_basic_package_version_file(${out}/kxshellConfigVersion.cmake
        VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
    install(FILES ${out}/kxshellConfig.cmake ${out}/kxshellConfigVersion.cmake
        ${PROJECT_SOURCE_DIR}/cmake/KxDeps.cmake
        DESTINATION ${KX_INSTALL_CMAKEDIR})
endfunction()
