# The parser of a grammar and its keyword table, both made from the grammar file
# at build time and compiled into target: <name>.tab.cpp and <name>.tab.h, and
# <name>_keywords.inc (rows of the scanner's keyword table), in the current
# binary folder.
find_package(BISON 3.8 REQUIRED)
set(ZELK_KEYWORD_TABLE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/keyword_table.cmake)

function(zelk_grammar target grammar)
  get_filename_component(base ${grammar} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${base})
  # Bison is run in the binary folder on relative names: the line directives and
  # the header guard it writes then hold no folder of this checkout, and the
  # compiler cache serves the parser and its includers to every other clone.
  file(RELATIVE_PATH source ${CMAKE_CURRENT_BINARY_DIR} ${grammar})
  add_custom_command(OUTPUT ${out}.tab.cpp ${out}.tab.h
    COMMAND ${BISON_EXECUTABLE} --defines=${base}.tab.h -o ${base}.tab.cpp ${source}
    DEPENDS ${grammar}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Parser of ${base}")
  add_custom_command(OUTPUT ${out}_keywords.inc
    COMMAND ${CMAKE_COMMAND} -DGRAMMAR=${grammar} -DOUTPUT=${out}_keywords.inc -P ${ZELK_KEYWORD_TABLE_SCRIPT}
    DEPENDS ${grammar} ${ZELK_KEYWORD_TABLE_SCRIPT}
    COMMENT "Keyword table of ${base}")
  target_sources(${target} PRIVATE ${out}.tab.cpp ${out}.tab.h ${out}_keywords.inc)
  # A generated parser is one very large function: optimising it with the
  # sanitizers on takes longer than the rest of a source folder, for parsing
  # speed that checked builds do not need.
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set_source_files_properties(${out}.tab.cpp PROPERTIES COMPILE_OPTIONS -O0)
  endif()
endfunction()
