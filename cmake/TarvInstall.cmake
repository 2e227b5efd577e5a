# `cmake --install`: the program folder, laid out as build/bin, in <prefix>/lib/tarv-designer;
# launchers in <prefix>/bin that link to it (the programs find their folder through
# /proc/self/exe, so a symbolic link is enough); the desktop entry, the .tvp MIME type and the
# icon under <prefix>/share; the settings defaults an installer writes, in the XDG system
# configuration folder. Included from the top level after every target exists.
include(GNUInstallDirs)

set(TARV_INSTALL_APPDIR "lib/tarv-designer" CACHE STRING
    "Program folder, relative to the install prefix")
set(appdir ${TARV_INSTALL_APPDIR})
set(shell_dir ${PROJECT_SOURCE_DIR}/designer/shell)

# The program folder. install(TARGETS) drops the build tree's RUNPATH from the programs.
install(TARGETS Designer tarvc HEXPACK RUNTIME DESTINATION ${appdir})
install(TARGETS TARVExportPlugIn TARVImportPlugIn LIBRARY DESTINATION ${appdir}/PlugIns)
install(DIRECTORY ${TARV_BIN_DIR}/Help ${TARV_BIN_DIR}/fifo DESTINATION ${appdir})
install(FILES ${TARV_BIN_DIR}/no_note.htm DESTINATION ${appdir})

# The settings defaults an installer writes: in the program folder, where the program reads them
# when there is no system file, and as the system file in the XDG system configuration folder:
# /etc/xdg for prefix /usr, <prefix>/etc/xdg otherwise (which the program folder's copy stands in
# for unless XDG_CONFIG_DIRS names it). Worked out at install time, so that `--prefix` counts.
install(FILES ${TARV_SETTINGS_DEFAULTS_FILE} DESTINATION ${appdir})
install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(tarv_xdg /etc/xdg)
    else()
        set(tarv_xdg \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}/xdg\")
    endif()
    file(INSTALL DESTINATION \"\${tarv_xdg}/Varnel\" TYPE FILE RENAME \"TARV Designer.ini\"
         FILES \"${TARV_SETTINGS_DEFAULTS_FILE}\")")

# Launchers: relative symbolic links, so that a staged (DESTDIR) or moved tree still works.
if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR} OR IS_ABSOLUTE ${appdir})
    message(FATAL_ERROR "CMAKE_INSTALL_BINDIR and TARV_INSTALL_APPDIR must be relative")
endif()
file(RELATIVE_PATH bin_to_app /root/${CMAKE_INSTALL_BINDIR} /root/${appdir})
function(tarv_install_launcher name program)
    # The manifest lists installed paths without DESTDIR, as install() itself does.
    install(CODE "
        set(link \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
        message(STATUS \"Installing: \$ENV{DESTDIR}\${link}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"${bin_to_app}/${program}\" \"\$ENV{DESTDIR}\${link}\" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
endfunction()
tarv_install_launcher(tarv-designer Designer)
tarv_install_launcher(tarvc tarvc)
tarv_install_launcher(HEXPACK HEXPACK)

# Desktop integration. The icon under the desktop entry's Icon= name, at every size drawn.
foreach(size 16 32 48 64 128 256)
    install(FILES ${shell_dir}/icons/tarv-designer-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tarv-designer.png)
endforeach()
# The desktop entry names the launcher by its full path, so that any prefix works, also one
# outside PATH; written at install time, when the prefix is known.
install(CODE "
    set(TARV_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarv-designer\")
    configure_file(\"${shell_dir}/tarv-designer.desktop.in\"
                   \"${CMAKE_BINARY_DIR}/install/tarv-designer.desktop\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
         TYPE FILE FILES \"${CMAKE_BINARY_DIR}/install/tarv-designer.desktop\")")
install(FILES ${shell_dir}/tarv-designer-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tarv-designer.xml)
# Refresh the desktop's caches on a real install; a staged (DESTDIR) install leaves that to
# the package that ships it.
install(CODE "
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
        set(share \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
        find_program(tarv_mime_db update-mime-database)
        find_program(tarv_desktop_db update-desktop-database)
        find_program(tarv_icon_cache gtk-update-icon-cache)
        if(tarv_mime_db)
            execute_process(COMMAND \${tarv_mime_db} \${share}/mime)
        endif()
        if(tarv_desktop_db)
            execute_process(COMMAND \${tarv_desktop_db} \${share}/applications)
        endif()
        if(tarv_icon_cache)
            execute_process(COMMAND \${tarv_icon_cache} -q -t \${share}/icons/hicolor)
        endif()
    endif()")
