// Orbit conversions against the two-body problem's closed forms, tables
// against single orbits, and parallel runs against sequential ones.
#include "coef/coefutil.h"
#include "numeric/elliptic/elliptid.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum_testing.h"
#include "parallel/sched_fixture.h"
#include <array>
#include <cmath>
#include <memory>
#include <random>

namespace {

class Elliptic : public VecnumWorld {};

struct Release {
  void operator()(t_idcommon* p) const { p->Vdelete(); }
};
using Owned = std::unique_ptr<t_tableau, Release>;

using Orbits = std::vector<std::array<double, 6>>;

// Random orbits with e <= emax and inclinations below 90 degrees.
Orbits random_orbits(size_t n, double emax, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(0, 1);
  Orbits o(n);
  for (auto& e : o) {
    const double ecc = emax * u(g), w = 2 * M_PI * u(g), s = std::sin(0.7 * u(g)), node = 2 * M_PI * u(g);
    e = {0.5 + 5 * u(g),    2 * M_PI * u(g) - M_PI, ecc * std::cos(w),
         ecc * std::sin(w), s * std::cos(node),     s * std::sin(node)};
  }
  return o;
}

// An array 1..m of double vectors; column i holds the i-th number of each row.
template <class V = t_vecnumdbl, size_t M>
t_tableau* table(const std::vector<std::array<double, M>>& rows) {
  auto* t = new t_tableau((int32_t)M, IDF_TABLEAU);
  for (size_t i = 0; i < M; ++i) {
    std::vector<double> col;
    for (const auto& r : rows) col.push_back(r[i]);
    init_elt_tab_idc(t, vec<V>(col), (int32_t)i);
  }
  return t;
}
double at(const t_tableau* t, int i, size_t j) {
  return static_cast<const double*>(static_cast<const t_vecnum*>(t->getid(i))->getData())[j];
}

// The orbits to positions and velocities and back; null arrays after a refusal.
struct RoundTrip {
  Owned P, V, back;
  RoundTrip(t_cctx* ctx, const Orbits& o, double mu) {
    Owned E(table(o));
    coef m = doublcoef(mu);
    t_tableau *p = nullptr, *v = nullptr, *b = nullptr;
    if (tabnum_ellipx(ctx, E.get(), m, p, v)) {
      P.reset(p);
      V.reset(v);
      if (tabnum_xyzkhqp(ctx, p, v, m, b)) back.reset(b);
    }
    annulcoef(&m);
  }
};

double angle_gap(double a, double b) { return std::fabs(std::remainder(a - b, 2 * M_PI)); }

}  // namespace

// Kepler's equation holds at the solution; position and velocity obey the
// vis-viva energy, the areal constant sqrt(mu a (1 - e^2)) and the plane's
// normal of the inclination; the round trip gives the elements back.
TEST_F(Elliptic, TablesFollowTheTwoBodyProblem) {
  const double mu = 2.5;
  const Orbits o = random_orbits(2500, 0.3, 7);
  const RoundTrip t(&ctx, o, mu);
  ASSERT_TRUE(t.back);
  const t_tableau *P = t.P.get(), *V = t.V.get(), *back = t.back.get();
  for (size_t j = 0; j < o.size(); ++j) {
    const auto& e = o[j];
    double lambda = e[1], F;
    ASSERT_TRUE(keplkh2(lambda, e[2], e[3], F));
    EXPECT_NEAR(F - e[2] * std::sin(F) + e[3] * std::cos(F), e[1], 1e-14);
    const double x[3] = {at(P, 0, j), at(P, 1, j), at(P, 2, j)}, v[3] = {at(V, 0, j), at(V, 1, j), at(V, 2, j)};
    const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    EXPECT_NEAR(v2 / 2 - mu / r, -mu / (2 * e[0]), 1e-13);
    const double c[3] = {x[1] * v[2] - x[2] * v[1], x[2] * v[0] - x[0] * v[2], x[0] * v[1] - x[1] * v[0]};
    const double cn = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const double e2 = e[2] * e[2] + e[3] * e[3], s2 = e[4] * e[4] + e[5] * e[5];
    EXPECT_NEAR(cn, std::sqrt(mu * e[0] * (1 - e2)), 1e-13);
    EXPECT_NEAR(c[2] / cn, 1 - 2 * s2, 1e-14);  // cos i
    EXPECT_NEAR(at(back, 0, j) / e[0], 1, 1e-14) << j;
    EXPECT_LT(angle_gap(at(back, 1, j), e[1]), 1e-14) << j;
    for (int i = 2; i < 6; ++i) EXPECT_NEAR(at(back, i, j), e[i], 1e-14) << j << " " << i;
  }
}

