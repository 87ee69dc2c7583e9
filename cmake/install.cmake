# The install layout: the programs in bin/, their files in share/velgra/ (where an installed
# velgra looks for them, as ../share/velgra beside its own directory), the examples with the
# documentation, and the manual pages.
include(GNUInstallDirs)
set(velgra_files_dir ${CMAKE_INSTALL_DATADIR}/velgra)

install(TARGETS velgra printgl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${velgra_files_dir}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The batch files are run as programs.
install(FILES ${CMAKE_SOURCE_DIR}/data/VELGRAPR.BAT ${CMAKE_SOURCE_DIR}/data/VELGRASC.BAT
        DESTINATION ${velgra_files_dir}
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                    WORLD_READ WORLD_EXECUTE)
# The program runs printgl from its files' directory, as the batch files do: a relative link
# there to the one in bin/ keeps the layout movable (a package unpacked anywhere).
file(RELATIVE_PATH printgl_link /${velgra_files_dir} /${CMAKE_INSTALL_BINDIR}/printgl)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
file(CREATE_LINK ${printgl_link} ${CMAKE_BINARY_DIR}/install-links/printgl SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-links/printgl DESTINATION ${velgra_files_dir})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/man/velgra.1 ${CMAKE_SOURCE_DIR}/man/printgl.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package (scripts/package.sh): cpack -G DEB in the build tree.
set(CPACK_PACKAGE_NAME velgra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VELGRA")
set(CPACK_PACKAGE_CONTACT "VELGRA maintainers <velgra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven scientific x-y graphs in the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "VELGRA draws x-y graphs of data sets and functions from the keyboard, on the terminal,\nand plots them as HP-GL, EPS, PCX or on a printer through printgl.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The screen fonts are read at run time from /usr/share/fonts, through FreeType, which is loaded
# then and so is no dependency the package tools find; lp prints the printer batch file's PostScript.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xfonts-terminus, libfreetype6 (>= 2.2.1)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# velgra --window loads SDL2 when it opens, so the library is no dependency the package tools find;
# the terminal program runs without it.
if(SDL2_FOUND)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
endif()
include(CPack)
