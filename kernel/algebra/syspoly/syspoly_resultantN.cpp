// n equations E_0 .. E_{n-1} in x_0 .. x_{n-1}: a Dixon eliminant per
// variable gives the candidate values of that variable, and every choice of
// one root interval per variable is a candidate box, numbered with the last
// variable's index varying fastest. A box is refuted when some E_i keeps one
// sign on it, proved when, for some assignment of equations to variables,
// each equation changes sign between the two faces of its variable
// (Miranda), or when a Krawczyk pass maps the box into itself; Krawczyk
// passes also narrow the box for the next one (three at most).
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>
#include "algebra/syspoly/dixon.h"
#include "algebra/syspoly/syspoly_boxes.h"
#include "algebra/syspoly/syspoly_resultantN.h"
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "numbers/text/text.h"
#include "numeric/arrays/arrays.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"

namespace {

void permute(int32_t d, std::vector<int32_t>& v, std::vector<int32_t>& out, int64_t& count) {
  const auto n = (int32_t)v.size();
  if (d >= n - 1) {
    out.insert(out.end(), v.begin(), v.end());
    ++count;
    return;
  }
  for (int32_t i = d; i < n; ++i) {
    std::swap(v[(size_t)d], v[(size_t)i]);
    permute(d + 1, v, out, count);
    std::swap(v[(size_t)d], v[(size_t)i]);
  }
}

// What every box task reads: the equations' arrays, their Jacobian's, and the
// permutations of the sign test, made once per solve.
struct t_boxdata {
  int32_t n = 0;
  std::vector<t_polytables> E;
  std::vector<t_polytables> J;
  std::vector<int32_t> perms;
};

// B with side j replaced by its lower (upper) end.
// Interval pairs own their cells: copied one by one.
void copybox(const t_basicvector<t_intcoef2>& B, t_basicvector<t_intcoef2>& f) {
  f.resize(B.getsize());
  for (uint64_t i = 0; i < B.getsize(); ++i) f[i] = B[i];
}

void face(const t_basicvector<t_intcoef2>& B, int32_t j, bool upper, t_basicvector<t_intcoef2>& f) {
  copybox(B, f);
  const coef& e = upper ? B[j].getsup() : B[j].getinf();
  f[j] = t_intcoef2(B[j].getcctx(), e, e);
}

// The sign test: 0 when some equation keeps a sign on the box, 1 when for
// some permutation pi equation pi(l) changes sign between the faces of
// variable l for every l, 2 otherwise. A value on a face is computed the
// first time a permutation asks for it.
int zlk_tableau_roots_checksolution(const t_basicvector<t_intcoef2>& B, const t_boxdata& d) {
  const int32_t n = d.n;
  for (int32_t i = 0; i < n; ++i)
    if (!zlk_interval_coef_num(B, d.E[(size_t)i].coefs(), d.E[(size_t)i].exps()).contain0()) return 0;
  std::vector<t_basicvector<t_intcoef2>> lower((size_t)n), upper((size_t)n);
  for (int32_t j = 0; j < n; ++j) {
    face(B, j, false, lower[(size_t)j]);
    face(B, j, true, upper[(size_t)j]);
  }
  // changes[i * n + l]: whether E_i changes sign between the faces of variable l
  std::vector<std::optional<bool>> changes((size_t)n * (size_t)n);
  auto changes_sign = [&](int32_t i, int32_t l) {
    std::optional<bool>& c = changes[(size_t)i * (size_t)n + (size_t)l];
    if (!c) {
      const t_polytables& e = d.E[(size_t)i];
      const t_intcoef2 a = zlk_interval_coef_num(lower[(size_t)l], e.coefs(), e.exps());
      const t_intcoef2 b = zlk_interval_coef_num(upper[(size_t)l], e.coefs(), e.exps());
      c = (a * b).cmple0();
    }
    return *c;
  };
  for (size_t p = 0; p < d.perms.size(); p += (size_t)n) {
    bool ok = true;
    for (int32_t l = 0; ok && l < n; ++l) ok = changes_sign(d.perms[p + (size_t)l], l);
    if (ok) return 1;
  }
  return 2;
}

// Up to three Krawczyk passes from the box B: 1 when the image lies in the
// box, 0 when it misses a side or the narrowed box is empty, 2 otherwise,
// also when the Jacobian at the centre stays singular after the shift.
int zlk_tableau_roots_intervalkrawczyk(t_cctx* ctx, const t_basicvector<t_intcoef2>& box, const t_boxdata& d) {
  const int32_t n = d.n;
  t_basicvector<t_intcoef2> B;
  copybox(box, B);
  for (int pass = 0; pass < 3; ++pass) {
    // the first box is the one the sign test has just left undecided
    if (pass > 0) {
      const int s = zlk_tableau_roots_checksolution(B, d);
      if (s != 2) return s;
    }
    t_basicvector<t_intcoef2> z((uint64_t)n);
    for (int32_t i = 0; i < n; ++i) {
      coef c = coef_zero();
      if (!syspoly_centre(ctx, B[i].getinf(), B[i].getsup(), c)) return 2;
      z[i] = t_intcoef2(ctx);
      coef c2 = copycoef(c);
      z[i].moveinfsup(c, c2);
    }
    std::vector<t_intcoef2> C;
    if (!syspoly_centre_inverse(ctx, d.J, z, nullptr, true, C)) return 2;
    std::vector<t_intcoef2> F, JX, D;
    for (int32_t i = 0; i < n; ++i) F.push_back(zlk_interval_coef_num(z, d.E[(size_t)i].coefs(), d.E[(size_t)i].exps()));
    for (const t_polytables& t : d.J) JX.push_back(zlk_interval_coef_num(B, t.coefs(), t.exps()));
    for (int32_t i = 0; i < n; ++i) D.push_back(B[i] - z[i]);
    const std::vector<t_intcoef2> K = syspoly_krawczyk_image(ctx, C, F, JX, D, z);
    bool inside = true, disjoint = false;
    for (int32_t i = 0; i < n; ++i) {
      inside = inside && (syspoly_inside(K[(size_t)i], B[i]) || B[i].iswidth0());
      disjoint = disjoint || syspoly_disjoint(K[(size_t)i], B[i]);
    }
    if (inside) return 1;
    if (disjoint) return 0;
    bool changed = false;
    for (int32_t i = 0; i < n; ++i) {
      const t_intcoef2& k = K[(size_t)i];
      if (inf_coef(B[i].getinf(), k.getinf())) B[i].setinf(k.getinf()), changed = true;
      if (inf_coef(k.getsup(), B[i].getsup())) B[i].setsup(k.getsup()), changed = true;
      if (inf_coef(B[i].getsup(), B[i].getinf())) return 0;
    }
    if (!changed) return 2;
  }
  return 2;
}

}  // namespace

