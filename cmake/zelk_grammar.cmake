# The parser of a grammar, its tokens, node kinds and keyword table, made at
# build time from the grammar file and the table of words and compiled into
# target: <name>.y (the grammar with its token rows), <name>.tab.cpp,
# <name>.tab.h, <name>_keywords.inc (rows of the scanner's keyword table) and
# treeabs_kinds.h (with treeabs_kind_names.inc, the kinds'
# names by value, for the tests' tree dumps), words_rows.inc (the settings'
# and the kinds' rules as macro calls), words_settings.inc (the list of
# settings), words_ranges.inc (their limits), words_sizes.inc (the bounds of the words' sized
# arguments), words_cells.inc (their context
# cells and start values), words_fields.inc (the context's members that hold
# one), words_listing.inc (the rows of the settings listing), words_handlers_GROUP.inc for each group of handlers
# (the rows its bind function includes) and words_help.inc (the help of every
# word, from the help file keyed by word), in the current binary folder.
find_package(BISON 3.8 REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZELK_WORDS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/words.py)

# The groups of handlers: each names the bind function that includes its rows.
set(ZELK_HANDLER_GROUPS nodes control macro settings math vars lists funcptr time help files series roots extern ocas plot scscp
  tronc extract blocks serfile export shell bilan_mem numeric tableau coeftabexp cftabexp vecnum fft freqa
  elliptidtab ellip filenum matrix interpol naf integnum)

function(zelk_grammar target grammar words help)
  get_filename_component(base ${grammar} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${base})
  set(kinds ${CMAKE_CURRENT_BINARY_DIR}/treeabs_kinds.h)
  set(names ${CMAKE_CURRENT_BINARY_DIR}/treeabs_kind_names.inc)
  set(rows ${CMAKE_CURRENT_BINARY_DIR}/words_rows.inc)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/words_listing.inc)
  set(settings ${CMAKE_CURRENT_BINARY_DIR}/words_settings.inc)
  set(ranges ${CMAKE_CURRENT_BINARY_DIR}/words_ranges.inc)
  set(cells ${CMAKE_CURRENT_BINARY_DIR}/words_cells.inc)
  set(sizes ${CMAKE_CURRENT_BINARY_DIR}/words_sizes.inc)
  set(fields ${CMAKE_CURRENT_BINARY_DIR}/words_fields.inc)
  set(helptexts ${CMAKE_CURRENT_BINARY_DIR}/words_help.inc)
  set(handlers)
  foreach(group IN LISTS ZELK_HANDLER_GROUPS)
    list(APPEND handlers ${CMAKE_CURRENT_BINARY_DIR}/words_handlers_${group}.inc)
  endforeach()
  string(REPLACE ";" "," groups "${ZELK_HANDLER_GROUPS}")
  add_custom_command(OUTPUT ${out}.y ${out}_keywords.inc ${kinds} ${names} ${rows} ${settings} ${ranges} ${sizes} ${cells}
      ${fields} ${listing} ${handlers} ${helptexts}
    COMMAND ${Python3_EXECUTABLE} ${ZELK_WORDS_SCRIPT} ${words} --grammar ${grammar} ${out}.y
      --kinds ${kinds} --names ${names} --rows ${rows} --settings ${settings} --ranges ${ranges} --sizes ${sizes} --cells ${cells} --fields ${fields}
      --keywords ${out}_keywords.inc --listing ${listing}
      --handlers ${CMAKE_CURRENT_BINARY_DIR} ${groups} --help ${help} ${helptexts}
    DEPENDS ${grammar} ${words} ${help} ${ZELK_WORDS_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/genfile.py
    COMMENT "Tokens, node kinds and keywords of ${base}")
  # Bison is run in the binary folder on relative names: the line directives and
  # the header guard it writes then hold no folder of this checkout, and the
  # compiler cache serves the parser and its includers to every other clone.
  add_custom_command(OUTPUT ${out}.tab.cpp ${out}.tab.h
    COMMAND ${BISON_EXECUTABLE} --defines=${base}.tab.h -o ${base}.tab.cpp ${base}.y
    DEPENDS ${out}.y
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Parser of ${base}")
  target_sources(${target} PRIVATE ${out}.tab.cpp ${out}.tab.h ${out}_keywords.inc ${kinds} ${names} ${rows}
    ${settings} ${ranges} ${sizes} ${cells} ${fields} ${listing} ${handlers} ${helptexts})
  # A generated parser is one very large function: optimising it with the
  # sanitizers on takes longer than the rest of a source folder, for parsing
  # speed that checked builds do not need.
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set_source_files_properties(${out}.tab.cpp PROPERTIES COMPILE_OPTIONS -O0)
  endif()
endfunction()
