// Show form of a variable-pair list setting (_affvar): the list's name and its
// cells, a pair as {first, second}, a lone variable by its name.
#include <cstdio>
#include "runtime/couple.h"
#include "language/interp/setting_display.h"
#include "runtime/variable.h"
#include "runtime/zlk_state.h"

namespace {
const char* name_of(const t_variable* v) { return v && v->getName() ? v->getName() : ""; }
}  // namespace

void aff_liste(const t_cctx*, const liste* l, bool withname) {
  FILE* f = g_stdout;
  if (withname) fprintf(f, "\n%s = ", l && l->name ? l->name : "");
  fputs("(", f);
  for (const couple* c = l ? l->head : nullptr; c; c = c->next) {
    if (c->var1 && c->var2)
      fprintf(f, " {%s, %s}", name_of(c->var1), name_of(c->var2));
    else
      fprintf(f, " %s", name_of(c->var2 ? c->var2 : c->var1));
    if (c->next) fputs(",", f);
  }
  fputs(" )\n\n", f);
}
