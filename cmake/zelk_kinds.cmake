# The coefficient kinds' enumerators, facts and lists of number kinds, made
# from the table of kinds into target's binary folder (coefkind_enum.inc,
# coefkind_rows.inc, coefkind_lists.inc), which coef/coefkind.h includes; an
# initialiser that the owner's folder does not define stops the build there.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZELK_KINDS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/kinds.py)
function(zelk_kinds target table)
  set(enum ${CMAKE_CURRENT_BINARY_DIR}/coefkind_enum.inc)
  set(rows ${CMAKE_CURRENT_BINARY_DIR}/coefkind_rows.inc)
  set(lists ${CMAKE_CURRENT_BINARY_DIR}/coefkind_lists.inc)
  # The owners' folders of number kinds, whose sources must define the
  # initialisers the table names: made again when a source there changes.
  file(STRINGS ${table} numberrows REGEX "^[0-9]+[ \t]+[A-Z0-9_]+[ \t]+[^ \t]+[ \t]+number[ \t]")
  set(owners)
  foreach(row IN LISTS numberrows)
    string(REGEX REPLACE "^[0-9]+[ \t]+[A-Z0-9_]+[ \t]+[^ \t]+[ \t]+number[ \t]+([^ \t]+).*" "\\1" owner "${row}")
    list(APPEND owners ${owner})
  endforeach()
  list(REMOVE_DUPLICATES owners)
  get_filename_component(kernel ${table} DIRECTORY)
  get_filename_component(kernel ${kernel} DIRECTORY)
  set(initsources)
  foreach(owner IN LISTS owners)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${kernel}/${owner}/*.cpp ${kernel}/${owner}/*.c)
    list(APPEND initsources ${found})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  # the list of those sources, rewritten when one comes or goes: a source
  # removed changes no other file, but must make the check run again
  string(REPLACE ";" "\n" initlist "${initsources}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/coefkind_initsources.txt CONTENT "${initlist}\n")
  add_custom_command(OUTPUT ${enum} ${rows} ${lists}
    COMMAND ${Python3_EXECUTABLE} ${ZELK_KINDS_SCRIPT} ${table} --inits --enum ${enum} --rows ${rows} --lists ${lists}
    DEPENDS ${table} ${ZELK_KINDS_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/genfile.py ${initsources}
      ${CMAKE_CURRENT_BINARY_DIR}/coefkind_initsources.txt
    COMMENT "Coefficient kinds of ${table}")
  target_sources(${target} PRIVATE ${enum} ${rows} ${lists})
endfunction()
