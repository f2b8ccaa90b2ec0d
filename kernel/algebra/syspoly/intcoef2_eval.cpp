// Interval values of a polynomial, given by its coefficient and exponent
// arrays, on a box of interval pairs: the plain term-by-term sum, and the
// hull over twenty slices of one side, which the edge tests of the resultant
// solvers use to narrow the overestimation of the plain sum.
#include <cstdint>
#include <map>
#include <vector>
#include "algebra/syspoly/intcoef2.h"
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/division.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"

namespace {

// The arrays as read once per evaluation: the terms' coefficients (views into
// the array, which the box tasks only read) and the powers of each variable.
struct t_terms {
  std::vector<const coef*> coefs;
  std::vector<std::vector<int32_t>> powers;  // [variable][term]
};

// false after a run-time error when the arrays do not have the shape of nv
// variables, or a power is not a whole number in 0 .. 2^31 - 1.
bool read_terms(const t_tableau* coefs, const t_tableau* exps, int32_t nv, t_terms& t) {
  if (!coefs || !exps || coefs->getndim() != 1 || exps->getndim() != 1) return zlk_runerror(408), false;
  if (exps->getSize() != nv) return zlk_runerror(409, (int)exps->getSize(), (int)nv), false;
  const int32_t n = coefs->getSize();
  t.coefs.resize((size_t)n);
  for (int32_t r = 0; r < n; ++r) {
    const auto* c = dynamic_cast<const t_idcoef*>(coefs->getid(r));
    if (!c) return zlk_runerror(114), false;
    t.coefs[(size_t)r] = &c->getcoef();
  }
  t.powers.assign((size_t)nv, std::vector<int32_t>((size_t)n));
  for (int32_t j = 0; j < nv; ++j) {
    const auto* v = dynamic_cast<const t_vecnum*>(exps->getid(j));
    if (!v || v->getSize() != (uint32_t)n) return zlk_runerror(114), false;
    for (int32_t r = 0; r < n; ++r) {
      int64_t p = 0;
      if (!v->Vgetindex((uint64_t)r, p) || p < 0 || p > INT32_MAX) return zlk_runerror(114), false;
      t.powers[(size_t)j][(size_t)r] = (int32_t)p;
    }
  }
  return true;
}

// The powers of one interval, each computed once per evaluation (a power is
// a function of the interval and the exponent only).
class t_powers {
 public:
  explicit t_powers(const t_intcoef2& x) : m_x(x) {}
  const t_intcoef2& get(int32_t e) {
    auto it = m_cache.find(e);
    if (it == m_cache.end()) it = m_cache.emplace(e, m_x.pow(e)).first;
    return it->second;
  }

 private:
  const t_intcoef2& m_x;
  std::map<int32_t, t_intcoef2> m_cache;
};

// The lower bound lowered and the upper bound raised to take v in.
void hull(t_intcoef2& r, const t_intcoef2& v) {
  if (inf_coef(v.getinf(), r.getinf())) r.setinf(v.getinf());
  if (inf_coef(r.getsup(), v.getsup())) r.setsup(v.getsup());
}

t_intcoef2 sum2(const t_intcoef2& X, const t_intcoef2& Y, const t_terms& t) {
  t_intcoef2 sum(X.getcctx());
  t_powers px(X), py(Y);
  for (size_t r = 0; r < t.coefs.size(); ++r) {
    t_intcoef2 v = (px.get(t.powers[0][r]) * py.get(t.powers[1][r])) * *t.coefs[r];
    if (r == 0) sum = std::move(v);
    else sum += v;
  }
  return sum;
}

}  // namespace

t_intcoef2 zlk_interval_coef_num(const t_intcoef2& X, const t_intcoef2& Y, const t_tableau* coefs,
                                 const t_tableau* exps) {
  t_terms t;
  if (!read_terms(coefs, exps, 2, t)) return t_intcoef2(X.getcctx());
  return sum2(X, Y, t);
}

t_intcoef2 zlk_interval_coef_num(const t_basicvector<t_intcoef2>& B, const t_tableau* coefs, const t_tableau* exps) {
  const auto nv = (int32_t)B.getsize();
  t_cctx* ctx = nv > 0 ? B[0].getcctx() : t_cctx::getLocalCctx();
  t_intcoef2 sum(ctx);
  t_terms t;
  if (!read_terms(coefs, exps, nv, t)) return sum;
  std::vector<t_powers> powers;
  powers.reserve((size_t)nv);
  for (int32_t j = 0; j < nv; ++j) powers.emplace_back(B[j]);
  for (size_t r = 0; r < t.coefs.size(); ++r) {
    t_intcoef2 v(ctx, *t.coefs[r], *t.coefs[r]);
    for (int32_t j = 0; j < nv; ++j) v *= powers[(size_t)j].get(t.powers[(size_t)j][r]);
    sum += v;
  }
  return sum;
}

t_intcoef2 zlk_interval_coef_num2(const t_intcoef2& X, const t_intcoef2& Y, const t_tableau* coefs,
                                  const t_tableau* exps) {
  t_cctx* ctx = X.getcctx();
  t_intcoef2 result(ctx);
  t_terms t;
  if (!read_terms(coefs, exps, 2, t)) return result;
  const bool cut_y = !Y.iswidth0();
  const t_intcoef2& whole = cut_y ? Y : X;
  constexpr int slices = 20;
  coef h = division(ctx, whole.width(ctx), 0, coef_creenum_init(slices), 0);
  coef lo = copycoef(whole.getinf());
  for (int k = 0; k < slices; ++k) {
    coef hi = zlk_addcoef(ctx, lo, 1, h, 1);
    t_intcoef2 slice(ctx);
    slice.moveinfsup(lo, hi);
    t_intcoef2 v = cut_y ? sum2(X, slice, t) : sum2(slice, Y, t);
    if (k == 0) result = std::move(v);
    else hull(result, v);
    lo = copycoef(slice.getsup());
  }
  annulcoef(&lo);
  annulcoef(&h);
  return result;
}
