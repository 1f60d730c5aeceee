# Writes a PNG into a C++ source file as a byte array: the window's icon.
file(READ ${INPUT} ICON_HEX HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," ICON_BYTES "${ICON_HEX}")
file(WRITE ${OUTPUT}
     "// Generated from packaging/icons.\n#include <string_view>\n"
     "namespace kestrand {\nnamespace {\nconstexpr char kBytes[] = {${ICON_BYTES}};\n}\n"
     "std::string_view windowIconPng() { return {kBytes, sizeof(kBytes)}; }\n}\n")
