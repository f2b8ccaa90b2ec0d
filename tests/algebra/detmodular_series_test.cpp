// Determinants of matrices of integer series modulo primes: the prime counts
// the coefficient bound asks for, what the recipe takes and declines, the
// remaindering of a monomial one prime loses, and the value against
// fraction-free elimination on random matrices, with one processor and with
// several.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "algebra/detmodular.h"
#include "algebra/simodp/primeprod.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "numeric/tableau.h"
#include "runtime/cctx.h"
#include "runtime/id_elt.h"
#include "runtime/id_vtable.h"
#include "runtime/idtables.h"
#include "series/idcoef.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
const t_tableau* array(const char* name) {
  const t_idcommon* id = zlk_ids2idc(zlk_idtables().lookup(ctx(), name));
  CHILD_EXPECT(id && id->getFlag() == IDF_TABLEAU, name);
  return static_cast<const t_tableau*>(id);
}

// The recipe called directly on M, the matrix's order n.
bool recipe(const char* setup, int n, t_detmodular_stats& st) {
  child_run(setup, 3);
  coef det = coef_zero();
  const bool ran = matrix_detevalinterpol_modular(ctx(), array("M"), n, &det, &st);
  if (!ran) CHILD_EXPECT(zlk_iszero(det), "a declined run leaves zero");
  annulcoef(&det);
  return ran;
}

void takes_and_declines(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 3);
  unsigned p0 = 0;
  simodp::simodp_getprimes_ith(p0, 0);
  CHILD_EXPECT(p0 == 1073741827u, "the first prime of the table");
  struct Case {
    std::string setup;
    int n;
    bool runs;
    int primes;         // when it runs
    std::string check;  // the script's difference from the known determinant: 0
  };
  const std::string P = std::to_string(p0);
  const Case cases[] = {
      // one prime; the constant -1 comes back negative
      {"M = [x,1:1,x]$", 2, true, 1, "det(M, \"interpol_modular\") - (x^2-1);"},
      {"M = [x]$", 1, true, 1, "det(M, \"interpol_modular\") - x;"},
      {"M = [-x+3]$", 1, true, 1, "det(M, \"interpol_modular\") - (-x+3);"},
      // C(32,16) is above p/2: the 1-norms ask for a second prime
      {"f = (1+x)^16$ M = [f,0:0,f]$", 2, true, 2, "det(M, \"interpol_modular\") - (1+x)^32;"},
      // 2^80 (x^2 - 1): Hadamard gives 2^82, above two primes
      {"t = 2^40$ M = [t*x,t:t,t*x]$", 2, true, 3, "det(M, \"interpol_modular\") - 2^80*(x^2-1);"},
      // the coefficient p0 of x vanishes modulo the first prime: that image
      // has no such term, and the monomial is still rebuilt
      {"M = [" + P + "*x+5,0:0,1]$", 2, true, 2, "det(M, \"interpol_modular\") - (" + P + "*x+5);"},
      {"M = [x,y:y,x]$", 2, true, 1, "det(M, \"interpol_modular\") - (x^2-y^2);"},
      {"M = [x,x:x,x]$", 2, true, 1, "det(M, \"interpol_modular\");"},
      // a zero row: the determinant is 0 with no prime
      {"M = [x,y:0,0]$", 2, true, 0, "det(M, \"interpol_modular\");"},
      // declined: Gaussian, rational, double entries, a negative power, three
      // variables, a bound past the prime table; the next recipe gives the value
      {"M = [x+i,2:y,x-i]$", 2, false, 0, "det(M, \"interpol_modular\") - (x^2+1-2*y);"},
      {"M = [x/2,1:1,x/3]$", 2, false, 0, "det(M, \"interpol_modular\") - (x^2/6-1);"},
      {"M = [x,1.5:1,x]$", 2, false, 0, "det(M, \"interpol_modular\") - (x^2-1.5);"},
      {"M = [x^(-1),1:1,x]$", 2, false, 0, "det(M, \"interpol_modular\");"},
      {"M = [x,y:z,1]$", 2, false, 0, "det(M, \"interpol_modular\") - (x-y*z);"},
      {"M = [2^400000*x,1:1,x]$", 2, false, 0, "det(M, \"interpol_modular\") - (2^400000*x^2-1);"},
  };
  for (const Case& c : cases) {
    t_detmodular_stats st;
    CHILD_EXPECT(recipe(c.setup.c_str(), c.n, st) == c.runs, c.setup.c_str());
    if (c.runs) CHILD_EXPECT(st.primes == c.primes, (c.setup + " primes " + std::to_string(st.primes)).c_str());
    const std::string got = child_printed(c.check);
    CHILD_EXPECT(got == "0", (c.setup + " printed " + got).c_str());
  }
  // an entry that is the variable itself (as arrays of variables hold them)
  // is read as its series, in the bound as well
  {
    t_tableau* m = creeinit_tab2D(1, 2, 1, 2);
    t_variable* x = adrvar(ctx(), "x", 1);
    const char* others[] = {"1", "y", "x^2"};
    for (int k = 1; k < 4; ++k) {
      child_run((std::string("zz = ") + others[k - 1] + "$").c_str(), 3);
      init_elt_tab_idc(m, zlk_ids2idc(zlk_idtables().lookup(ctx(), "zz"))->Vcopy(), k);
    }
    m->getelt(0)->data = x;
    coef det = coef_zero();
    t_detmodular_stats st;
    CHILD_EXPECT(matrix_detevalinterpol_modular(ctx(), m, 2, &det, &st), "a variable entry");
    CHILD_EXPECT(st.primes == 1, "a variable entry's bound");
    child_run("zz = x^3 - y$", 3);
    t_idcommon* d = zlk_idcoef_createid(det);
    CHILD_EXPECT(zlk_id_cmpeq<bool>(d, zlk_ids2idc(zlk_idtables().lookup(ctx(), "zz"))), "x * x^2 - 1 * y");
    d->Vdelete();
    m->getelt(0)->data = nullptr;  // the variable is not the array's
    m->Vdelete();
  }
  // in the double mode the numbers are no integers: declined, no error
  child_run("_modenum = NUMDBL$", 3);
  t_detmodular_stats st;
  CHILD_EXPECT(!recipe("M = [x,1:1,x]$", 2, st), "double mode");
  exit(0);
}
TEST(DetModularSeriesDeathTest, TakesAndDeclines) { expect_child_passes(takes_and_declines); }