bool generate_permute(int32_t n, std::vector<int32_t>& out) {
  out.clear();
  if (n <= 0) return true;
  // n!·n integers, sized in doubles first: n! leaves every integer type
  // early. The table is built beside everything the solve holds, so it must
  // fit twice over.
  const double bytes = fac(n) * n * (double)sizeof(int32_t);
  if (!(bytes < 4.0e18) || !zlk_fitsinmemory(2 * (unsigned long long)bytes)) {
    zlk_runerror(375, bytes < 4.0e18 ? (long long)bytes : -1LL);
    return false;
  }
  try {
    out.reserve((size_t)bytes / sizeof(int32_t));
  } catch (const std::bad_alloc&) {
    zlk_runerror(375, (long long)bytes);
    return false;
  }
  std::vector<int32_t> v((size_t)n);
  for (int32_t i = 0; i < n; ++i) v[(size_t)i] = i;
  int64_t count = 0;
  permute(0, v, out, count);
  return true;
}

int solver_syspoly_NQ_resultant::solve(t_cctx* ctx, double eps, const t_tableau* system, const couple* variables,
                                       answer_syspoly& answer) {
  const int32_t n = system->getSize();
  std::vector<t_rootlist> roots((size_t)n);
  parallel_loop_for_fast3(*ctx, 0, n - 1, [&](int i, t_cctx* c) {
    t_rootlist& r = roots[(size_t)i];
    zlk_tableau_roots_num_nvariate_real_var(i, *c, system, variables, eps, r.roots, r.eliminant, r.count);
    return true;
  });
  return syspoly_nvariate_boxes(ctx, system, variables, roots, answer);
}