// Every orbit of a table is the single-orbit conversion of its row, whether
// the table runs on the caller alone or on several workers.
TEST_F(Elliptic, ParallelTablesMatchSingleOrbits) {
  zlk_test_scheduler();
  const Orbits o = random_orbits(4321, 0.6, 11);
  for (int cpus : {1, 4}) {
    t_test_gcpu g(cpus);
    const RoundTrip t(&ctx, o, 1.5);
    ASSERT_TRUE(t.back);
    const t_tableau *P = t.P.get(), *V = t.V.get(), *back = t.back.get();
    for (size_t j = 0; j < o.size(); ++j) {
      double x[3], v[3], e[6];
      ELLIPXN(o[j].data(), 1.5, x, v);
      XYZKHQPN(x, v, 1.5, e);
      for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(at(P, i, j), x[i]) << cpus << " " << j;
        ASSERT_EQ(at(V, i, j), v[i]) << cpus << " " << j;
      }
      for (int i = 0; i < 6; ++i) ASSERT_EQ(at(back, i, j), e[i]) << cpus << " " << j;
    }
  }
}

// Near e = 1 Newton's method can fail to settle: such an orbit's outputs are
// NaN, the orbits around it are converted as alone.
TEST_F(Elliptic, KeplerFailuresStayInTheirOrbit) {
  Orbits o;
  for (double ecc : {0.95, 0.999, 1 - 1e-6, 1 - 1e-9})
    for (int i = -2000; i <= 2000 && o.size() < 3; ++i) {
      double lambda = i * 1e-5, F;
      if (!keplkh2(lambda, ecc, 0, F)) {
        EXPECT_TRUE(std::isnan(lambda));
        EXPECT_TRUE(std::isnan(F));
        double F2;
        EXPECT_FALSE(keplkh2_quad(i * 1e-5, ecc, 0, F2));
        o.push_back({1, i * 1e-5, ecc, 0, 0.1, 0});
      }
    }
  ASSERT_FALSE(o.empty()) << "no failing orbit found";
  const size_t failing = o.size();
  for (const auto& g : random_orbits(3000, 0.3, 3)) o.push_back(g);
  std::swap(o[0], o[1500]);
  Owned E(table(o));
  coef m = doublcoef(1);
  t_tableau *P, *V;
  ASSERT_EQ(tabnum_ellipx(&ctx, E.get(), m, P, V), 1);
  Owned Pk(P), Vk(V);
  size_t nan = 0;
  for (size_t j = 0; j < o.size(); ++j) {
    double lambda = o[j][1], F, x[3], v[3];
    const bool ok = keplkh2(lambda, o[j][2], o[j][3], F);
    ELLIPXN(o[j].data(), 1, x, v);
    for (int i = 0; i < 3; ++i) {
      if (ok) {
        EXPECT_EQ(at(P, i, j), x[i]);
        EXPECT_EQ(at(V, i, j), v[i]);
      } else {
        EXPECT_TRUE(std::isnan(at(P, i, j)) && std::isnan(at(V, i, j))) << j;
      }
    }
    nan += !ok;
  }
  EXPECT_EQ(nan, failing);
  annulcoef(&m);
}