// A random polynomial in the variables with integer coefficients up to 10^k.
std::string entry(std::mt19937& g, const std::vector<std::string>& vars, int degree, int digits) {
  std::uniform_int_distribution<int> c(-9, 9), d(0, degree);
  std::string s = std::to_string(c(g));
  for (int t = 0; t < 3; ++t) {
    std::string mono = "(" + std::to_string(c(g)) + "*10^" + std::to_string(digits) + "+" + std::to_string(c(g)) + ")";
    for (const std::string& v : vars) mono += "*" + v + "^" + std::to_string(d(g));
    s += "+" + mono;
  }
  return s;
}

void against_elimination(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 3);
  std::mt19937 g(7703);
  const std::vector<std::vector<std::string>> varsets = {{"x"}, {"x", "y"}};
  for (int digits : {1, 12})
    for (const auto& vars : varsets)
      for (int n = 1; n <= 4; ++n) {
        std::string m = "M = [";
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) {
            m += entry(g, vars, 2, digits);
            m += j + 1 < n ? "," : (i + 1 < n ? ":" : "]$");
          }
        child_run(m.c_str(), 4);
        t_detmodular_stats st;
        coef det = coef_zero();
        CHILD_EXPECT(matrix_detevalinterpol_modular(ctx(), array("M"), n, &det, &st), m.c_str());
        annulcoef(&det);
        if (digits == 12 && n >= 3) CHILD_EXPECT(st.primes > 2, (m + " primes").c_str());
        for (const char* cpu : {"_cpu = 1$", "_cpu = 4$"}) {
          child_run(cpu, 5);
          const std::string got = child_printed("det(M, \"interpol_modular\") - det(M, \"bareiss\");");
          CHILD_EXPECT(got == "0", (m + " " + cpu + " gave " + got).c_str());
        }
      }
  exit(0);
}
TEST(DetModularSeriesDeathTest, SameAsEliminationOnRandomMatrices) { expect_child_passes(against_elimination); }

}  // namespace
