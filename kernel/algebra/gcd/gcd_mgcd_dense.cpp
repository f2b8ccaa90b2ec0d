// The gcd in several variables modulo p on dense polynomials modulo p: the
// last variable is set to points 0, 1, 2, ... of Z/pZ, the gcd of each pair
// of images is taken recursively in one variable fewer, images of too large a
// degree are dropped, and the gcd is rebuilt by Newton interpolation. The
// caller checks the result by exact division and asks for further points
// from where the last call stopped.
#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>
#include <vector>
#include "algebra/gcd/gcd_mgcd.h"
#include "algebra/gcd/gcd_mgcd_images.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

using simodp::t_mfdpolymodp;

namespace {

typedef t_modscalar1<unsigned int> t_mod;

// Operations of one level at most (points times the residues evaluated at
// each, and the interpolation): seconds on the workers.
constexpr uint64_t k_dense_workmax = uint64_t(1) << 32;
typedef simodp::t_upolymodp<unsigned int> t_upoly;

struct t_dense_slot {
  t_mfdpolymodp image;
  uint64_t point = 0;
  unsigned int residue = 0;
  int degree = 0;
  bool exhausted = false;
};

bool dense_level(const t_mfdpolymodp& A, const t_mfdpolymodp& B, uint32_t& next, t_mfdpolymodp& G, int& needed);

// out += scale * (the subtree of node i, variable k outermost, evaluated at
// x_j = r[j] for every variable but the last): a polynomial in the last one.
void image_in_lastvar(const t_mfdpolymodp& P, uint64_t i, int k, unsigned int scale, const std::vector<unsigned int>& r,
                      std::vector<unsigned int>& out) {
  const mfpoly::t_mfdnode& x = P.get_node(i);
  if (x.is_zero_poly()) return;
  const t_mod m = P.getmodp();
  if (k + 1 == P.get_nvar()) {
    for (int32_t d = x.degmin; d <= x.degmax; ++d)
      out[(size_t)d] = modadd(out[(size_t)d], modmul(scale, P.get_coeff(x, d), m), m);
    return;
  }
  unsigned int pw = modmul(scale, modpow1(r[(size_t)k], (uint32_t)x.degmin, m), m);
  for (int32_t d = x.degmin; d <= x.degmax; ++d) {
    image_in_lastvar(P, x.get_offset_degree(d), k + 1, pw, r, out);
    pw = modmul(pw, r[(size_t)k], m);
  }
}

// The degree of P's image in its last variable L, from a fresh zero out of
// D + 1 entries; -1 for a zero image.
int image_degree(const t_mfdpolymodp& P, const std::vector<unsigned int>& r, int D, t_upoly& u) {
  std::vector<unsigned int> out((size_t)D + 1, 0);
  image_in_lastvar(P, 0, 0, P.getmodp().one(), r, out);
  int d = D;
  while (d >= 0 && out[(size_t)d] == 0) --d;
  u = t_upoly(std::max(d, 0), P.getmodp());
  for (int e = 0; e <= std::max(d, 0); ++e) u.set(e, d < 0 ? 0 : out[(size_t)e]);
  return d;
}

// A bound on the degree in the last variable L of a gcd of pA and pB (both
// primitive with respect to it): the degree of the gcd of their images with
// the other variables set to a point where pA keeps its degree in L. There
// the leading coefficient of every divisor of pA is non-zero too, so the
// image of the gcd keeps its degree and divides both images. The points come
// from a fixed sequence, the same on every run; when none of a few keeps the
// degree, the bound is the smaller degree of the two.
int lastvar_degree_bound(const t_mfdpolymodp& pA, const t_mfdpolymodp& pB, int L) {
  const int dA = pA.degreemax(L), dB = pB.degreemax(L);
  const t_mod m = pA.getmodp();
  uint64_t state = 0x9e3779b97f4a7c15ull;
  std::vector<unsigned int> r((size_t)L);
  for (int attempt = 0; attempt < 4; ++attempt) {
    for (unsigned int& x : r) {
      // splitmix64
      uint64_t z = (state += 0x9e3779b97f4a7c15ull);
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      z ^= z >> 31;
      x = m.from_ext((unsigned int)(z % m.getN()));
    }
    t_upoly a(m), b(m);
    if (image_degree(pA, r, dA, a) != dA) continue;
    if (image_degree(pB, r, dB, b) < 0) return std::min(dA, dB);
    return std::min(a.gcd(b).getdegree(), std::min(dA, dB));
  }
  return std::min(dA, dB);
}

struct t_dense_work {
  const t_mfdpolymodp& pA;
  const t_mfdpolymodp& pB;
  const t_upoly& gamma;
  std::vector<t_dense_slot>& slots;
  std::atomic<uint32_t>& counter;
  int& needed_inner;

