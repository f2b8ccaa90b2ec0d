// The multimodular gcd of series with integer coefficients. The bound is
// Mignotte's: a factor g of f in the variables x_i has |coefficients| at most
// prod C(d_i, d_i/2) M(g) <= 2^(d_1+...+d_k) ||f||_2, d_i its degree in x_i;
// the images, scaled so that their leading coefficient is gamma, rebuild
// (gamma / lc(g)) g, so the primes' product must exceed twice gamma times
// that bound for the symmetric range. For a candidate, the image of smallest
// leading term, with degrees d_i and total degree D, the finer form
// max prod C(d_i, j_i) over sum j_i <= D fixes the primes; since the divisions prove
// the result, a candidate whose degrees were too small only fails them, and
// the bound of the inputs' smaller degrees, which holds for every divisor,
// then takes over. A prime dividing gamma or a content is replaced by the
// next table prime. The dense images of one prime are trusted first; once a
// rebuilt gcd has failed at the inputs' bound, fresh primes are taken by the
// form that checks every level.
#include "algebra/gcd/gcd_mgcd_multimod.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include "algebra/gcd/gcd.h"
#include "algebra/gcd/gcd_mgcd.h"
#include "algebra/gcd/gcd_mgcd_convert.h"
#include "algebra/interpol/multipoly_cra.h"
#include "algebra/polintmod/polintmod.h"
#include "algebra/simodp/primeprod.h"
#include "algebra/factor/upoldintmp.h"
#include "coef/coefvtable.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/intmodcoef.h"
#include "numbers/mp/mp.h"
#include "numbers/libs/libs.h"
#include "numeric/arrays/arrays.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "series/subst/subst.h"

