// What the started kernel holds: every kind of value walked through commands
// that take only some of them, each taken or refused with a numbered error and
// never an internal one; and the hooks of parts not built yet. Start-up is once
// per process, so each check runs in a child whose exit code names the first
// failed step.
#include <gtest/gtest.h>
#include "runtime/standin.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "language/interp/tree_run_names.h"
#include "runtime/objects/objects.h"
#include "coef/coefutil.h"
#include "coef/coef_reptypes.h"
#include "runtime/hooks/hooks.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// The kernel started with its output discarded.
void start(const char* home) { child_start_kernel(home, true); }

// numer and denom take what holds a coefficient (a series, a constant, a
// variable) and refuse every other kind with 516 naming the command and the
// kind, also through a procedure's argument.
void walk_numer_denom(const char* home) {
  start(home);
  t_cctx* cctx = t_cctx::getLocalCctx();
  int created = 0;
  for (int f = 0; f < zlk_id_vtable_count(); ++f) {
    // A procedure's argument only exists bound to a value: it is walked below.
    if (!zlk_id_vtable_cancreate(f) || f == IDF_MACROARG) continue;
    t_idcommon* o = g_zlk_id_vtable[f].create(nullptr, short(f));
    if (!o) continue;
    const std::string name = "kind" + std::to_string(f);
    const std::string type = o->Vgettypename() ? o->Vgettypename() : "";
    if (!insere_symbole(cctx, name.c_str(), short(f), o)) exit(3);
    ++created;
    const bool takes = f == IDF_SERIE || f == IDF_CONSTANTE || f == IDF_VARIABLE;
    for (const char* op : {"numer", "denom"}) {
      const std::string text = std::string("r = ") + op + "(" + name + ");";
      if (takes) {
        if (!quiet([&] { zelk(text.c_str()); })) exit(10 + f);
      } else if (!raises(516, [&] { zelk(text.c_str()); }) ||
                 last_error_text().find(op) == std::string::npos ||
                 last_error_text().find(type) == std::string::npos) {
        exit(10 + f);
      }
    }
  }
  if (created < 5) exit(4);  // the walk reached the kinds of the base kernel
  zelk("macro numerof[a] { return numer(a); };");
  for (const char* text : {"r = numer(\"abc\");", "r = %numerof[\"abc\"];", "r = %numerof[kind5];"})
    if (!raises(516, [&] { zelk(text); })) exit(5);
  if (!quiet([&] { zelk("r = numer(2/6) + denom(2/6) + %numerof[1/3];"); })) exit(6);
  exit(0);
}

TEST(StartupDeathTest, NumerAndDenomTakeOrRefuseEveryKindOfValue) {
  expect_child_passes(walk_numer_denom);
}

// After start-up every hook slot the kernel lists is filled (the element of a
// variable array is read by the arrays' own entry). Those of parts not built
// yet hold stand-ins: each reports 473 naming the missing routine (the
// Fourier declaration is simply empty), none is left null to fail silently.
void check_standin_hooks(const char* home) {
  start(home);
  t_cctx* cctx = t_cctx::getLocalCctx();
  const t_tabvar_extract_fn extract = tree_run_gettabvar_extract();
  const t_conjugate_definition_fn conjugate = zlk_couple_getconjugate_definition();
  const t_serie_fourier& fourier = zlk_serie_getfourier();
  // Every slot the kernel lists is filled; the empty ones are named. The list
  // reaches the slots of the layers from the runtime to the interpreter.
  int empty = 0;
  std::string listed;
  for (const t_zlk_hookslot* h = zlk_hookslots_begin(); h != zlk_hookslots_end(); ++h) {
    listed += std::string(h->name) + ";";
    if (!h->filled()) {
      fprintf(stderr, "empty hook slot: %s\n", h->name);
      ++empty;
    }
  }
  if (empty) exit(9);
  for (const char* name : {"zlk_couple_setconjugate_definition;", "zlk_serie_setfourier;", "tree_run_settabvar_extract;",
                           "zlk_register_coef_copy;", "zlk_register_coef_toblocks;"})
    if (listed.find(name) == std::string::npos) exit(10);  // the list reaches the slots of every layer
  if (!extract || !conjugate || !fourier.getvardeg || !fourier.coef2cf || !fourier.convcste || !fourier.cf2coef)
    exit(3);
  // the Fourier blocks' own entries: no declaration after start-up, and
  // without one a number stays a number
  if (fourier.getvardeg(cctx)) exit(6);
  zlk_seterrorflag(0);
  if (!zlk_iszero(fourier.coef2cf(cctx, coef_zero())) || zlk_errorflag()) exit(7);
  const coef five = fourier.convcste(cctx, doublcoef(5));
  if (five.flag != BH_DBL || coef2type<double>(five) != 5 || zlk_errorflag()) exit(8);
  exit(0);
}

TEST(StartupDeathTest, EveryHookIsFilledAndStandInsNameThemselves) {
  expect_child_passes(check_standin_hooks);
}

}  // namespace
