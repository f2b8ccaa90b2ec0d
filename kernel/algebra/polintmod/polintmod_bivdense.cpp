// Dense arithmetic modulo p and y^K for the factorization in two variables,
// its Hensel steps on the factor tree, and the conversions from and to
// POLPFF values.
#include "algebra/polintmod/polintmod_bivdense.h"
#include <algorithm>
#include "coef/intmodcoef.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

namespace bivdense {

// How many products of two residues a 64-bit sum below p takes before it
// must be reduced: p + n (p - 1)^2 < 2^64 (16 and more for p < 2^30).
inline uint64_t products_per_reduction(uint64_t p) {
  const uint64_t q = (p - 1) * (p - 1);
  return q ? (UINT64_MAX - p) / q : UINT64_MAX;
}

int t_bpol::degy() const {
  int d = -1;
  for (int i = 0; i <= nx; ++i) {
    const uint32_t* r = row(i);
    for (int j = K - 1; j > d; --j)
      if (r[j]) {
        d = j;
        break;
      }
  }
  return d;
}

void t_bpol::normalize() {
  while (nx > 0) {
    const uint32_t* r = row(nx);
    if (std::any_of(r, r + K, [](uint32_t v) { return v != 0; })) break;
    --nx;
  }
  c.resize((size_t)(nx + 1) * (size_t)K);
}

t_bpol cut(const t_bpol& a, int K) {
  t_bpol r(a.nx, K);
  const int m = std::min(K, a.K);
  for (int i = 0; i <= a.nx; ++i) std::copy(a.row(i), a.row(i) + m, r.row(i));
  return r;
}

t_bpol mul(const t_bpol& a, const t_bpol& b0, uint64_t p) {
  const int K = a.K;
  // the product is taken at a's precision
  const t_bpol bcut = b0.K == K ? t_bpol() : cut(b0, K);
  const t_bpol& b = b0.K == K ? b0 : bcut;
  t_bpol r(a.nx + b.nx, K);
  // a pair (i, s) adds at most one product to each sum
  const uint64_t batch = products_per_reduction(p);
  uint64_t pending = 0;
  std::vector<uint64_t> acc(r.c.size(), 0);
  for (int i = 0; i <= a.nx; ++i) {
    const uint32_t* ai = a.row(i);
    for (int s = 0; s < K; ++s) {
      const uint64_t v = ai[s];
      if (!v) continue;
      if (++pending > batch) {
        for (uint64_t& z : acc) z %= p;
        pending = 1;
      }
      for (int j = 0; j <= b.nx; ++j) {
        const uint32_t* bj = b.row(j);
        uint64_t* out = acc.data() + (size_t)(i + j) * (size_t)K + s;
        for (int t = 0; t + s < K; ++t) out[t] += v * bj[t];
      }
    }
  }
  for (size_t k = 0; k < acc.size(); ++k) r.c[k] = (uint32_t)(acc[k] % p);
  return r;
}

// a with room for the rows of b, the new rows zero
void widen_to(t_bpol& a, const t_bpol& b) {
  if (b.nx > a.nx) {
    t_bpol w(b.nx, a.K);
    std::copy(a.c.begin(), a.c.end(), w.c.begin());
    a = std::move(w);
  }
}

void add_to(t_bpol& a, const t_bpol& b, uint64_t p) {
  widen_to(a, b);
  const int m = std::min(a.K, b.K);
  for (int i = 0; i <= b.nx; ++i) {
    uint32_t* x = a.row(i);
    const uint32_t* z = b.row(i);
    for (int j = 0; j < m; ++j) {
      const uint64_t s = (uint64_t)x[j] + z[j];
      x[j] = (uint32_t)(s >= p ? s - p : s);
    }
  }
}

void sub_from(t_bpol& a, const t_bpol& b, uint64_t p) {
  widen_to(a, b);
  const int m = std::min(a.K, b.K);
  for (int i = 0; i <= b.nx; ++i) {
    uint32_t* x = a.row(i);
    const uint32_t* z = b.row(i);
    for (int j = 0; j < m; ++j) x[j] = (uint32_t)(x[j] >= z[j] ? x[j] - z[j] : x[j] + p - z[j]);
  }
}

void divrem_monic(const t_bpol& a, const t_bpol& h, t_bpol& q, t_bpol& r, uint64_t p) {
  const int K = a.K, dh = h.nx;
  r = a;
  if (a.nx < dh) {
    q = t_bpol(0, K);
    r.normalize();
    return;
  }
  q = t_bpol(a.nx - dh, K);
  const uint64_t batch = products_per_reduction(p);
  std::vector<uint64_t> acc((size_t)K);
  for (int i = a.nx; i >= dh; --i) {
    uint32_t* qi = q.row(i - dh);
    std::copy(r.row(i), r.row(i) + K, qi);
    std::fill(r.row(i), r.row(i) + K, 0);
    // r -= qi * x^(i - dh) * (h - x^dh), each coefficient a product in y
    for (int k = 0; k < dh; ++k) {
      const uint32_t* hk = h.row(k);
      std::fill(acc.begin(), acc.end(), 0);
      uint64_t pending = 0;
      for (int s = 0; s < K; ++s) {
        const uint64_t v = qi[s];
        if (!v) continue;
        if (++pending > batch) {
          for (uint64_t& z : acc) z %= p;
          pending = 1;
        }
        uint64_t* out = acc.data() + s;
        for (int t = 0; t + s < K; ++t) out[t] += v * hk[t];
      }
      uint32_t* out = r.row(i - dh + k);
      for (int j = 0; j < K; ++j) {
        const uint64_t m = acc[(size_t)j] % p;
        out[j] = (uint32_t)(out[j] >= m ? out[j] - m : out[j] + p - m);
      }
    }
  }
  r.nx = dh > 0 ? dh - 1 : 0;
  r.c.resize((size_t)(r.nx + 1) * (size_t)K);
  if (dh == 0) std::fill(r.c.begin(), r.c.end(), 0);
  r.normalize();
}

namespace {
// The coefficients of y^k .. y^(K-1) of a, as a value at precision K - k.
t_bpol high(const t_bpol& a, int k) {
  t_bpol r(a.nx, a.K - k);
  for (int i = 0; i <= a.nx; ++i) std::copy(a.row(i) + k, a.row(i) + a.K, r.row(i));
  return r;
}
// a += y^k d, or a -= y^k d (d at precision K - k at most).
void add_high(t_bpol& a, const t_bpol& d, int k, uint64_t p, bool subtract) {
  if (d.nx > a.nx) {
    t_bpol w(d.nx, a.K);
    std::copy(a.c.begin(), a.c.end(), w.c.begin());
    a = std::move(w);
  }
  const int m = std::min(d.K, a.K - k);
  for (int i = 0; i <= d.nx; ++i) {
    uint32_t* x = a.row(i) + k;
    const uint32_t* z = d.row(i);
    for (int j = 0; j < m; ++j) {
      const uint64_t u = x[j], w = z[j];
      x[j] = (uint32_t)(subtract ? (u >= w ? u - w : u + p - w) : (u + w >= p ? u + w - p : u + w));
    }
  }
}
}  // namespace

void hensel_step(const t_bpol& f, t_bpol& g, t_bpol& h, t_bpol& s, t_bpol& t, uint64_t p) {
  // the errors e and b vanish below y^k: the corrections are y^k times
  // values at precision H = K - k, computed from g, h, s, t at precision H
  const int K = f.K, k = (K + 1) / 2, H = K - k;
  g = cut(g, K);
  h = cut(h, K);
  s = cut(s, K);
  t = cut(t, K);
  const t_bpol gH = cut(g, H), hH = cut(h, H), sH = cut(s, H), tH = cut(t, H);
  t_bpol e = f;
  sub_from(e, mul(g, h, p), p);
  const t_bpol eh = high(e, k);
  t_bpol q, r;
  divrem_monic(mul(sH, eh, p), hH, q, r, p);
  t_bpol dg = mul(q, gH, p);
  add_to(dg, mul(tH, eh, p), p);
  add_high(g, dg, k, p, false);
  // g*h = f is monic of f's degree: what lies above g's degree is zero
  g.normalize();
  add_high(h, r, k, p, false);
  h.normalize();
  t_bpol b = mul(s, g, p);
  add_to(b, mul(t, h, p), p);
  b.row(0)[0] = (uint32_t)((b.row(0)[0] + p - 1) % p);
  const t_bpol bh = high(b, k);
  // the new g and h are the old ones below y^k
  t_bpol c, d;
  divrem_monic(mul(sH, bh, p), hH, c, d, p);
  add_high(s, d, k, p, true);
  s.normalize();
  t_bpol dt = mul(tH, bh, p);
  add_to(dt, mul(c, gH, p), p);
  add_high(t, dt, k, p, true);
  t.normalize();
}

namespace {
void step_at(t_tree& tree, int b, uint64_t p) {
  if (2 * b + 2 >= tree.size()) return;
  hensel_step(tree.node[b], tree.node[2 * b + 1], tree.node[2 * b + 2], tree.cofactor[2 * b + 1],
              tree.cofactor[2 * b + 2], p);
}
}  // namespace

void lift_tree_seq(t_tree& tree, uint64_t p) {
  // a parent comes before its children in index order
  for (int b = 0; 2 * b + 2 < tree.size(); ++b) step_at(tree, b, p);
}

void lift_tree_par(t_tree& tree, uint64_t p) {
  // the nodes of a level touch disjoint nodes: each its own two children
  t_cctx* ctx = t_cctx::getLocalCctx();
  for (int64_t width = 1; width < tree.size() - 1; width *= 2) {
    const int o = (int)width - 1;
    parallel_loop_for_fast3(*ctx, 0, (int)width - 1, [&tree, o, p](int i, t_cctx*) {
      step_at(tree, o + i, p);
      return true;
    });
  }
}

// ---- the edges ----

namespace {

struct t_term {
  int i, j;
  uint64_t v;
};

// The terms of c, which sits at the powers i of x and j of y; false for what
// the dense form does not hold.
template <class T>
bool collect(const coef& c, t_variable* x, t_variable* y, int i, int j, bool inx, bool iny,
             const t_modscalar1<T>& modp, std::vector<t_term>& out) {
  if (c.flag == BH_ZERO) return true;
  if (c.flag == BH_POLY || c.flag == BH_POLP) {
    const t_variable* v =
        c.flag == BH_POLY ? coef2type<polynome>(c).getvar() : coef2type<polplein>(c).getvar();
    const bool isx = v == x;
    if ((!isx && v != y) || (isx && inx) || (!isx && iny)) return false;
    auto at = [&](int d, const coef& cell) {
      if (d < 0) return false;
      return isx ? collect(cell, x, y, d, j, true, iny, modp, out) : collect(cell, x, y, i, d, inx, true, modp, out);
    };
    if (c.flag == BH_POLY) {
      for (const terme* t = coef2type<polynome>(c).getrootterm(); t; t = t->next)
        if (!at(t->deg, t->c)) return false;
    } else {
      const polplein& q = coef2type<polplein>(c);
      for (int d = q.getdegreemin(); d <= q.getdegreemax(); ++d)
        if (!at(d, *q.getcoef(d))) return false;
    }
    return true;
  }
  if ((int)c.flag != t_intmodcoef<T>::getFlag()) return false;
  T r;
  t_intmodcoef<T>::coef2data(r, c);
  out.push_back({i, j, (uint64_t)modp.to_ext(r)});
  return true;
}

// The polynomial in v of the cells, in normal form: the zero kind when all
// are zero, the cell itself for a lone degree 0.
coef polynomial_of(std::vector<coef>& cells, t_variable* v, int kind, uint32_t leaves) {
  int lo = 0, hi = (int)cells.size() - 1;
  while (hi >= 0 && cells[(size_t)hi].flag == BH_ZERO) --hi;
  if (hi < 0) return coef_zero();
  while (cells[(size_t)lo].flag == BH_ZERO) ++lo;
  if (hi == 0) return cells[0];
  coef c = coef_zero();
  if (kind == BH_POLP) {
    polplein_allocate(&c, lo, hi, v);
    polplein& q = coef2polp(c);
    for (int d = lo; d <= hi; ++d) *q.getcoef(d) = cells[(size_t)d];
    return c;
  }
  polynome_set(c, v);
  polynome& q = coef2poly(c);
  terme* last = nullptr;
  for (int d = lo; d <= hi; ++d) {
    if (cells[(size_t)d].flag == BH_ZERO) continue;
    last = q.insertnext(d, last);
    last->c = cells[(size_t)d];
  }
  q.setdegreemax(hi);
  q.settotalterm(leaves);
  return c;
}

}  // namespace

template <class M>
bool from_polintmod(const t_idpolintmod<M>& a, t_variable* x, t_variable* y, t_bpol& out) {
  typedef typename M::t_integer T;
  if (!a.getid_const()) return false;
  std::vector<t_term> terms;
  if (!collect<T>(a.getid_const()->getcoef(), x, y, 0, 0, false, false, a.getmodp(), terms)) return false;
  int nx = 0, ny = 0;
  for (const t_term& t : terms) {
    nx = std::max(nx, t.i);
    ny = std::max(ny, t.j);
  }
  t_bpol r(nx, ny + 1);
  for (const t_term& t : terms) r.row(t.i)[t.j] = (uint32_t)t.v;
  out = std::move(r);
  return true;
}

template <class M>
t_idpolintmod<M> to_polintmod(const t_bpol& a, t_variable* x, t_variable* y, int kind, const M& modp) {
  typedef typename M::t_integer T;
  std::vector<coef> outer((size_t)std::max(a.nx + 1, 1), coef_zero());
  uint32_t total = 0;
  for (int i = 0; i <= a.nx; ++i) {
    std::vector<coef> inner((size_t)a.K, coef_zero());
    uint32_t leaves = 0;
    for (int j = 0; j < a.K; ++j)
      if (a.row(i)[j]) {
        inner[(size_t)j] = t_intmodcoef<T>::copy2coef(modp.from_ext((T)a.row(i)[j]));
        ++leaves;
      }
    total += leaves;
    outer[(size_t)i] = polynomial_of(inner, y, kind, leaves);
  }
  coef c = polynomial_of(outer, x, kind, total);
  return t_idpolintmod<M>(zlk_idcoef_createid(c), modp);
}

#define ZLK_BIVDENSE(M)                                                                                    \
  template bool from_polintmod(const t_idpolintmod<M>&, t_variable*, t_variable*, t_bpol&);               \
  template t_idpolintmod<M> to_polintmod(const t_bpol&, t_variable*, t_variable*, int, const M&);
ZLK_BIVDENSE(t_modscalar1<unsigned char>)
ZLK_BIVDENSE(t_modscalar1<unsigned short>)
ZLK_BIVDENSE(t_modscalar1<unsigned int>)
#undef ZLK_BIVDENSE

}  // namespace bivdense
