# The Debian package of what the install rules install: `cpack` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "tallycalc maintainers <maintainers@users.noreply.c-seed-fdff5b40.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop calculator: sum, average or product of three numbers")
# dpkg wraps no long description: its lines are broken here, short enough for a terminal.
set(CPACK_PACKAGE_DESCRIPTION "A small Qt desktop calculator with three number fields, a result field\n\
and an operation selector (SUM, AVG, MUL). The result is recomputed\n\
whenever the keyboard focus enters, moves between or leaves the three fields.")
set(CPACK_STRIP_FILES ON)
# Installed folders are 0755 whatever the umask of the one who builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The dependencies are the packages of the shared libraries the binary links, as
# dpkg-shlibdeps finds them, and the face the stored form's font is shown in: the form is
# laid out for its metrics, and in the one face a bare system has (DejaVu Sans, wider)
# a label's caption runs under the field beside it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# What Qt loads at run time, where no linked library names it: the platform plugin for a
# Wayland desktop and Qt's own texts in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
include(CPack)

# What Debian asks of every package: the licence in its machine-readable form and a
# changelog, compressed as Debian ships changelogs, dated by the release.
include(GNUInstallDirs)
execute_process(COMMAND date -u -R -d "${TALLYCALC_RELEASE_DATE} 12:00" OUTPUT_VARIABLE TALLYCALC_RELEASE_TIME
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(changelog ${CMAKE_BINARY_DIR}/debian/changelog)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${changelog} @ONLY)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND gzip -9 -n -c ${changelog} > ${changelog}.gz
  DEPENDS ${changelog}
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
