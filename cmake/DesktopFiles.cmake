# Files through which a Linux desktop finds and presents the program, made at build time.
include(GNUInstallDirs)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# tallycalc_install_icons(<name> <svg> <size>...): installs svg as the hicolor theme's
# scalable icon name, and a PNG rendered at each size (in pixels), so that no size is
# scaled from another bitmap: from the drawing made for that size, <svg stem>-<size>.svg
# beside svg, where there is one, else from svg. Sets <name>_ICON_IMAGES in the caller
# to the rendered PNGs.
function(tallycalc_install_icons name svg)
  get_filename_component(source ${svg} ABSOLUTE)
  get_filename_component(folder_of_svg ${source} DIRECTORY)
  get_filename_component(stem ${source} NAME_WE)
  set(rendered)
  foreach(size IN LISTS ARGN)
    set(drawing ${source})
    if(EXISTS ${folder_of_svg}/${stem}-${size}.svg)
      set(drawing ${folder_of_svg}/${stem}-${size}.svg)
    endif()
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps)
    add_custom_command(
      OUTPUT ${folder}/${name}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${folder}/${name}.png ${drawing}
      DEPENDS ${drawing}
      COMMENT "Rendering the ${size}x${size} icon"
      VERBATIM)
    list(APPEND rendered ${folder}/${name}.png)
    install(FILES ${folder}/${name}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(${name}_icons ALL DEPENDS ${rendered})
  set(${name}_ICON_IMAGES ${rendered} PARENT_SCOPE)
  install(FILES ${source} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${name}.svg)
endfunction()

# tallycalc_install_man_page(<page>): installs the page, gzip-compressed as Debian ships
# man pages, in the section its file extension names.
function(tallycalc_install_man_page page)
  get_filename_component(source ${page} ABSOLUTE)
  get_filename_component(file ${page} NAME)
  get_filename_component(name ${page} NAME_WE)
  get_filename_component(section ${page} LAST_EXT)
  string(SUBSTRING ${section} 1 -1 section)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
  # -n leaves the name and time out of the header, so the same page gives the same bytes.
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing the man page ${file}"
    VERBATIM)
  add_custom_target(${name}_man_page ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
