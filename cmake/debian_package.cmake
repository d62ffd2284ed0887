# The Debian package of the Linux program, made by CPack from what `cmake --install` puts in place
# (build-packages.sh runs it on the release build). Beside the program, its desktop entry and icon go the
# files every Debian package carries: the copyright file, the changelog and a manual page, in English and
# in Japanese.
set(debian_files ${PROJECT_SOURCE_DIR}/packaging/debian)
set(debian_docs ${PROJECT_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${debian_docs})
# The changelog's entry names the project's version. Debian's documents are compressed with gzip's best
# level and no time stamp, so that the same source gives the same package.
configure_file(${debian_files}/changelog.in ${debian_docs}/changelog @ONLY)
configure_file(${debian_files}/mirunea.1 ${debian_docs}/mirunea.1 COPYONLY)
configure_file(${debian_files}/mirunea.ja.1 ${debian_docs}/mirunea.ja.1 COPYONLY)
foreach(document changelog mirunea.1 mirunea.ja.1)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${debian_docs}/${document}
                  OUTPUT_FILE ${debian_docs}/${document}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${debian_files}/copyright ${debian_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${debian_docs}/mirunea.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${debian_docs}/mirunea.ja.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1 RENAME mirunea.1.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirunea)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Mirunea developers <developers@mirunea.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://mirunea.example/)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "authoring aid for browser plug-in scripts")
# Each line becomes a line of the package's long description, which Debian keeps within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "ミルネア helps to write plug-in scripts for ヴォルテナ, a program that drives
web pages. Its window shows the target page beside a script editor; the
buttons of a command palette append script lines to the script, which is
saved and loaded as Shift-JIS text with CR LF line breaks.")
# The libraries come from the program's own links; what it only looks for at run time is recommended:
# the toolkit's Japanese labels and the fonts that stand in for the Windows fonts of its layouts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wx3.2-i18n, fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_STRIP_FILES ON)
# Folders as Debian has them whatever the umask of the machine that builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