int syspoly_nvariate_boxes(t_cctx* ctx, const t_tableau* system, const couple* variables,
                           const std::vector<t_rootlist>& roots, answer_syspoly& answer) {
  const auto n = (int32_t)roots.size();
  if (zlk_errorflag()) return -1;
  for (const t_rootlist& r : roots)
    if (r.count == -1) return -1;
  for (const t_rootlist& r : roots)
    if (r.count == 0 && !r.iszero()) {
      answer.Vinit(0);
      return 0;
    }
  for (const t_rootlist& r : roots)
    if (r.iszero()) {
      zlk_runerror(ctx, 647);
      return -1;
    }
  t_boxdata d;
  d.n = n;
  std::vector<const t_idcommon*> equations;
  for (int32_t i = 0; i < n; ++i) {
    equations.push_back(system->getid(i));
    t_polytables e, elim;  // the eliminant's arrays only tell that they can be had
    if (!e.make(ctx, system->getid(i), variables) || !elim.make(ctx, roots[(size_t)i].eliminant, variables))
      return -1;
    d.E.push_back(std::move(e));
  }
  // the box count in 64 bits: the product of the root counts soon leaves 32
  int64_t boxes = 1;
  for (const t_rootlist& r : roots) {
    boxes *= r.count;
    if (boxes > INT32_MAX) {
      zlk_runerror(ctx, 942, (long long)boxes);
      return -1;
    }
  }
  if (!zlk_requestok(zlk_requestbytes((uint64_t)boxes, sizeof(int32_t)))) return -1;
  if (!generate_permute(n, d.perms) || !syspoly_jacobian(ctx, equations, variables, d.J)) return -1;
  std::vector<int32_t> status((size_t)boxes, 2);
  std::atomic<bool> undecided{false};
  parallel_loop_for_fast3(*ctx, 0, (int)boxes - 1, [&](int m, t_cctx* c) {
    t_basicvector<t_intcoef2> B((uint64_t)n);
    int32_t rest = m;
    for (int32_t i = n - 1; i >= 0; --i) {
      const t_rootlist& r = roots[(size_t)i];
      B[i] = r.interval(c, rest % r.count);
      rest /= r.count;
    }
    int s = zlk_tableau_roots_checksolution(B, d);
    if (s == 2) s = zlk_tableau_roots_intervalkrawczyk(c, B, d);
    status[(size_t)m] = s;
    if (s == 2) undecided.store(true, std::memory_order_relaxed);
    return true;
  });
  if (zlk_errorflag()) return -1;
  if (undecided.load()) {
    zlk_runerror(ctx, 648);
    return 0;
  }
  int32_t found = 0;
  for (const int32_t s : status) found += s == 1;
  answer.Vinit(found);
  if (found == 0) return 0;
  int root = 0;
  std::vector<int32_t> index((size_t)n);
  for (int32_t m = 0; m < (int32_t)boxes; ++m) {
    if (status[(size_t)m] != 1) continue;
    int32_t rest = m;
    for (int32_t i = n - 1; i >= 0; --i) {
      index[(size_t)i] = rest % roots[(size_t)i].count;
      rest /= roots[(size_t)i].count;
    }
    for (int32_t i = n - 1; i >= 0; --i) {
      const t_rootlist& r = roots[(size_t)i];
      answer.Vaddroot(ctx, root, i, r.lo(index[(size_t)i]), r.hi(index[(size_t)i]));
    }
    ++root;
  }
  answer.Vfinish();
  return found;
}
