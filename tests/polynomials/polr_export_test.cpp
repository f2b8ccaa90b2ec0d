// The numeric polynomial kinds in the exports of series: their term walk,
// OpenMath object and the bound of their powers drawn through the walk against
// those of the same polynomial held as a series polynomial (dense as kind 4,
// sparse as kind 1) on random polynomials of several number kinds (fractions
// beside integral numbers among them), and the forms a peer reads. Run in a child: start-up
// is once per process.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <type_traits>
#include "coef/coefutil.h"
#include "coef/foreach.h"
#include "polynomials/polr_export.h"
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polr_monomial.h"
#include "scscp/om_capture.h"
#include "series/powers/powers.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

#define CHECK(cond, code) \
  if (!(cond)) exit(code)

// What the writer of kind c writes, in a context that refuses cd (or none).
std::string openmath(t_cctx* ctx, const coef& c, bool multivariate, const char* refused) {
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  if (refused) local.SCSCP_disable_cd(refused);
  t_omcapture cap;
  const int r = coef_rec(c).export_openmath(&local, &c, cap.handle(), multivariate);
  std::string s = cap.text();
  local.popLocalCctx();
  return r == 1 ? s : "failed";
}

// Every term the walk hands the writer: the exponents of (w, x, y), then the
// number as OpenMath.
struct t_collect {
  t_cctx* ctx;
  std::string text;
};
int collect(t_cctx*, void* user, t_output_info* info) {
  auto* c = static_cast<t_collect*>(user);
  for (int i = 0; i < info->countvar; ++i) c->text += std::to_string(info->expo[i]) + ",";
  c->text += openmath(c->ctx, info->coefterm, false, nullptr) + ";";
  return 1;
}
std::string walk(t_cctx* ctx, const coef& c, t_variable* x) {
  t_variable w("w"), y("y");
  t_variable const* vars[] = {&w, x, &y};
  t_output_info info(3, vars);
  t_collect out{ctx, ""};
  const int r = export_coef(ctx, c, &out, &info, collect, 0);
  return r == 1 ? out.text : "failed";
}

// Random polynomials of class P against their series form.
template <class P>
void against_series(t_cctx* ctx, t_variable* x, std::mt19937& g, int& code) {
  for (int round = 0; round < 12; ++round) {
    const bool cplx = num_iscomplex<typename P::elem_t>;
    const t_gterms t = randterms(g, 1 + round % 6, round % 3 - 1, round % 2 == 0, cplx);
    P p;
    if constexpr (polr_isdense<P>) dbuild(p, x, t);
    else sbuild(p, x, t, t.rbegin()->first);
    if constexpr (std::is_same_v<typename P::elem_t, __mpq_struct[1]>) {
      // fractions beside integral numbers, which the walk hands as integers
      std::uniform_int_distribution<int> den(1, 7);
      for (auto it = p.getiter(); it.end(); it.next()) {
        auto& q = const_cast<__mpq_struct(&)[1]>(*it.getcoef());
        mpz_set_ui(mpq_denref(q), (unsigned long)den(g));
        mpq_canonicalize(q);
      }
    }
    coef series = coef_zero();
    polr_convert_to_coef(series, p);
    coef c = move2coef(p);
    if (c.flag != BH_POLY && c.flag != BH_POLP && series.flag == c.flag) {  // a lone number: nothing to compare
      annulcoef(&c), annulcoef(&series);
      continue;
    }
    CHECK(walk(ctx, c, x) == walk(ctx, series, x), code);
    // the bound of a power reads the leaf's terms through the same walk
    for (unsigned n : {2u, 7u}) {
      const t_power_sizebound a = zlk_power_sizebound(ctx, c, n), b = zlk_power_sizebound(ctx, series, n);
      CHECK(a.terms == b.terms && a.numeratorbits == b.numeratorbits && a.denominatorbits == b.denominatorbits &&
                a.bytes == b.bytes && (a.bytes > 0 || t.size() < 2),
            code);
    }
    for (bool mv : {false, true})
      for (const char* refused : {(const char*)nullptr, "polyu", "polyr"})
        CHECK(openmath(ctx, c, mv, refused) == openmath(ctx, series, mv, refused), code + 1);
    annulcoef(&c), annulcoef(&series);
  }
  code += 2;
}

std::string oms(const std::string& cd, const std::string& name) {
  return "<OMS cd=\"" + cd + "\" name=\"" + name + "\" />";
}
std::string oma(const std::string& inner) { return "<OMA>" + inner + "</OMA>"; }
std::string term(const std::string& cd, int k, const std::string& e) {
  return oma(oms(cd, "term") + "<OMI>" + std::to_string(k) + "</OMI>" + e);
}

void exports(const char* home) {
  child_start_kernel(home, false);
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_variable x("x");
  std::mt19937 g(11);
  int code = 10;
  against_series<t_polrddbl>(ctx, &x, g, code);
  against_series<t_polrsdbl>(ctx, &x, g, code);
  against_series<t_polrdratmp>(ctx, &x, g, code);
  against_series<t_polrsratmp>(ctx, &x, g, code);
  against_series<t_polrdintmp>(ctx, &x, g, code);
  against_series<t_polrsintmp>(ctx, &x, g, code);
  against_series<t_polrdzdbl>(ctx, &x, g, code);
  against_series<t_polrszintmp>(ctx, &x, g, code);
  against_series<t_polrdquad>(ctx, &x, g, code);
  against_series<t_polrdintdbl>(ctx, &x, g, code);
  // dense cells 2.5, 0, 3: two terms, and the zero cell is OMI 0 in OpenMath
  t_polrddbl d;
  dbuild(d, &x, {{0, {1, 0}}, {1, {1, 0}}, {2, {3, 0}}});
  *d.getcoef(0) = 2.5;
  *d.getcoef(1) = 0;
  coef c = move2coef(d);
  const std::string f25 = om_float(2.5), f3 = om_float(3);
  CHECK(walk(ctx, c, &x) == "0,0,0," + f25 + ";0,2,0," + f3 + ";", 30);
  const std::string x_ = "<OMV name=\"x\" />";
  CHECK(openmath(ctx, c, false, nullptr) == oma(oms("polyu", "poly_u_rep") + x_ + term("polyu", 0, f25) +
                                               term("polyu", 1, "<OMI>0</OMI>") + term("polyu", 2, f3)),
        31);
  annulcoef(&c);
  // sparse 2.5 + 3x^2: polyu, and the arith1 sum where polyu is refused
  t_polrsdbl s;
  sbuild(s, &x, {{0, {1, 0}}, {2, {3, 0}}}, 2);
  s.getrootterm()->c = 2.5;
  c = move2coef(s);
  CHECK(openmath(ctx, c, false, nullptr) ==
            oma(oms("polyu", "poly_u_rep") + x_ + term("polyu", 0, f25) + term("polyu", 2, f3)),
        32);
  const auto power = [&](int k) { return oma(oms("arith1", "power") + x_ + "<OMI>" + std::to_string(k) + "</OMI>"); };
  CHECK(openmath(ctx, c, false, "polyu") == oma(oms("arith1", "plus") + oma(oms("arith1", "times") + f25 + power(0)) +
                                                 oma(oms("arith1", "times") + f3 + power(2))),
        33);
  annulcoef(&c);
  exit(0);
}
TEST(PolrExportDeathTest, WalkAndOpenMathMatchTheSeriesForms) { expect_child_passes(exports); }

}  // namespace
