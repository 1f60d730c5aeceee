# Writes the question bank JSON into a C++ source file as one string.
file(READ ${INPUT} BANK_TEXT HEX)
string(LENGTH "${BANK_TEXT}" HEX_LENGTH)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," BANK_BYTES "${BANK_TEXT}")
file(WRITE ${OUTPUT}
     "// Generated from data/questions.json.\n#include <string_view>\n"
     "namespace kestrand {\nnamespace {\nconstexpr char kBytes[] = {${BANK_BYTES} 0};\n}\n"
     "std::string_view builtInBankJson() { return {kBytes, sizeof(kBytes) - 1}; }\n}\n")
