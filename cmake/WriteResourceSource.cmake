# Run by tallycalc_embed_resource: writes OUTPUT, a C++ source registering INPUT's bytes.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "#include \"platform/classes/Resources.h\"

namespace {
const std::uint8_t Bytes[] = {${bytes}};
const TResourceRegistration Registration(\"${NAME}\", ${TYPE}, Bytes);
}
")
