// Statements of the console run by an in-process benchmark (the kernel
// started), and what they leave.
#pragma once
#include <string>
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

// Runs text as the console would; false when it raised an error.
inline bool bench_run(const std::string& text) {
  zlk_seterrorflag(0);
  zelk(text.c_str());
  return !zlk_errorflag();
}
// Whether the named series or constant is zero.
inline bool bench_is_zero(const char* name) {
  t_arbreid* node = recherche_symbole(t_cctx::getLocalCctx(), name);
  const t_idcoef* c = node ? dynamic_cast<const t_idcoef*>(node->getData()) : nullptr;
  return c && c->getcoef().flag == BH_ZERO;
}
