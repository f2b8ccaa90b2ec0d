// What the tests of the determinant recipes on series share: the array a
// script named, a recipe called directly on the matrix M a script makes, the
// matrix whose first entry is the variable x itself, and the script of a
// random matrix whose determinant is held against fraction-free elimination.
#pragma once
#include <functional>
#include <string>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace det_testing {

// A recipe's entry: true when it ran on the array m of order n, det its value.
template <class S>
using t_recipe = bool (*)(t_cctx* ctx, const t_tableau* m, int n, coef* det, S* stats);

inline t_cctx* ctx() { return t_cctx::getLocalCctx(); }
inline const t_tableau* array(const char* name) {
  const t_idcommon* id = zlk_ids2idc(zlk_idtables().lookup(ctx(), name));
  CHILD_EXPECT(id && id->getFlag() == IDF_TABLEAU, name);
  return static_cast<const t_tableau*>(id);
}

// The recipe called directly on M, which the script setup makes, of order n.
template <class S>
bool recipe(t_recipe<S> entry, const char* setup, int n, S& st) {
  child_run(setup, 3);
  coef det = coef_zero();
  const bool ran = entry(ctx(), array("M"), n, &det, &st);
  if (!ran) CHILD_EXPECT(zlk_iszero(det), "a declined run leaves zero");
  annulcoef(&det);
  return ran;
}

// An entry that is the variable itself (as arrays of variables hold them) is
// read as its series: [x, 1 : y, x^2] with x the variable has x^3 - y. st
// holds the run's figures for the caller to check.
template <class S>
void variable_entry(t_recipe<S> entry, S& st) {
  t_tableau* m = creeinit_tab2D(1, 2, 1, 2);
  t_variable* x = adrvar(ctx(), "x", 1);
  const char* others[] = {"1", "y", "x^2"};
  for (int k = 1; k < 4; ++k) {
    child_run((std::string("zz = ") + others[k - 1] + "$").c_str(), 3);
    init_elt_tab_idc(m, zlk_ids2idc(zlk_idtables().lookup(ctx(), "zz"))->Vcopy(), k);
  }
  m->getelt(0)->data = x;
  coef det = coef_zero();
  CHILD_EXPECT(entry(ctx(), m, 2, &det, &st), "a variable entry");
  child_run("zz = x^3 - y$", 3);
  t_idcommon* d = zlk_idcoef_createid(det);
  CHILD_EXPECT(zlk_id_cmpeq<bool>(d, zlk_ids2idc(zlk_idtables().lookup(ctx(), "zz"))), "x * x^2 - 1 * y");
  d->Vdelete();
  m->getelt(0)->data = nullptr;  // the variable is not the array's
  m->Vdelete();
}

// The script "M = [...]$" of an n x n matrix, its entries written by entry
// row by row.
inline std::string matrix_script(int n, const std::function<std::string()>& entry) {
  std::string m = "M = [";
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      m += entry();
      m += j + 1 < n ? "," : (i + 1 < n ? ":" : "]$");
    }
  return m;
}

// det(M, method) is det(M, "bareiss") on one processor and on four; what
// names M in a failure.
inline void same_as_bareiss(const std::string& method, const std::string& what) {
  for (const std::string& cpu : {std::string("_cpu = 1$"), child_workers_setting(4)}) {
    child_run(cpu.c_str(), 5);
    const std::string got = child_printed("det(M, \"" + method + "\") - det(M, \"bareiss\");");
    CHILD_EXPECT(got == "0", (what + " " + cpu + " gave " + got).c_str());
  }
}

}  // namespace det_testing