  bool operator()(int s, t_cctx*) const {
    const t_mod modp = pA.getmodp();
    t_dense_slot& slot = slots[(size_t)s];
    slot.exhausted = false;
    uint32_t c;
    unsigned int b, a;
    do {
      c = counter.fetch_add(1, std::memory_order_seq_cst);
      if ((uint64_t)c >= (uint64_t)modp.getN()) {
        slot.exhausted = true;
        return true;
      }
      b = modp.from_ext(c);
      a = gamma.eval(b);
    } while (a == 0);
    slot.residue = b;
    // the evaluation keeps the nodes, zeros included: a product by 1 trims
    // them, or a node left holding 0 would read as a constant
    t_mfdpolymodp one(pA.get_nvar() - 1, modp);
    one.set_const(modp.one());
    const t_mfdpolymodp As = pA.evaluate_lastvar(b) * one, Bs = pB.evaluate_lastvar(b) * one;
    t_mfdpolymodp g;
    int needed = 0;
    uint32_t inner_next = 0;
    if (!dense_level(As, Bs, inner_next, g, needed)) {
      slot.exhausted = true;
      // the innermost level that ran out names its count
      __atomic_store_n(&needed_inner, needed, __ATOMIC_RELAXED);
      return true;
    }
    slot.degree = g.get_lcoeff_totaldegree();
    g.muldiv_lcoeff(a);
    slot.image = std::move(g);
    slot.point = c;
    return true;
  }
};

// The gcd of A and B up to a constant with the points of the last variable
// drawn from next on, next left past the last one drawn; false when they
// reach p before the level has its images, needed then the number of points
// of the level that ran out.
bool dense_level(const t_mfdpolymodp& A, const t_mfdpolymodp& B, uint32_t& next, t_mfdpolymodp& G, int& needed) {
  if (A.cmpeq_zero() || B.cmpeq_zero()) {
    G = A.cmpeq_zero() ? B : A;
    return true;
  }
  if (A.get_nvar() == 1) {
    G = t_mfdpolymodp(0, A.get_lcoeff_lastvar().gcd(B.get_lcoeff_lastvar()));
    return true;
  }
  const int L = A.get_nvar() - 1;
  t_mfdpolymodp pA, pB;
  t_upoly cA, cB;
  A.primitive_cont_lastvar(pA, cA);
  B.primitive_cont_lastvar(pB, cB);
  t_upoly gc = cA.gcd(cB);
  const t_upoly gamma = pA.get_lcoeff_lastvar().gcd(pB.get_lcoeff_lastvar());
  // The images of one level are judged by their degrees alone: a level with
  // just the points it needs takes an unlucky point (an image of too large a
  // degree) for a good one when no good one comes beside it. One point more,
  // where the prime has points enough, shows it in most cases; the caller's
  // check catches the others.
  const int enough = lastvar_degree_bound(pA, pB, L) + gamma.getdegree() + 1;
  const int spare = (uint64_t)A.getmodp().getN() > 4 * (uint64_t)enough ? 1 : 0;
  const int n = enough + spare;
  // Each point evaluates both operands whole, and the interpolation of n
  // images costs n^2: a degree of the last variable that a script chose (in
  // the hundred thousands) would run for minutes. Such a level is refused
  // before its first point.
  const uint64_t cost = (uint64_t)n * (pA.get_coeffcount() + pB.get_coeffcount() + (uint64_t)n);
  if (cost > k_dense_workmax) {
    zlk_runerror(ZLK_ERR_MGCD_WORK, (long long)n, (long long)(pA.get_coeffcount() + pB.get_coeffcount()));
    needed = n;
    return false;
  }
  std::vector<t_dense_slot> slots((size_t)n);
  std::atomic<uint32_t> counter{next};
  int inner = 0;
  t_dense_work work{pA, pB, gamma, slots, counter, inner};
  int i = 0, dmin = INT_MAX;
  while (i < n) {
    parallel_loop_for_fast3(*t_cctx::getLocalCctx(), i, n - 1, work);
    // a point whose work failed (error 436 in a worker) gives no image: the
    // level stops rather than draw points for ever
    if (zlk_errorflag()) {
      next = counter.load();
      needed = enough;
      return false;
    }
    for (int j = i; j < n; ++j)
      if (slots[(size_t)j].exhausted) {
        next = counter.load();
        needed = inner ? inner : enough;
        return false;
      }
    mgcd_accept_images(slots, i, dmin);
  }
  next = counter.load();
  std::vector<uint64_t> points((size_t)n);
  std::vector<unsigned int> residues((size_t)n);
  std::vector<t_mfdpolymodp> images((size_t)n);
  for (int j = 0; j < n; ++j) {
    points[(size_t)j] = slots[(size_t)j].point;
    residues[(size_t)j] = slots[(size_t)j].residue;
    images[(size_t)j] = std::move(slots[(size_t)j].image);
  }
  const t_mfdpolymodp Q = simodp::mfdpolymodp_newtoninterpol_addlastvar(points, residues, images);
  t_mfdpolymodp H;
  t_upoly content;
  Q.primitive_cont_lastvar(H, content);
  const t_mfdpolymodp E = t_mfdpolymodp(0, std::move(gc)).scalbn_addbeforevar(H.get_nvar() - 1, 0);
  G = E * H;
  return true;
}

}  // namespace

bool mfdpolymodp_gcd_mgcd2_pgcd(const t_mfdpolymodp& A, const t_mfdpolymodp& B, uint32_t& next, t_mfdpolymodp& G,
                                int& needed) {
  return dense_level(A, B, next, G, needed);
}
