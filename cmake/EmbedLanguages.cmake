# Writes each language of po/LINGUAS, its catalogue and its question bank (data/<lang>/, when
# there is one), into a C++ source file as strings.
file(STRINGS ${SOURCE}/po/LINGUAS _linguas REGEX "^[a-z]")
set(_data "")
set(_table "")
foreach(lang IN LISTS _linguas)
  string(STRIP "${lang}" lang)
  file(READ ${SOURCE}/po/${lang}.po _hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
  string(APPEND _data "constexpr char kCatalogue_${lang}[] = {${_bytes} 0};\n")
  set(_bank "{}")
  if(EXISTS ${SOURCE}/data/${lang}/questions.json)
    file(READ ${SOURCE}/data/${lang}/questions.json _hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
    string(APPEND _data "constexpr char kBank_${lang}[] = {${_bytes} 0};\n")
    set(_bank "{kBank_${lang}, sizeof(kBank_${lang}) - 1}")
  endif()
  string(APPEND _table
         "    {\"${lang}\", {kCatalogue_${lang}, sizeof(kCatalogue_${lang}) - 1}, ${_bank}},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
     "// Generated from po/ and data/<lang>/.\n#include \"app/language_data.h\"\n"
     "namespace kestrand {\nnamespace {\n${_data}}\n"
     "const std::vector<LanguageData>& builtInLanguages() {\n"
     "  static const std::vector<LanguageData> kLanguages = {\n${_table}  };\n"
     "  return kLanguages;\n}\n}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.tmp ${OUTPUT})