// Named, for the builds that join the folder's sources into one unit.
namespace mgcd_multimod {

typedef t_modscalar1<unsigned int> t_mod;
typedef t_intmodcoef<unsigned int> t_residue;
typedef std::vector<t_variable*> t_vars;

// ---- walks of integer polynomials (dense recursive, GMP integers) ----

int var_index(const t_vars& vars, const t_variable* v) {
  const auto it = std::find(vars.begin(), vars.end(), v);
  return it == vars.end() ? -1 : (int)(it - vars.begin());
}

// Every number of c through f; false at the first number f refuses.
template <class F>
bool each_number(const coef& c, F&& f) {
  if (c.flag == BH_ZERO) return true;
  if (c.flag == BH_POLP) {
    const polplein& P = coef2polp(c);
    if (P.cells) for (int d : zlk_degrees(P.degreemin, P.degreemax))
      if (!each_number(*P.getcoef(d), f)) return false;
    return true;
  }
  return f(c);
}

// The same structure with every number through f (a new coefficient).
template <class F>
coef map_numbers(const coef& c, F&& f) {
  if (c.flag == BH_ZERO) return coef_zero();
  if (c.flag == BH_POLP) {
    const polplein& P = coef2polp(c);
    coef r;
    polplein_allocate(&r, P.degreemin, P.degreemax, P.var);
    try {
      for (int d : zlk_degrees(P.degreemin, P.degreemax)) *coef2polp(r).getcoef(d) = map_numbers(*P.getcoef(d), f);
    } catch (...) {
      annulcoef(&r);  // memory refused (error 436): the cells made so far go
      throw;
    }
    return supzero(r);
  }
  return f(c);
}

// The highest power of each variable and whether a power is negative.
void degrees(const coef& c, const t_vars& vars, std::vector<int>& deg, bool& negative) {
  if (c.flag != BH_POLP) return;
  const polplein& P = coef2polp(c);
  const int v = var_index(vars, P.var);
  if (P.degreemin < 0) negative = true;
  if (v >= 0) deg[(size_t)v] = std::max(deg[(size_t)v], P.degreemax);
  if (P.cells) for (int d : zlk_degrees(P.degreemin, P.degreemax)) degrees(*P.getcoef(d), vars, deg, negative);
}

// The lexicographic leading term (the kernel's order): its number, and its
// exponents when lead is given.
const coef& leading_number(const coef& c, const t_vars& vars, std::vector<int>* lead) {
  if (c.flag != BH_POLP) return c;
  const polplein& P = coef2polp(c);
  if (lead) {
    const int v = var_index(vars, P.var);
    if (v >= 0) (*lead)[(size_t)v] = P.degreemax;
  }
  return leading_number(*P.getcoef(P.degreemax), vars, lead);
}

// The highest total degree of a term.
int total_degree(const coef& c) {
  if (c.flag != BH_POLP) return 0;
  const polplein& P = coef2polp(c);
  int t = 0;
  if (P.cells) for (int d : zlk_degrees(P.degreemin, P.degreemax))
    if (!zlk_iszero(*P.getcoef(d))) t = std::max(t, d + total_degree(*P.getcoef(d)));
  return t;
}

// The largest prod C(d_i, j_i) over the exponents j of total degree at most D:
// log C(d, j) is concave in j, so the steps of largest gain are taken one at
// a time while they gain.
t_intmp2 binomial_bound(const std::vector<int>& d, int D) {
  std::vector<int> j(d.size(), 0);
  for (; D > 0; --D) {
    size_t best = d.size();
    double gain = 0;
    for (size_t i = 0; i < d.size(); ++i)
      if (j[i] < d[i]) {
        const double g = std::log((double)(d[i] - j[i]) / (double)(j[i] + 1));
        if (g > gain) gain = g, best = i;
      }
    if (best == d.size()) break;
    ++j[best];
  }
  t_intmp2 r(1), b;
  for (size_t i = 0; i < d.size(); ++i) {
    mpz_bin_uiui(b.get_ref(), (unsigned long)d[i], (unsigned long)j[i]);
    r *= b;
  }
  return r;
}

// The gcd of the numbers (positive), and the sum of their squares.
t_intmp2 content_of(const coef& c) {
  t_intmp2 g;
  each_number(c, [&](const coef& x) {
    if (x.flag == BH_INTMP) mpz_gcd(g.get_ref(), g.get_value(), intmpof(x));
    return mpz_cmp_ui(g.get_value(), 1) != 0;  // 1 ends the walk
  });
  return g;
}
t_intmp2 squares_of(const coef& c) {
  t_intmp2 s;
  each_number(c, [&](const coef& x) {
    if (x.flag == BH_INTMP) mpz_addmul(s.get_ref(), intmpof(x), intmpof(x));
    return true;
  });
  return s;
}

// c / k for a k dividing every number, times the sign.
coef divided(const coef& c, const t_intmp2& k, int sign) {
  t_ztmp q;
  return map_numbers(c, [&](const coef& x) {
    mpz_divexact(q.v, intmpof(x), k.get_value());
    if (sign < 0) mpz_neg(q.v, q.v);
    return copy2coef(q.v);
  });
}
coef scaled(const coef& c, const t_intmp2& k) {
  t_ztmp q;
  return map_numbers(c, [&](const coef& x) {
    mpz_mul(q.v, intmpof(x), k.get_value());
    return copy2coef(q.v);
  });
}

// c modulo p with residues in Montgomery form, the kind of the modular gcd.
coef reduced(const coef& c, const t_mod& mod) {
  const unsigned p = mod.getN();
  return map_numbers(c, [&](const coef& x) {
    return t_residue::copy2coef(mod.from_ext((unsigned)mpz_fdiv_ui(intmpof(x), p)));
  });
}

// ---- exact division over the integers, with its remainder ----

// r -= q * b (q and b read).
void subproduct(t_cctx* ctx, coef* r, const coef& q, const coef& b) {
  coef x = q, y = b;
  // -1 first: the context makes it at its first use, when nothing is held yet
  coef m = coef_cctx_getneg1(ctx);
  coef p = coef_rec(x).mulnotr[coef_col(y)](ctx, &x, 1, &y, 1, 0);
  if (zlk_iszero(p)) return;
  p = coef_rec(p).mulnotr[coef_col(m)](ctx, &p, 0, &m, 1, 0);
  // handed on: a refused sum (error 436) leaves r zero, not a value it freed
  coef old = handcoef(r, 1);
  *r = coef_rec(old).add[coef_col(p)](ctx, &old, 0, &p, 0, 0);
}

// q := a / b when b divides a exactly in Z[vars]; false as soon as a
// remainder shows (a non-zero remainder of the long division, a number that
// does not divide). a and b are read only; q is zero when false.
bool divides_over_Z(t_cctx* ctx, const coef& a, const coef& b, coef& q) {
  q = coef_zero();
  if (zlk_iszero(a)) return true;
  if (b.flag == BH_INTMP) {
    bool ok = true;
    t_ztmp t;
    q = map_numbers(a, [&](const coef& x) {
      if (!ok || !mpz_divisible_p(intmpof(x), intmpof(b))) {
        ok = false;
        return coef_zero();
      }
      mpz_divexact(t.v, intmpof(x), intmpof(b));
      return copy2coef(t.v);
    });
    if (!ok) annulcoef(&q), q = coef_zero();
    return ok;
  }
  if (a.flag != BH_POLP) return false;  // a number, b a polynomial
  const polplein& A = coef2polp(a);
  const polplein& B = coef2polp(b);
  const int o = polplein_cmpvar(ctx, A.var, B.var);
  if (o > 0) return false;  // a free of b's variable, which b holds
  if (o < 0) {
    // every cell of a by b
    t_coef_owned r(coef_zero());
    polplein_allocate(&r.get(), A.degreemin, A.degreemax, A.var);
    for (int d : zlk_degrees(A.degreemin, A.degreemax)) {
      coef qd;
      if (!divides_over_Z(ctx, *A.getcoef(d), b, qd)) return false;
      *coef2polp(r.get()).getcoef(d) = qd;
    }
    q = supzero(r.take());
    return true;
  }
  // long division in the common variable through b's leading cell; the
  // remainder's cells from the lowest of both ranges
  const int amin = A.degreemin, amax = A.degreemax, bmin = B.degreemin, bmax = B.degreemax;
  if (amax < bmax || amin < bmin) return false;
  const int lo = std::min(amin, bmin);
  // the remainder's cells, the quotient and its cell being made: the
  // division's own, also when memory is refused on the way (error 436)
  struct t_division {
    std::vector<coef> R;
    coef Q = coef_zero(), qk = coef_zero();
    ~t_division() {
      for (coef& c : R) annulcoef(&c);
      annulcoef(&Q);
      annulcoef(&qk);
    }
  } w;
  std::vector<coef>& R = w.R;
  R.assign((size_t)(amax - lo + 1), coef_zero());
  for (int d = amin; d <= amax; ++d) R[(size_t)(d - lo)] = copycoef(*A.getcoef(d));
  polplein_allocate(&w.Q, 0, amax - bmax, A.var);
  bool ok = true;
  for (int d = amax; d >= bmax && ok; --d) {
    coef& top = R[(size_t)(d - lo)];
    if (zlk_iszero(top)) continue;
    ok = divides_over_Z(ctx, top, *B.getcoef(bmax), w.qk);
    if (!ok) break;
    annulcoef(&top);
    for (int e = bmin; e < bmax; ++e)
      if (!zlk_iszero(*B.getcoef(e))) subproduct(ctx, &R[(size_t)(d - bmax + e - lo)], w.qk, *B.getcoef(e));
    *coef2polp(w.Q).getcoef(d - bmax) = handcoef(&w.qk, 1);
  }
  for (int d = lo; d < bmax && ok; ++d) ok = zlk_iszero(R[(size_t)(d - lo)]);
  if (!ok) return false;
  q = supzero(handcoef(&w.Q, 1));
  return true;
}

// ---- images modulo one prime ----

struct t_image {
  unsigned prime = 0;
  coef g = coef_zero();   // gamma times the monic gcd modulo the prime
  std::vector<int> lead;  // exponents of its leading term
  bool made = false;
};

struct t_imagework {
  const coef& A;
  const coef& B;
  const t_intmp2& gamma;
  const t_vars& vars;
  const t_tabvar& tv;
  std::vector<t_image>& images;
  bool checked;

