// Integer indices of an element access, in the order written.
#pragma once
#include <cstdint>

struct list_indice {
  list_indice* next;
  int32_t indice;
};
