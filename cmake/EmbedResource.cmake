# tallycalc_embed_resource(<target> <NAME> <TYPE> <file>): compiles the file's bytes into
# target and registers them, during static initialisation, as the resource NAME of TYPE (a
# constant of platform/classes/Resources.h such as RT_GROUP_ICON). Give target an
# executable or an OBJECT library: a static library would let the linker drop the
# unreferenced object.
function(tallycalc_embed_resource target name type file)
  get_filename_component(path ${file} ABSOLUTE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_resource.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${path} -DOUTPUT=${generated} -DNAME=${name} -DTYPE=${type}
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteResourceSource.cmake
    DEPENDS ${path} ${PROJECT_SOURCE_DIR}/cmake/WriteResourceSource.cmake
    COMMENT "Embedding ${file} as resource ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
endfunction()