  bool operator()(int i, t_cctx* c) const {
    t_image& im = images[(size_t)i];
    t_mod mod;
    mod.setN(im.prime);
    const unsigned ga = mod.from_ext((unsigned)mpz_fdiv_ui(gamma.get_value(), im.prime));
    im.made = false;
    // released when the work ends, memory refused on the way too (error 436)
    t_coef_owned ap(reduced(A, mod)), bp(reduced(B, mod));
    if (!checked) {
      const simodp::t_mfdpolymodp a = polrcoef_convert_to_mfdpolymodp(ap.get(), tv, mod);
      const simodp::t_mfdpolymodp b = polrcoef_convert_to_mfdpolymodp(bp.get(), tv, mod);
      ap.reset(coef_zero());
      bp.reset(coef_zero());
      uint32_t next = 0;
      int needed = 0;
      simodp::t_mfdpolymodp G;
      if (!mfdpolymodp_gcd_mgcd2_pgcd(a, b, next, G, needed)) return true;
      G.muldiv_lcoeff(ga);
      im.g = mfdpolymodp_convert_to_polrcoef(G, tv);
    } else {
      // the values' form, which checks every level by exact division mod p
      t_idpolintmod_switchcctx<t_mod> scope(mod, c);
      scope.setMode((int32_t)ZLK_MODE_POLP);
      const t_idpolintmod32 Ap(zlk_idcoef_createid(ap.take()), mod), Bp(zlk_idcoef_createid(bp.take()), mod);
      t_idpolintmod32 G = gcd_mgcd2_pgcd(scope.getcctx(), Ap, Bp, vars);
      if (G.isempty() || G.zero_p()) return true;
      G.div_by_leading_coefnum();
      G *= t_idpolintmod32(zlk_idcoef_createid(t_residue::copy2coef(ga)), mod);
      t_idcoef* id = G.moveid();
      try {
        im.g = copycoef(id->getcoef());
      } catch (...) {
        id->Vdelete();
        throw;
      }
      id->Vdelete();
    }
    im.lead.assign(vars.size(), 0);
    leading_number(im.g, vars, &im.lead);
    im.made = true;
    return true;
  }
};

// The primes of the table from the cursor on that the predicate takes, n of
// them; false when the table runs out.
template <class P>
bool draw_primes(int& cursor, int n, std::vector<unsigned>& out, P valid) {
  while (n > 0) {
    unsigned p = 0;
    simodp::simodp_getprimes_ith(p, cursor++);
    if (p == 0) return false;
    if (!valid(p)) continue;
    out.push_back(p);
    --n;
  }
  return true;
}

void clear_images(std::vector<t_image>& v) {
  for (t_image& im : v) annulcoef(&im.g);
  v.clear();
}

}  // namespace mgcd_multimod

