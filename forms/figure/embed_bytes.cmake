# Writes a C++ source that holds the bytes of a file and returns them from
# kettle::BuiltInFigureBmp().
#   cmake -DINPUT=kettlefig2.bmp -DOUTPUT=builtin_figure_data.cpp -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Twenty bytes a line keep the generated source readable by editors (the
# regular expressions of CMake know no counted repeats).
string(REPEAT "0x[0-9a-f][0-9a-f]," 20 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${name} at build time; edit the figure, not this file.
#include \"forms/figure/builtin_figure.h\"

namespace kettle {
namespace {
constexpr unsigned char kFigureBmp[] = {
${bytes}
};
}  // namespace

std::span<const unsigned char> BuiltInFigureBmp() { return kFigureBmp; }

}  // namespace kettle
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
