# Run by tallycalc_embed_resource: writes OUTPUT, a C++ source registering INPUT's bytes as the
# resource NAME (an identifier: it stands in the source as it is) of TYPE.
if(NOT NAME MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
  message(FATAL_ERROR "'${NAME}' is not a valid resource name")
endif()
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "#include \"platform/classes/Resources.h\"

namespace {
const std::uint8_t Bytes[] = {${bytes}};
const TResourceRegistration Registration(\"${NAME}\", ${TYPE}, Bytes);
}
")