bool gcd_validate_prime(const t_intmp2& gamma, const t_intmp2& contA, const t_intmp2& contB, unsigned p) {
  return mpz_fdiv_ui(gamma.get_value(), p) != 0 && mpz_fdiv_ui(contA.get_value(), p) != 0 &&
         mpz_fdiv_ui(contB.get_value(), p) != 0;
}

namespace mgcd_multimod {


bool gcd2(t_cctx* ctx, const coef& A, const coef& B, const t_vars& vars, coef& result, t_mgcd_stats* stats) {
  result = coef_zero();
  t_mgcd_stats local;
  t_mgcd_stats& st = stats ? *stats : local;
  st = t_mgcd_stats();
  const size_t m = vars.size();
  std::vector<int> da(m, 0), db(m, 0);
  bool negative = false;
  degrees(A, vars, da, negative);
  degrees(B, vars, db, negative);
  if (negative) {
    zlk_runerror(ctx, ZLK_ERR_MGCD_NEGPOWER);
    return false;
  }
  // What the gcd holds between its calls: released at its ends, and when
  // memory is refused on the way (error 436). Each is zero once released.
  struct t_held {
    coef pA = coef_zero(), pB = coef_zero(), H = coef_zero(), P = coef_zero();
    t_tabvar* tv = nullptr;
    std::vector<t_image> accepted, batch;
    ~t_held() {
      annulcoef(&pA);
      annulcoef(&pB);
      annulcoef(&H);
      annulcoef(&P);
      if (tv) tv->Vdelete();
      clear_images(accepted);
      clear_images(batch);
    }
  } held;
  // contents, primitive parts and their gcd
  const t_intmp2 cA = content_of(A), cB = content_of(B);
  t_intmp2 gc;
  mpz_gcd(gc.get_ref(), cA.get_value(), cB.get_value());
  held.pA = divided(A, cA, 1);
  held.pB = divided(B, cB, 1);
  const coef& pA = held.pA;
  const coef& pB = held.pB;
  t_intmp2 gamma;
  mpz_gcd(gamma.get_ref(), intmpof(leading_number(pA, vars, nullptr)), intmpof(leading_number(pB, vars, nullptr)));
  // 2 gamma 2^(d_1 + ... + d_k) min(||pA||_2, ||pB||_2) + 1: its primes for
  // degrees d_i of the gcd; the smaller degrees of the inputs bound them
  const t_intmp2 na = sqrt_upper(squares_of(pA)), nb = sqrt_upper(squares_of(pB));
  const t_intmp2 base = gamma * (na < nb ? na : nb);
  // 2^(d_1 + ... + d_k) for the inputs; for a candidate of total degree D the
  // largest product of binomials prod C(d_i, j_i) over sum j_i <= D, which
  // bounds every coefficient of a divisor of those degrees as well
  const auto primes_for = [&](const std::vector<int>& d, int D) {
    t_intmp2 bound;
    if (D < 0) {
      int e = 1;
      for (int x : d) e += x;
      bound = zlk_scalbn(base, e);
    } else {
      bound = zlk_scalbn(base * binomial_bound(d, D), 1);
    }
    ++bound;
    unsigned* table = nullptr;
    const int c = simodp::simodp_getprimes_prod(table, bound.get_value());
    delete[] table;
    return c < 0 ? -1 : std::max(c, 1);
  };
  std::vector<int> dmax(m);
  for (size_t v = 0; v < m; ++v) dmax[v] = std::min(da[v], db[v]);
  const int full = primes_for(dmax, -1);
  bool ok = full >= 0;
  // a first image gives the degrees of a candidate: the bound of its degrees
  // fixes the primes, the divisions prove the result, and when they fail the
  // bound of the inputs' degrees (then fresh primes) takes over
  int need = 1;
  bool escalated = false;
  const auto valid = [&](unsigned p) { return gcd_validate_prime(gamma, cA, cB, p); };
  int cursor = 0;
  std::vector<unsigned> fresh;
  if (ok) ok = draw_primes(cursor, need, fresh, valid);
  std::vector<t_image>& accepted = held.accepted;
  std::vector<t_image>& batch = held.batch;
  std::vector<int> dmin;
  bool checked = false, done = false;
  held.tv = gcd_mgcd_tabvar(vars);
  t_tabvar* tv = held.tv;
  while (ok && !done) {
    // the images of the primes drawn, in parallel
    batch.assign(fresh.size(), t_image());
    for (size_t i = 0; i < fresh.size(); ++i) batch[i].prime = fresh[i];
    fresh.clear();
    t_imagework work{pA, pB, gamma, vars, *tv, batch, checked};
    parallel_loop_for_fast3(*ctx, 0, (int)batch.size() - 1, work);
    // the smallest leading term wins; the others go
    for (t_image& im : batch) {
      if (!im.made) {
        ++st.dropped;
        continue;
      }
      if (std::all_of(im.lead.begin(), im.lead.end(), [](int d) { return d == 0; })) {
        // the primitive parts are coprime
        st.coprime = true;
        done = true;
        break;
      }
      if (dmin.empty() || im.lead < dmin) {
        st.dropped += (int)accepted.size();
        clear_images(accepted);
        dmin = im.lead;
      } else if (dmin < im.lead) {
        ++st.dropped;
        annulcoef(&im.g);
        continue;
      }
      accepted.push_back(std::move(im));
      im.g = coef_zero();
    }
    clear_images(batch);
    if (done || zlk_errorflag()) break;
    if (!escalated && !dmin.empty()) {
      std::vector<int> d(m, 0);
      bool neg = false;
      degrees(accepted.front().g, vars, d, neg);
      need = primes_for(d, total_degree(accepted.front().g));
      if (need < 0) {
        ok = false;
        break;
      }
    }
    st.bound_primes = need;
    if ((int)accepted.size() < need) {
      ok = draw_primes(cursor, need - (int)accepted.size(), fresh, valid);
      continue;
    }
    // the candidate: rebuilt, primitive, then proven by both divisions
    std::vector<unsigned> primes;
    std::vector<coef> gs;
    for (const t_image& im : accepted) primes.push_back(im.prime), gs.push_back(im.g);
    coef& H = held.H;
    rebuild_multipoly_using_cra(ctx, (int)primes.size(), primes.data(), gs.data(), vars, H);
    H = ordoncoef(ctx, handcoef(&H, 1));
    const t_intmp2 cH = content_of(H);
    const int sign = mpz_sgn(intmpof(leading_number(H, vars, nullptr)));
    coef& P = held.P;
    P = divided(H, cH, sign);
    annulcoef(&H);
    const coef* inputs[2] = {&pA, &pB};
    std::atomic<bool> divides(true);
    parallel_loop_for_fast3(*ctx, 0, 1, [&](int i, t_cctx* cc) {
      coef q;
      if (!divides_over_Z(cc, *inputs[i], P, q)) divides.store(false);
      annulcoef(&q);
      return true;
    });
    if (divides.load()) {
      st.primes = primes;
      result = scaled(P, gc);
      annulcoef(&P);
      clear_images(accepted);
      break;
    }
    annulcoef(&P);
    ++st.failed_checks;
    if (!escalated && need < full) {
      // the candidate's degrees were too small for its coefficients
      escalated = true;
      need = full;
      ok = draw_primes(cursor, need - (int)accepted.size(), fresh, valid);
      continue;
    }
    // every image was unlucky alike, or the dense form erred: a fresh set of
    // primes, taken by the checked form
    escalated = true;
    need = full;
    st.dropped += (int)accepted.size();
    clear_images(accepted);
    dmin.clear();
    checked = true;
    ok = draw_primes(cursor, need, fresh, valid);
  }
  tv->Vdelete();
  held.tv = nullptr;
  clear_images(accepted);
  annulcoef(&held.pA);
  annulcoef(&held.pB);
  if (!ok) {
    zlk_runerror(ctx, ZLK_ERR_MGCD_NOPRIMES);
    annulcoef(&result);
    result = coef_zero();
    return false;
  }
  if (zlk_errorflag()) {
    annulcoef(&result);
    result = coef_zero();
    return false;
  }
  if (st.coprime) result = copy2coef(gc.get_value());
  return true;
}

// ---- the route by FLINT ----

// The numbers of c: its terms.
size_t term_count(const coef& c) {
  size_t n = 0;
  each_number(c, [&](const coef&) { return ++n, true; });
  return n;
}

// Below this many terms of the larger input both routes take well under a
// millisecond; the primes' then spares a session FLINT's load.
constexpr size_t k_flint_terms = 100;

#ifdef ZELK_HAVE_FLINT
// The variables c holds, and whether its terms fill a quarter at least of
// the C(D + k, k) that k variables allow in total degree D: the shape on
// which Hensel lifting beats FLINT's other methods by some threefold, and on
// which it loses badly when the terms are sparse.
bool fills_total_degree(const coef& c, const t_vars& vars, int& held) {
  std::vector<int> d(vars.size(), 0);
  bool negative = false;
  degrees(c, vars, d, negative);
  held = (int)std::count_if(d.begin(), d.end(), [](int x) { return x > 0; });
  const double D = total_degree(c);
  double terms = 1;
  for (int i = 1; i <= held; ++i) terms = terms * (D + i) / i;
  return 4.0 * (double)term_count(c) >= terms;
}

// Every term of c onto P from the highest down: the variables nest in the
// order of vars, the first outermost, which is FLINT's lexicographic order
// with variable 0 first, so that P needs no sort. False at a leaf that is no
// integer.
bool push_terms(const coef& c, const t_vars& vars, std::vector<ulong>& e, fmpz_mpoly_struct* P,
                const fmpz_mpoly_ctx_struct* fc) {
  if (c.flag == BH_ZERO) return true;
  if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    const int at = var_index(vars, p.var);
    if (at < 0) return false;
    const size_t v = (size_t)at;
    if (p.cells)
      for (int64_t d = p.degreemax; d >= p.degreemin; --d) {
        if (d < 0) return false;
        e[v] = (ulong)d;
        if (!push_terms(*p.getcoef((int)d), vars, e, P, fc)) return false;
      }
    e[v] = 0;
    return true;
  }
  if (c.flag != BH_INTMP) {
    // an integer of another kind (a machine one, a fraction over 1)
    if (!zlk_coef_isringZ(&c)) return false;
    mpz_t z;
    mpz_init(z);
    coef2data(z, c);
    fmpz_t x;
    fmpz_init_set_readonly(x, z);
    if (mpz_sgn(z) != 0) fmpz_mpoly_push_term_fmpz_ui(P, x, e.data(), fc);
    fmpz_clear_readonly(x);
    mpz_clear(z);
    return true;
  }
  if (mpz_sgn(intmpof(c)) == 0) return true;
  fmpz_t x;
  fmpz_init_set_readonly(x, intmpof(c));
  fmpz_mpoly_push_term_fmpz_ui(P, x, e.data(), fc);
  fmpz_clear_readonly(x);
  return true;
}