// The quad modes convert quad vectors, whose elements are doubles, exactly as
// double vectors; a mode whose vectors have no conversion (MPFR) and vectors
// of another kind than the mode's are refused before any work.
TEST_F(Elliptic, EachModeConvertsItsOwnVectors) {
  const Orbits o = random_orbits(1500, 0.5, 5);
  Owned Ed(table(o)), Eq(table<t_vecnumquad>(o));
  coef m = doublcoef(1);
  t_tableau *Pd, *Vd, *Pq, *Vq, *Bq;
  ASSERT_EQ(tabnum_ellipx(&ctx, Ed.get(), m, Pd, Vd), 1);
  Owned Pdk(Pd), Vdk(Vd);
  struct {
    t_eModeNum mode;
    const t_tableau* elements;
    bool accepted;
  } const cases[] = {
      {NUMQUAD, Eq.get(), true}, {NUMQUAD, Ed.get(), false}, {NUMDBL, Eq.get(), false},
      {NUMFPMP, Ed.get(), false}, {NUMFPMP, Eq.get(), false},
  };
  for (const auto& c : cases) {
    ctx.setModenum(c.mode);
    Pq = Vq = Bq = Ed.get();
    const int ok = tabnum_ellipx(&ctx, c.elements, m, Pq, Vq);
    EXPECT_EQ(ok, c.accepted ? 1 : 0) << c.mode;
    EXPECT_EQ(zlk_errorflag() != 0, !c.accepted) << c.mode;
    zlk_seterrorflag(0);
    if (!c.accepted) {
      EXPECT_TRUE(Pq == nullptr && Vq == nullptr) << c.mode;
      EXPECT_EQ(tabnum_xyzkhqp(&ctx, Pd, Vd, m, Bq), c.mode == NUMDBL ? 1 : 0) << c.mode;
      if (Bq) Bq->Vdelete();
      zlk_seterrorflag(0);
      continue;
    }
    Owned Pqk(Pq), Vqk(Vq);
    ASSERT_EQ(tabnum_xyzkhqp(&ctx, Pq, Vq, m, Bq), 1);
    Owned Bqk(Bq);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pq->getid(i)->getFlag(), IDF_VECQUAD);
    for (size_t j = 0; j < o.size(); ++j) {
      double e[6];
      XYZKHQPN(std::array<double, 3>{at(Pd, 0, j), at(Pd, 1, j), at(Pd, 2, j)}.data(),
               std::array<double, 3>{at(Vd, 0, j), at(Vd, 1, j), at(Vd, 2, j)}.data(), 1, e);
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(at(Pq, i, j) == at(Pd, i, j) && at(Vq, i, j) == at(Vd, i, j)) << j;
      for (int i = 0; i < 6; ++i) ASSERT_EQ(at(Bq, i, j), e[i]) << j;
    }
  }
  ctx.setModenum(NUMDBL);
  annulcoef(&m);
}

// Refusals create nothing: the outputs stay null.
TEST_F(Elliptic, RefusedTablesCreateNothing) {
  Owned five(table(std::vector<std::array<double, 5>>{{1, 0, 0, 0, 0}}));
  Owned three(table(std::vector<std::array<double, 3>>{{1, 0, 0}, {2, 0, 0}}));
  Owned one(table(std::vector<std::array<double, 3>>{{0, 1, 0}}));
  coef m = doublcoef(1);
  t_tableau *P = three.get(), *V = three.get(), *E = three.get();
  EXPECT_EQ(tabnum_ellipx(&ctx, five.get(), m, P, V), 0);
  EXPECT_TRUE(zlk_errorflag());
  EXPECT_EQ(P, nullptr);
  EXPECT_EQ(V, nullptr);
  zlk_seterrorflag(0);
  EXPECT_EQ(tabnum_xyzkhqp(&ctx, three.get(), one.get(), m, E),
            0);  // lengths 2 and 1
  EXPECT_TRUE(zlk_errorflag());
  EXPECT_EQ(E, nullptr);
  zlk_seterrorflag(0);
  annulcoef(&m);
}
