# The coefficient kinds' enumerators, facts and lists of number kinds, made
# from the table of kinds into target's binary folder (coefkind_enum.inc,
# coefkind_rows.inc, coefkind_lists.inc), which coef/coefkind.h includes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZELK_KINDS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/kinds.py)
function(zelk_kinds target table)
  set(enum ${CMAKE_CURRENT_BINARY_DIR}/coefkind_enum.inc)
  set(rows ${CMAKE_CURRENT_BINARY_DIR}/coefkind_rows.inc)
  set(lists ${CMAKE_CURRENT_BINARY_DIR}/coefkind_lists.inc)
  add_custom_command(OUTPUT ${enum} ${rows} ${lists}
    COMMAND ${Python3_EXECUTABLE} ${ZELK_KINDS_SCRIPT} ${table} --enum ${enum} --rows ${rows} --lists ${lists}
    DEPENDS ${table} ${ZELK_KINDS_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/genfile.py
    COMMENT "Coefficient kinds of ${table}")
  target_sources(${target} PRIVATE ${enum} ${rows} ${lists})
endfunction()