// The terms from..to - 1 of G (exponents e, m a term), which share their
// powers of the variables before k, as the dense coefficient over the rest.
coef dense_of(const fmpz_mpoly_struct* G, const std::vector<ulong>& e, size_t m, slong from, slong to, size_t k,
              const t_vars& vars, mpz_t scratch) {
  if (k == m) {
    fmpz_get_mpz(scratch, G->coeffs + from);
    return copy2coef(scratch);
  }
  const auto power = [&](slong i) { return (int)e[(size_t)i * m + k]; };
  const int hi = power(from), lo = power(to - 1);
  if (hi == 0) return dense_of(G, e, m, from, to, k + 1, vars, scratch);
  coef r;
  polplein_allocate(&r, lo, hi, vars[k]);
  for (slong i = from, j; i < to; i = j) {
    const int d = power(i);
    for (j = i + 1; j < to && power(j) == d;) ++j;
    *coef2polp(r).getcoef(d) = dense_of(G, e, m, i, j, k + 1, vars, scratch);
  }
  return supzero(r);
}

// result := FLINT's gcd of A and B, or false when its methods give up.
bool gcd_flint(const coef& A, const coef& B, const t_vars& vars, bool hensel, coef& result) {
  t_flint_operands f(A, B, vars);
  int ok = f.converted && hensel ? fmpz_mpoly_gcd_hensel(f.r, f.a, f.b, f.fc) : 0;
  if (f.converted && !ok) ok = fmpz_mpoly_gcd(f.r, f.a, f.b, f.fc);
  if (ok && fmpz_mpoly_length(f.r, f.fc) > 0) result = coef_of_flint_mpoly(f.r, vars, f.fc);
  else ok = 0;
  return ok != 0;
}
#endif

