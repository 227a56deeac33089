# What a Windows user installs: a Windows Installer package made with wixl (Debian's
# wixl, from msitools) and a zip of the program for those who want no installer, both of
# the stripped release program, in the build folder.

find_program(WIXL wixl REQUIRED)

# A package of the program at version (three numbers, as Windows Installer compares
# them) written to output.
function(tallycalc_windows_installer output version)
  get_target_property(icon windows_icon ICON_FILE)
  set(wxs ${PROJECT_SOURCE_DIR}/ui/tallycalc.wxs)
  # wixl takes its source files relative to the folder it runs in.
  file(RELATIVE_PATH program ${PROJECT_BINARY_DIR} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/tallycalc.exe)
  file(RELATIVE_PATH icon ${PROJECT_BINARY_DIR} ${icon})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${WIXL} --arch x86 -D Version=${version} -D Program=${program} -D Icon=${icon} -o ${output} ${wxs}
    DEPENDS ${wxs} tallycalc windows_icon
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Making the Windows Installer package ${output}"
    VERBATIM)
endfunction()

function(tallycalc_windows_packages)
  set(version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0)
  if(NOT "${PROJECT_VERSION_PATCH}" STREQUAL "")
    set(version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
  endif()
  set(msi ${PROJECT_BINARY_DIR}/tallycalc-${PROJECT_VERSION}-win32.msi)
  tallycalc_windows_installer(${msi} ${version})
  set(zip ${PROJECT_BINARY_DIR}/tallycalc-${PROJECT_VERSION}-win32.zip)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip tallycalc.exe
    DEPENDS tallycalc
    WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMENT "Making ${zip}"
    VERBATIM)
  add_custom_target(windows_packages ALL DEPENDS ${msi} ${zip})
  set_target_properties(windows_packages PROPERTIES INSTALLER ${msi} VERSION_NUMBERS ${version})
endfunction()
