// Optional arguments of the running procedure, until procedures land: the
// identifiers "macro_optargs[1]", "macro_optargs[2]" ... visible from the frame.
#include <cstdio>
#include "language/arbreid.h"
#include "language/cmd_generic.h"
#include "language/macroarg.h"
#include "runtime/id_elt.h"
#include "runtime/zlk_placeholder.h"

namespace {
t_identificateur_syntaxe optarg_lookup(t_cctx* cctx, int k) {
  char name[40];
  snprintf(name, sizeof name, "macro_optargs[%d]", k);
  return recherche_id(cctx, name);
}
}  // namespace

ZLK_PLACEHOLDER int macro_getsizeoptionalarg(t_cctx* cctx) {
  int m = 0;
  while (optarg_lookup(cctx, m + 1).getNode()) ++m;
  return m;
}

ZLK_PLACEHOLDER t_idcommon* macro_getoptionalarg(t_cctx* cctx, int j) {
  t_id_elt* ref = new t_id_elt(optarg_lookup(cctx, j + 1));
  return new t_macroarg(nullptr, &ref);
}