t_mgcd_route route_of(const coef& A, const coef& B) {
  if (std::max(term_count(A), term_count(B)) < k_flint_terms) return t_mgcd_route::primes;
  return zlk_flint_ready() ? t_mgcd_route::flint : t_mgcd_route::primes;
}

bool gcd_by(t_cctx* ctx, const coef& A, const coef& B, const t_vars& vars, t_mgcd_route route, coef& result) {
  result = coef_zero();
  if (route == t_mgcd_route::primes) return gcd2(ctx, A, B, vars, result, nullptr);
#ifdef ZELK_HAVE_FLINT
  if (vars.empty() || !zlk_flint_ready()) return false;
  std::vector<int> d(vars.size(), 0);
  bool negative = false;
  degrees(A, vars, d, negative);
  degrees(B, vars, d, negative);
  if (negative) {
    zlk_runerror(ctx, ZLK_ERR_MGCD_NEGPOWER);
    return false;
  }
  int ha = 0, hb = 0;
  const bool dense = fills_total_degree(A, vars, ha) && fills_total_degree(B, vars, hb);
  return gcd_flint(A, B, vars, dense && ha >= 4 && hb >= 4, result);
#else
  (void)ctx;
  (void)A;
  (void)B;
  (void)vars;
  return false;
#endif
}

