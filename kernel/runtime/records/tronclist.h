// Degree truncation lists: groups of variables, each with a maximum total
// degree that products keep. The first group is the list's handle; a list owns
// its groups and their variable cells, never the variables. The context holds
// the current list and walks it to order the variables.
#pragma once
#include <cstdint>

struct list_variable;

struct troncature {
  troncature* next;
  list_variable* variables;
  int32_t tag;     // -100 for a group of cretronc_adr, -30000 for cree_tronc
  int32_t degmax;  // maximum total degree of the group's variables
};
