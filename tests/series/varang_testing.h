// The names of an angle's exponentials, newest first, as its dependants list
// holds them.
#pragma once
#include <string>
#include <vector>
#include "runtime/containers/containers.h"
#include "runtime/objects/objects.h"

inline std::vector<std::string> dependants(const t_variable* base) {
  std::vector<std::string> r;
  for (const list_variable* l = base->getdeplist(); l; l = l->next) r.push_back(l->variable->getName());
  return r;
}