t_idcommon* series_gcd(t_cctx* ctx, const t_serie* a, const t_serie* b) {
  // every variable of both once, in the kernel's order
  t_vars V = gcd_mgcd_mergedvars(ctx, a, b);
  t_cctx priv;
  priv.pushandcopyLocalCctx(ctx);
  priv.setTronc(nullptr);
  priv.setMode((int32_t)ZLK_MODE_POLP);
  // the dense form, whatever the series holds
  const auto integers = [](const coef& c) {
    return each_number(c, [](const coef& n) { return n.flag == BH_INTMP; });
  };
  coef x = a->getcoef(), y = b->getcoef();
  const bool cx = !integers(x), cy = !integers(y);
  if (cx) x = polplein_todense(x);
  if (cy) y = polplein_todense(y);
  if (!integers(x) || !integers(y)) {
    // numbers the ring test let through in another form
    zlk_runerror(ctx, 668);
    if (cx) annulcoef(&x);
    if (cy) annulcoef(&y);
    priv.popLocalCctx();
    return nullptr;
  }
  coef g = coef_zero();
  const t_mgcd_route route = route_of(x, y);
  bool ok = gcd_by(&priv, x, y, V, route, g);
  if (!ok && route == t_mgcd_route::flint && !zlk_errorflag()) ok = gcd_by(&priv, x, y, V, t_mgcd_route::primes, g);
  if (cx) annulcoef(&x);
  if (cy) annulcoef(&y);
  priv.popLocalCctx();
  if (!ok) return nullptr;
  int keep = 0;
  mode_convert(ctx, &g, 0, 0, &keep);
  return zlk_idcoef_createid(g);
}

}  // namespace mgcd_multimod

