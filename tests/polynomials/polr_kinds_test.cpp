// The numeric polynomial kinds in the started kernel's table: names, the
// conversion cells reached through the records, the copy slots of the two
// forms, what a series needs of its leaves, the cells left to the default, and
// the two representation modes. Run in a child: start-up is once per process.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "algebra/intmod/intmod.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_register.h"
#include "polynomials/polr_testing.h"
#include "startup/zlk_startup.h"
#include "startup/child_start.h"
#include "runtime/standin.h"

namespace {

// The numeric polynomial kinds of the table, by their names: dense (POLRD) or
// sparse (POLRS), complex (a Z next), and the kind of the monomial x^3,
// normalised (a complex monomial is real, a rational one an integer one).
struct t_numpoly {
  int kind;
  std::string name;
  bool dense, cplx;
  int monomial;
};
int numpoly_named(const std::string& name) {
  for (const t_coefkind_row& r : zlk_coefkind_rows)
    if (r.family == t_coefkind_family::numpoly && name == r.record) return r.kind;
  return -1;
}
bool ends_with(const std::string& s, const char* end) {
  const size_t n = strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}
const std::vector<t_numpoly>& numpolys() {
  static const std::vector<t_numpoly> v = [] {
    std::vector<t_numpoly> out;
    for (const t_coefkind_row& r : zlk_coefkind_rows) {
      if (r.family != t_coefkind_family::numpoly) continue;
      const std::string name = r.record, form = name.substr(0, 5), number = name.substr(5);
      const bool cplx = number[0] == 'Z';
      const std::string monomial =
          cplx ? form + number.substr(1) : ends_with(number, "RATMP") ? form + "INTMP" : name;
      out.push_back({r.kind, name, form == "POLRD", cplx, numpoly_named(monomial)});
    }
    return out;
  }();
  return v;
}
bool integer_kind(int k) { return ends_with(coefkind_row(k)->record, "INTMP"); }
bool rational_kind(int k) { return ends_with(coefkind_row(k)->record, "RATMP"); }

// (kind, numeric mode) through the record's in-place and copying cells: the
// kind of both results.
int converted(coef c, int mode, bool inplace) {
  const t_coef_vtable& r = coef_rec(c);
  if (inplace) {
    r.convertmodenum[mode](&c);
  } else {
    coef src = c;
    c = r.convertmodenumcopy[mode](src);
    coef_rec(src).deletecoef(&src);
  }
  const int k = c.flag;
  coef_rec(c).deletecoef(&c);
  return k;
}

void startup_and_check(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  for (auto& n : numpolys())
    if (!g_zlk_coef_vtable[n.kind].name || n.name != g_zlk_coef_vtable[n.kind].name || n.monomial < 0) exit(10);
  if (g_zlk_coef_vtable[56].name && *g_zlk_coef_vtable[56].name) exit(11);
  t_variable x("x");
  // a sparse complex quad polynomial under NUMRATMP and NUMFPMP, dense double
  // and quad under NUMDBLINT, in place and as a copy
  for (bool inplace : {true, false}) {
    t_polrszquad z;
    z.init_set(&x, 3, 2);
    auto* a = z.insertnext(1, nullptr);
    a->c = zquad{1, 2};
    z.insertnext(3, a)->c = zquad{-1, 0.5};
    coef zc = move2coef(z);
    if (converted(copycoef(zc), NUMRATMP, inplace) != BH_POLRSZDBL) exit(13);
    if (converted(copycoef(zc), NUMFPMP, inplace) != BH_POLRSZFPMP) exit(14);
    coef_rec(zc).deletecoef(&zc);
    t_polrddbl d;
    d.init_set(&x, 1, 2);
    *d.getcoef(1) = 1;
    *d.getcoef(2) = 0.1;
    t_polrdquad q;
    q.init_set(&x, 1, 2);
    *q.getcoef(1) = 3;
    *q.getcoef(2) = 4;
    if (converted(move2coef(d), NUMDBLINT, inplace) != BH_POLRDINTDBL) exit(15);
    if (converted(move2coef(q), NUMDBLINT, inplace) != BH_POLRDINTDBL) exit(16);
  }
  // every conversion cell of the grid holds its entries, the GMP integers'
  // into mode 7 the reduction of the modular polynomials, the others the
  // table's default (record 56 is never written)
  for (auto& n : numpolys())
    for (int m = 0; m < 8; ++m) {
      const t_coef_vtable& r = g_zlk_coef_vtable[n.kind];
      t_polr_modenum_slots s;
      if (n.kind == BH_POLRDINTMP && m == NUMINTMOD) {
        s.inplace = polrdintmp_convertmodenum_intmodp_coef;
        s.copy = polrdintmp_convertmodenumcopy_intmodp_coef;
      } else if (!polr_convertmodenum_slots(n.kind, m, s)) {
        s.inplace = g_zlk_coef_vtable[56].convertmodenum[m];
        s.copy = g_zlk_coef_vtable[56].convertmodenumcopy[m];
      }
      if (r.convertmodenum[m] != s.inplace || r.convertmodenumcopy[m] != s.copy) exit(22);
    }
  // the plain copy is the copy in the kind's own form
  for (auto& n : numpolys()) {
    const t_coef_vtable& r = g_zlk_coef_vtable[n.kind];
    const bool dense = n.dense;
    if (r.copycoef != (dense ? r.creutoplein : r.pleintocreu)) exit(17);
    if ((dense ? r.pleintocreu : r.creutoplein) == r.copycoef) exit(18);
  }
  // complex kinds answer that they hold complex numbers, the rational ones too
  for (auto& n : numpolys()) {
    const bool cplx = n.cplx;
    coef m = g_zlk_coef_vtable[n.kind].crecoef((char)n.kind, &x, 3);
    if (g_zlk_coef_vtable[n.kind].containcplx(&m) != (cplx ? 1 : 0)) exit(21);
    coef_rec(m).deletecoef(&m);
  }
  // the monomials of each record
  for (auto& n : numpolys()) {
    coef m = g_zlk_coef_vtable[n.kind].crecoef((char)n.kind, &x, 3);
    if (m.flag != n.monomial) exit(19);
    coef_rec(m).deletecoef(&m);
  }
  // the modes whose series have these leaves are registered at their indices
  if (!ctx->isValidMode(ZLK_MODE_POLPV) || !ctx->isValidMode(ZLK_MODE_POLYV)) exit(20);
  if (!ctx->isValidMode("POLPV") || !ctx->isValidMode("POLYV")) exit(23);
  // every kind walks into a series descriptor and prints in both styles
  const t_coef_vtable& none = g_zlk_coef_vtable[56];
  for (auto& n : numpolys()) {
    const t_coef_vtable& r = g_zlk_coef_vtable[n.kind];
    if (r.creedescript == none.creedescript || r.sortie_dist == none.sortie_dist ||
        r.aff_fact_coef == none.aff_fact_coef)
      exit(24);
  }
  // the cells that get no handler report run-time error 516 naming the slot
  // and leave their result untouched; the kernel goes on. The integer kinds
  // get contents and norms, 27, 34, 37, 39 denominators, from the subsystems
  // that own those operations.
  for (auto& n : numpolys()) {
    coef m = g_zlk_coef_vtable[n.kind].crecoef((char)n.kind, &x, 3);
    const t_coef_vtable& r = coef_rec(m);
    // a Gaussian monomial with a real coefficient is held by the real kind
    const bool integer = integer_kind(m.flag), exact = integer || rational_kind(m.flag);
    const struct {
      const char* slot;
      bool filled;
      std::function<void(coef&)> call;
    } cells[] = {
        {"gcd_allcoef", integer, [&](coef& out) { bool b = false; r.gcd_allcoef(&m, &out, b); }},
        {"modulo_coefnum", integer, [&](coef& out) { r.modulo_coefnum(&out, &m); }},
        {"norm_infinity", integer, [&](coef& out) { r.norm_infinity(&m, &out); }},
        {"ppcm_denominateur", exact, [&](coef& out) { r.ppcm_denominateur(ctx, &out, &m); }},
    };
    for (auto& c : cells) {
      if (c.filled) continue;
      coef out = coef_zero();
      if (!raises(516, [&] { c.call(out); }) || last_error_text().find(zlk_operationword(c.slot)) == std::string::npos)
        exit(25);
      if (!zlk_iszero(out) || m.flag != n.monomial) exit(26);
    }
    coef_rec(m).deletecoef(&m);
  }
  // against the zero coefficient a polynomial is unequal in both orders; the
  // exponential of a sparse polynomial is the series exponential, which needs
  // its variable truncated (error 172), its operand released and the result
  // zero; real roots of a dense complex one are error 566
  for (auto& n : numpolys()) {
    coef m = g_zlk_coef_vtable[n.kind].crecoef((char)n.kind, &x, 3);
    coef z = coef_zero();
    int mz = -1, zm = -1;
    if (!quiet([&] { mz = coef_rec(m).cmpeq[BH_ZERO](&m, &z), zm = coef_rec(z).cmpeq[n.kind](&z, &m); }) || mz != 0 ||
        zm != 0)
      exit(27);
    const bool sparse = !n.dense;
    if (sparse) {
      coef e = coef_zero();
      if (!raises(172, [&] { e = coef_rec(m).exp(ctx, &m, 0); }) || !zlk_iszero(e) || m.flag != BH_ZERO) exit(28);
    } else {
      coef_rec(m).deletecoef(&m);
    }
  }
  {
    t_polrdzdbl p;
    p.init_set(&x, 0, 1);
    *p.getcoef(0) = complexe{1, 1};
    *p.getcoef(1) = complexe{0, 1};
    coef c = move2coef(p);
    t_idcommon* roots = reinterpret_cast<t_idcommon*>(&c);
    if (c.flag != BH_POLRDZDBL || !raises(566, [&] { coef_rec(c).roots_interval_coef(ctx, &c, true, roots, 0.0); }) ||
        roots)
      exit(29);
    coef_rec(c).deletecoef(&c);
  }
  exit(0);
}

TEST(PolrKindsStartupDeathTest, RecordsOfTheStartedKernel) {
  expect_child_passes(startup_and_check);
}

}  // namespace
