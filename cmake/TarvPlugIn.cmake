# A plug-in library: build/bin/PlugIns/<name>.so (no lib prefix), exporting the two plug-in
# functions and nothing else.
function(tarv_add_plugin name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINK")
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    set(map ${PROJECT_SOURCE_DIR}/plugins/common/PlugInExports.map)
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${TARV_PLUGIN_DIR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LINK_DEPENDS ${map})
    target_link_options(${name} PRIVATE "LINKER:--version-script=${map}" "LINKER:--no-undefined")
    tarv_warnings(${name})
endfunction()