#ifdef ZELK_HAVE_FLINT
t_flint_operands::t_flint_operands(const coef& A, const coef& B, const std::vector<t_variable*>& vars) {
  fmpz_mpoly_ctx_init(fc, (slong)vars.size(), ORD_LEX);
  fmpz_mpoly_init(a, fc);
  fmpz_mpoly_init(b, fc);
  fmpz_mpoly_init(r, fc);
  try {
    std::vector<ulong> e(vars.size(), 0);
    converted = mgcd_multimod::push_terms(A, vars, e, a, fc) && mgcd_multimod::push_terms(B, vars, e, b, fc);
  } catch (...) {
    clear();  // memory refused (error 436)
    throw;
  }
}

t_flint_operands::~t_flint_operands() { clear(); }

void t_flint_operands::clear() {
  fmpz_mpoly_clear(r, fc);
  fmpz_mpoly_clear(b, fc);
  fmpz_mpoly_clear(a, fc);
  fmpz_mpoly_ctx_clear(fc);
}

coef coef_of_flint_mpoly(const fmpz_mpoly_struct* G, const std::vector<t_variable*>& vars,
                         const fmpz_mpoly_ctx_struct* fc) {
  const size_t m = vars.size();
  const slong n = fmpz_mpoly_length(G, fc);
  if (n == 0) return coef_zero();
  std::vector<ulong> e((size_t)n * m, 0);
  for (slong i = 0; i < n; ++i) fmpz_mpoly_get_term_exp_ui(e.data() + (size_t)i * m, G, i, fc);
  mpz_t scratch;
  mpz_init(scratch);
  coef r = coef_zero();
  try {
    r = mgcd_multimod::dense_of(G, e, m, 0, n, 0, vars, scratch);
  } catch (...) {
    mpz_clear(scratch);  // memory refused (error 436)
    throw;
  }
  mpz_clear(scratch);
  return r;
}
#endif

bool gcd_mgcd2(t_cctx* ctx, const coef& A, const coef& B, const std::vector<t_variable*>& vars, coef& result,
               t_mgcd_stats* stats) {
  return mgcd_multimod::gcd2(ctx, A, B, vars, result, stats);
}

t_mgcd_route gcd_mgcd_route(const coef& A, const coef& B, const std::vector<t_variable*>&) {
  return mgcd_multimod::route_of(A, B);
}

bool gcd_mgcd2_by(t_cctx* ctx, const coef& A, const coef& B, const std::vector<t_variable*>& vars,
                  t_mgcd_route route, coef& result) {
  return mgcd_multimod::gcd_by(ctx, A, B, vars, route, result);
}

t_idcommon* gcd_mgcd(t_cctx* ctx, const t_serie* a, const t_serie* b) { return mgcd_multimod::series_gcd(ctx, a, b); }

void gcd_mgcd_multimod_register() { zlk_serie_setgcdZ(gcd_mgcd); }
