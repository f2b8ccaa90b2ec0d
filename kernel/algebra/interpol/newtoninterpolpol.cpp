// Newton's divided differences over value facades, then Horner's scheme on
// the Newton form: P = c0 + (v - t0)(c1 + (v - t1)(c2 + ...)).
#include "algebra/interpol/newtoninterpolpol.h"
#include "coef/coefarithm.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"

using zlk::t_idobjectrw;

namespace {

typedef t_basicvector<t_idobjectrw> t_values;

// Every later step reads its operands: one that failed (an error has been
// reported) ends the rebuild.
bool bad(const t_idobjectrw& a) { return a.getid() == nullptr; }

// The difference of two points, empty after error 302 when they are equal.
t_idobjectrw distance(const t_values& x, int a, int b) {
  t_idobjectrw d = x[a].readonly2() - x[b].readonly2();
  if (!bad(d) && d.zero_p()) {
    zlk_runerror(302);
    return t_idobjectrw();
  }
  return d;
}

// The points of the three forms: the divisor of a pass and the shift -t_k.
struct t_consecutive {
  t_cctx* ctx;
  t_idobjectrw shift(int k) const { return t_idobjectrw(ctx, -k); }
};
struct t_given {
  const t_values& x;
  t_idobjectrw shift(int k) const { return -x[k]; }
};

// Stage 2 on the Newton coefficients c (consumed): the powers of v by
// Horner's scheme with fused products, then the sum of p[j] v^j, which alone
// honours the context's truncation.
template <class C, class Points>
t_idobjectrw horner(t_cctx* ctx, C& c, const Points& pts, const t_variable* v, int n) {
  C p(n);
  for (int j = 0; j < n; ++j) p[j] = t_idobjectrw(ctx, 0);
  p[0] = std::move(c[n - 1]);
  for (int k = n - 2; k >= 0; --k) {
    for (int j = n - 2 - k; j >= 0; --j) p[j + 1].swap(p[j]);
    const t_idobjectrw s = pts.shift(k);
    if (bad(s)) return t_idobjectrw();
    if (!s.zero_p())
      for (int j = 0; j <= n - 2 - k; ++j) {
        p[j].fma(p[j + 1].readonly2(), s.readonly2());
        if (bad(p[j])) return t_idobjectrw();
      }
    p[0] += std::move(c[k]);
    if (bad(p[0])) return t_idobjectrw();
  }
  coef r = p[0].movecoef();
  for (int j = 1; j < n; ++j) {
    coef a = p[j].movecoef();
    zlk_fscalbacoef_par(ctx, &r, a, 0, v, j, 0);
  }
  return t_idobjectrw(ctx, zlk_idcoef_createid(r));
}

// The values must all be there and be series or numeric constants.
bool usable(const t_values& f, int n) {
  for (int l = 0; l < n; ++l)
    if (bad(f[l]) || !dynamic_cast<const t_idcoef*>(f[l].getid())) return false;
  return true;
}

}  // namespace

t_idobjectrw rebuild_from_f_seq_rw(t_cctx* ctx, t_values& f, const t_variable* v, int n) {
  if (n < 1 || !usable(f, n)) return t_idobjectrw(ctx, 0);
  t_values c(n);
  c[0] = f[0].readonly2();
  for (int i = 1; i < n; ++i) {
    const t_idobjectrw div(ctx, i);
    for (int l = 0; l <= n - 1 - i; ++l) {
      t_idobjectrw d = f[l + 1].readonly2() - std::move(f[l]);
      if (i > 1 && !bad(d)) d /= div.readonly2();
      if (bad(d)) return t_idobjectrw();
      f[l] = std::move(d);
    }
    c[i] = f[0].readonly2();
  }
  return horner(ctx, c, t_consecutive{ctx}, v, n);
}

t_idobjectrw rebuild_from_f_seq_rw(t_cctx* ctx, const t_values& x, t_values& f, const t_variable* v, int n) {
  if (n < 1 || !usable(f, n) || !usable(x, n)) return t_idobjectrw(ctx, 0);
  t_values c(n);
  c[0] = f[0].readonly2();
  for (int i = 1; i < n; ++i) {
    for (int l = 0; l <= n - 1 - i; ++l) {
      t_idobjectrw d = f[l + 1].readonly2() - std::move(f[l]);
      t_idobjectrw dx = distance(x, l + i, l);
      if (bad(d) || bad(dx)) return t_idobjectrw();
      d /= std::move(dx);
      if (bad(d)) return t_idobjectrw();
      f[l] = std::move(d);
    }
    c[i] = f[0].readonly2();
  }
  return horner(ctx, c, t_given{x}, v, n);
}

t_idobjectrw rebuild_from_f_seq_rw(t_cctx* ctx, const t_basicvector<unsigned long long>& xi, const t_values& x,
                                   t_values& f, const t_variable* v, int n, t_newton_divisions* counts) {
  t_newton_divisions local;
  t_newton_divisions& cnt = counts ? *counts : local;
  cnt = t_newton_divisions();
  if (n < 1 || !usable(f, n) || !usable(x, n)) return t_idobjectrw(ctx, 0);
  typedef t_stackvector<t_idobjectrw, 100> t_small;
  t_small c((unsigned long long)n);
  t_values cache(1000);  // inverses of the distances 2 ... 999, made when first met
  c[0] = f[0].readonly2();
  for (int i = 1; i < n; ++i) {
    for (int l = 0; l <= n - 1 - i; ++l) {
      const unsigned long long d = xi[l + i] - xi[l];
      t_idobjectrw diff = f[l + 1].readonly2() - std::move(f[l]);
      if (bad(diff)) return t_idobjectrw();
      if (d == 0) {
        zlk_runerror(302);
        return t_idobjectrw();
      }
      if (d == 1) {
        ++cnt.nodivision;
      } else if (d > 999) {
        ++cnt.general;
        if (i == 1) ++cnt.firstpass;
        t_idobjectrw dx = distance(x, l + i, l);
        if (bad(dx)) return t_idobjectrw();
        diff /= std::move(dx);
      } else {
        if (bad(cache[d])) {
          ++cnt.cachefills;
          if (i == 1) ++cnt.firstpass;
          t_idobjectrw dx = distance(x, l + i, l);
          if (bad(dx)) return t_idobjectrw();
          cache[d] = t_idobjectrw(ctx, 1);
          cache[d] /= std::move(dx);
          if (bad(cache[d])) return t_idobjectrw();
        } else {
          ++cnt.cachehits;
        }
        diff = cache[d].readonly2() * std::move(diff);
      }
      if (bad(diff)) return t_idobjectrw();
      f[l] = std::move(diff);
    }
    c[i] = f[0].readonly2();
  }
  return horner(ctx, c, t_given{x}, v, n);
}

namespace {
coef plain(t_idobjectrw&& r) { return bad(r) ? coef_zero() : r.movecoef(); }
}  // namespace

coef rebuild_from_f_seq(t_cctx* ctx, t_values& f, const t_variable* v, int n) {
  return plain(rebuild_from_f_seq_rw(ctx, f, v, n));
}
coef rebuild_from_f_seq(t_cctx* ctx, const t_values& x, t_values& f, const t_variable* v, int n) {
  return plain(rebuild_from_f_seq_rw(ctx, x, f, v, n));
}
coef rebuild_from_f_seq(t_cctx* ctx, const t_basicvector<unsigned long long>& xi, const t_values& x, t_values& f,
                        const t_variable* v, int n, t_newton_divisions* counts) {
  return plain(rebuild_from_f_seq_rw(ctx, xi, x, f, v, n, counts));
}
