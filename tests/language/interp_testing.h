// A small interpreter world for unit tests: a context with the type and
// coefficient tables, made current, and a console-like frame with its own stack.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "language/commands/cmd_bind.h"
#include "language/interp/arbreid.h"
#include "runtime/renderers/renderers.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "numbers/machine/machine.h"
#include "series/scriptops/scriptops.h"
#include "runtime/system/system.h"
#include "runtime/capture.h"


// Registers a kind of value in the live table of kinds unless that table
// holds it already: an earlier test may have registered the kind in a table
// of its own, freed since, which leaves the kind's flag set over a table
// without its cells.
template <class T>
inline void zlk_test_ensurekind(void (*init)(), int heading) {
  const short f = T::getregisteredflag();
  if (f == 127 || f >= zlk_id_vtable_count() || g_zlk_id_vtable[f].stat_heading != heading) init();
}

class InterpWorld : public ::testing::Test {
 protected:
  t_cctx ctx;
  t_renderstd render;
  elt_runpile* pile = nullptr;

  void SetUp() override {
    if (g_zlk_coef_vtable[0].add[0] == nullptr) {
      coef_vtable_init();
      coefzero_vtable_init();
      coefdbl_vtable_init();
    }
    if (!g_zlk_id_vtable) {
      id_vtable_init();
      variable_vtable_init();
      constante_vtable_init();
      serie_vtable_init();
    }
    static bool vetoes = (tree_run_init(), tree_int_bind_commands(), true);  // once per process, as at start-up
    (void)vetoes;
    ctx.setRender(&render);
    t_cctx::setLocalCctx(&ctx);
    zlk_seterrorflag(0);
    pile = tree_run_setpile(&ctx, erunpile_console, nullptr, nullptr, nullptr);
    tree_run_addstack(pile);
  }
  void TearDown() override {
    while (tree_run_getpile(&ctx)) tree_run_removepile(&ctx, tree_run_getpile(&ctx));
    t_arbreid** root = t_cctx::getGlobalArbreId();
    supprime_symbolearbre_id(&ctx, root);
    t_cctx::setLocalCctx(nullptr);
    zlk_seterrorflag(0);
  }

  absrun_enum& tag(int i) { return tree_run_getstack(&ctx)->tags[i]; }
  absrun_data& value(int i) { return tree_run_getstack(&ctx)->values[i]; }
};

