# Writes OUT, a C++ file defining SiteStyle and SiteSearchScript from STYLE and SCRIPT, so the
# exported site's files are built into qwi as they stand in the repository.
file(READ ${STYLE} _style)
file(READ ${SCRIPT} _script)
foreach(_text _style _script)
  string(FIND "${${_text}}" ")MAGVIEWSITE\"" _found)
  if(NOT _found EQUAL -1)
    message(FATAL_ERROR "a site file holds the end mark of its string")
  endif()
endforeach()
file(WRITE ${OUT}.new "// Generated from tools/qwi/export/site by embed.cmake.\n#include \"export/exporter.h\"\n\nnamespace qwi {\n\nconst char SiteStyle[] = R\"MAGVIEWSITE(${_style})MAGVIEWSITE\";\n\nconst char SiteSearchScript[] = R\"MAGVIEWSITE(${_script})MAGVIEWSITE\";\n\n} // namespace qwi\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
