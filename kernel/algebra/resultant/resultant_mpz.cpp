// Resultants of integer and rational series by primes. In two variables the
// modular library's multimodular resultant does all the work; in three (or
// more, for one given prime) each prime evaluates the variables above the
// second at points, takes bivariate resultants modulo the prime at the bottom
// and interpolates each level back by Newton's divided differences; the
// images are joined by Chinese remaindering. Both operands are read over the
// variables of either. When one degree in the eliminated variable is small
// beside the other, FLINT's subresultants over the integers replace the
// primes' grid of points. Rational operands are scaled to integers and the
// scale factors' resultants divided out.
#include <algorithm>
#include <cstring>
#include "algebra/gcd/gcd_mgcd_convert.h"
#include "algebra/gcd/gcd_mgcd_multimod.h"
#include "algebra/intmod/intmodinfo.h"
#include "algebra/interpol/multipoly_cra.h"
#include "algebra/resultant/resultant_methods.h"
#include "algebra/resultant/resultant_mpz.h"
#include "algebra/simodp/bipolympz_resultant.h"
#include "algebra/simodp/primeprod.h"
#include "coef/coefarithm.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/intmodcoef.h"
#include "numbers/libs/libs.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

thread_local t_resultant_mpz_stats s_last;
std::atomic<int> s_copies{0};
std::atomic<int> s_parallel{0};

void startstats(int method) {
  s_last = t_resultant_mpz_stats();
  s_last.method = method;
  s_copies = 0;
  s_parallel = 0;
}
void endstats() {
  s_last.copies = s_copies.load();
  s_last.parallel_levels = s_parallel.load();
}

typedef t_intmodcoef<unsigned int> t_res32;

// Series held in homogeneous blocks have no term walk: the methods leave
// them to the general path.
bool blocks(const t_serie* a, const t_serie* b) { return a->haveBH() || b->haveBH(); }

// n ints, fatal when the count does not fit or the memory is refused
int* ints(long long n) {
  if (n < 0) zlk_fatalerror(375, -1);
  return zlk_new_array<int>((size_t)(n > 0 ? n : 1));
}

__mpz_struct* integers(const t_tableau* a, int t) {
  __mpz_struct* c = static_cast<__mpz_struct*>(zlk_trycalloc((size_t)(t > 0 ? t : 1), sizeof(__mpz_struct)));
  if (!c) zlk_nomemory((size_t)(t > 0 ? t : 1) * sizeof(__mpz_struct), "SYSCHECKMALLOCSIZE");
  // every integer initialised before any is written: memory refused on the
  // way (error 436) frees them all
  for (int i = 0; i < t; ++i) mpz_init(c + i);
  try {
    for (int i = 0; i < t; ++i) {
      const t_idcommon* e = a->getid(i);
      if (!e) continue;
      const coef& v = static_cast<const t_idcoef*>(e)->getcoef();
      if (v.flag == BH_INTMP) mpz_set(c + i, intmpof(v));
      else if (v.flag != BH_ZERO) coef2data(*reinterpret_cast<__mpz_struct(*)[1]>(c + i), v);
    }
  } catch (...) {
    resultant_mpz_free(c, t);
    throw;
  }
  return c;
}

// exponent vector j of the array into out (t ints)
void exponents(const t_tableau* e, int j, int* out, int t) {
  const t_vecnum* v = static_cast<const t_vecnum*>(e->getid(j));
  for (int i = 0; i < t; ++i) {
    int64_t p = 0;
    v->Vgetindex((uint64_t)i, p);
    out[i] = (int)p;
  }
}

void deletearrays(t_idcommon*& a, t_idcommon*& b) {
  if (a) a->Vdelete();
  if (b) b->Vdelete();
  a = b = nullptr;
}

int maxof(const int* e, int n) {
  int m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, e[i]);
  return m;
}

// The chain of the variables for Vcoef_tabexp, in order.
couple* chainof(const std::vector<t_variable*>& vars) {
  couple* chain = nullptr;
  try {
    for (size_t j = vars.size(); j-- > 0;) chain = cree_couple_adr(vars[j], nullptr, nullptr, nullptr, chain);
  } catch (...) {
    efface_liste_t_couple(chain);  // memory refused (error 436)
    throw;
  }
  return chain;
}

// x, then every other variable of a and of b once, in the context's order:
// an operand lacking some of the other's variables holds them to the power 0
std::vector<t_variable*> variablesof(t_cctx& ctx, const t_serie* a, const t_serie* b, t_variable* x) {
  std::vector<t_variable*> v{x};
  for (t_variable* u : gcd_mgcd_mergedvars(&ctx, a, b))
    if (u != x) v.push_back(u);
  return v;
}

// One degree in x small beside the other: the grid of points of the primes
// has the size of the result's degrees (for degrees 2 and 48 in three
// variables some 10^4 points a prime, for 3 and 100 some 10^5), where the
// subresultants over the integers take a few steps (0.2 ms, 14 ms). With
// degrees closer the grid is the faster (degrees 5 and 30: 4 times).
bool lopsided(int higha, int highb) {
  const int lo = std::min(higha, highb), hi = std::max(higha, highb);
  return lo <= 3 && hi >= 8 * lo;
}

// Res_x(A, B) by FLINT's subresultants over the integers, A and B dense
// recursive over vars (x first); false when FLINT cannot run or a leaf is no
// integer, and after a run-time error (memory refused inside FLINT: 436).
bool resultant_flint(t_cctx& ctx, t_serie* A, t_serie* B, const std::vector<t_variable*>& vars, coef& result) {
#ifdef ZELK_HAVE_FLINT
  if (!zlk_flint_ready()) return false;
  const coef& ca = A->getcoef();
  const coef& cb = B->getcoef();
  coef da = ca.flag == BH_POLP ? coef_zero() : polplein_todense(ca);
  coef db = cb.flag == BH_POLP ? coef_zero() : polplein_todense(cb);
  t_flint_operands f(ca.flag == BH_POLP ? ca : da, cb.flag == BH_POLP ? cb : db, vars);
  annulcoef(&da);
  annulcoef(&db);
  bool ok = f.converted;
  if (ok) {
    startstats(5);
    // the nesting of the series gives FLINT's order; sorted all the same
    fmpz_mpoly_sort_terms(f.a, f.fc);
    fmpz_mpoly_combine_like_terms(f.a, f.fc);
    fmpz_mpoly_sort_terms(f.b, f.fc);
    fmpz_mpoly_combine_like_terms(f.b, f.fc);
    {
      // FLINT frees its temporaries only when the call returns: a refusal
      // inside it is served from the blocks set aside, and reported after
      t_flintcall call;
      ok = fmpz_mpoly_resultant(f.r, f.a, f.b, 0, f.fc) != 0;
      call.done();
    }
    ok = ok && !zlk_errorflag();
    if (ok) {
      result = coef_of_flint_mpoly(f.r, vars, f.fc);
      int keep = 0;
      mode_convert(&ctx, &result, 0, 0, &keep);
    }
    endstats();
  }
  return ok;
#else
  (void)ctx;
  (void)A;
  (void)B;
  (void)vars;
  (void)result;
  return false;
#endif
}

// True when every coefficient of the array is a number: a series left in
// one (a block the walk does not open) takes the general path.
bool numbers_only(const t_idcommon* c) {
  const t_tableau* a = static_cast<const t_tableau*>(c);
  for (int32_t i = 0; i < a->getSize(); ++i) {
    const t_idcommon* e = a->getid(i);
    if (!e) continue;
    const int k = static_cast<const t_idcoef*>(e)->getcoef().flag;
    if (k != BH_ZERO && !coefkind_isnumber(k)) return false;
  }
  return true;
}

bool tabexp(t_cctx& ctx, t_serie* s, const couple* chain, t_idcommon*& c, t_idcommon*& e) {
  c = e = nullptr;
  if (s->Vcoef_tabexp(&ctx, chain, c, e) && c && e && numbers_only(c)) return true;
  deletearrays(c, e);
  return false;
}

// Both operands in the prefix-tree form over vars; false when the walk fails.
bool totrees(t_cctx& ctx, t_serie* a, t_serie* b, const std::vector<t_variable*>& vars, t_multipolympz& ta,
             t_multipolympz& tb) {
  couple* chain = chainof(vars);
  t_idcommon *ca = nullptr, *ea = nullptr, *cb = nullptr, *eb = nullptr;
  bool ok = tabexp(ctx, a, chain, ca, ea) && tabexp(ctx, b, chain, cb, eb);
  efface_liste_t_couple(chain);
  if (ok) {
    const int n = (int)vars.size();
    ta.n = tb.n = n;
    convert_multivariate_to_multipolympz(ca, ea, ta.c, ta.exp, ta.par, ta.size, ta.t);
    convert_multivariate_to_multipolympz(cb, eb, tb.c, tb.exp, tb.par, tb.size, tb.t);
    ta.high = maxof(ta.exp[n], ta.t);
    tb.high = maxof(tb.exp[n], tb.t);
    multipolympz_totaldegrees(ta.exp, ta.par, ta.size, n, ta.td);
    multipolympz_totaldegrees(tb.exp, tb.par, tb.size, n, tb.td);
  }
  deletearrays(ca, ea);
  deletearrays(cb, eb);
  return ok;
}

// The levels' points of every prime, and the primes' images, for one run.
struct t_images {
  std::vector<coef> images;
  explicit t_images(int n) : images((size_t)n, coef_zero()) {}
  ~t_images() {
    for (coef& c : images) annulcoef(&c);
  }
};

}  // namespace

const t_resultant_mpz_stats& resultant_mpz_laststats() { return s_last; }

// ---- the two forms ----

void resultant_mpz_free(__mpz_struct*& c, int t) {
  if (!c) return;
  for (int i = 0; i < t; ++i) mpz_clear(c + i);
  free(c);
  c = nullptr;
}

void resultant_mpz_free_tree(int**& exp, int**& par, int*& size, int n) {
  if (exp) {
    for (int j = 0; j < 2 * n; ++j) delete[] exp[j];
    delete[] exp;
  }
  if (par) {
    for (int j = 0; j <= n; ++j) delete[] par[j];
    delete[] par;
  }
  delete[] size;
  exp = par = nullptr;
  size = nullptr;
}

void convert_bivariate_to_bipolympz(t_idcommon*& coefficients, t_idcommon*& exponentarrays, __mpz_struct*& c,
                                    int*& ex, int*& ey, int& t) {
  const t_tableau* a = static_cast<const t_tableau*>(coefficients);
  const t_tableau* e = static_cast<const t_tableau*>(exponentarrays);
  t = a->getSize();
  c = integers(a, t);
  ex = ints(t);
  ey = ints(t);
  exponents(e, 0, ex, t);
  exponents(e, 1, ey, t);
  deletearrays(coefficients, exponentarrays);
}

void convert_multivariate_to_multipolympz(t_idcommon*& coefficients, t_idcommon*& exponentarrays, __mpz_struct*& c,
                                          int**& exp, int**& par, int*& size, int& t) {
  const t_tableau* a = static_cast<const t_tableau*>(coefficients);
  const t_tableau* e = static_cast<const t_tableau*>(exponentarrays);
  const int n = e->getSize();
  t = a->getSize();
  c = integers(a, t);
  exp = zlk_new_array<int*>((size_t)2 * n);
  par = zlk_new_array<int*>((size_t)n + 1);
  for (int j = 0; j < 2 * n; ++j) exp[j] = nullptr;
  for (int j = 0; j <= n; ++j) par[j] = nullptr;
  size = ints(n + 1);
  int* marks = ints(t);
  int* scratch = ints(t);
  exp[n] = ints(t);
  par[n] = ints(t);
  size[n] = t;
  exponents(e, 0, exp[n], t);
  const int* x1 = exp[n];
  for (int k = 0; k < t; ++k) marks[k] = k == 0 || x1[k] != x1[k - 1] ? -1 : 0;
  for (int j = 1; j < n; ++j) {
    exponents(e, j, scratch, t);
    int count = t > 0 ? 1 : 0;
    for (int k = 1; k < t; ++k) {
      if (marks[k] == 0 && scratch[k] != scratch[k - 1]) marks[k] = j;
      if (marks[k] != 0) ++count;
    }
    exp[j] = ints(count);
    par[j] = ints(count);
    exp[n + j] = ints(count);
    size[j] = count;
    if (j == 1) {
      exp[0] = ints(count);
      par[0] = ints(count);
      size[0] = count;
    }
    int m = 0, u = -1;
    for (int k = 0; k < t; ++k) {
      if (k > 0 && marks[k] == 0) continue;
      exp[j][m] = scratch[k];
      exp[n + j][m] = x1[k];
      if (j == 1) {
        exp[0][m] = x1[k];
        par[0][m] = par[1][m] = m;
      } else {
        // the term also starts a node of level j - 1
        if (k == 0 || marks[k] < j) ++u;
        par[j][m] = u;
      }
      ++m;
    }
  }
  delete[] marks;
  delete[] scratch;
  deletearrays(coefficients, exponentarrays);
}

void multipolympz_totaldegrees(const int* const* exp, const int* const* par, const int* size, int n,
                               std::vector<std::vector<int>>& td) {
  td.assign((size_t)std::max(n, 1), {});
  for (int j = 1; j < n; ++j) {
    td[(size_t)j].resize((size_t)size[j]);
    for (int m = 0; m < size[j]; ++m)
      td[(size_t)j][(size_t)m] = exp[j][m] + (j == 1 ? exp[0][m] : td[(size_t)j - 1][(size_t)par[j][m]]);
  }
}

namespace {

// The largest total degree over the nodes of a level with a non-zero value.
int total_degree(const t_respoly& buf, const std::vector<int>& td) {
  int d = 0;
  for (int m = 0; m <= buf.getdegree() && m < (int)td.size(); ++m)
    if (buf.get(m) != 0) d = std::max(d, td[(size_t)m]);
  return d;
}

// The degree of Res_x1(A, B) in a variable v: at most deg_x1 A deg_v B +
// deg_v A deg_x1 B, and at most the product of the total degrees (Bezout).
long long degree_bound(long long dxa, long long dva, long long dxb, long long dvb, long long ta, long long tb) {
  return std::min(dxa * dvb + dva * dxb, ta * tb);
}

}  // namespace

// ---- one prime: evaluation and interpolation ----

t_resultant_multivariate_evalprime_par::t_resultant_multivariate_evalprime_par(
    const t_side& a, const t_side& b, int top, const int* levelmax, void* work, const t_respowers* table,
    const std::vector<t_variable*>& vars, bool parallel)
    : m_a(a),
      m_b(b),
      m_top(top),
      m_work(work),
      m_levelmax(levelmax),
      m_table(table),
      m_vars(&vars),
      m_iscopy(false),
      m_workers(parallel ? VELTA_getmaxavailablecpu() : 1) {
  m_largest = 0;
  for (int j = 0; j <= top; ++j) m_largest = std::max(m_largest, levelmax[j]);
  m_power.assign((size_t)m_largest + 1, 0u);
  if (m_workers > 1)
    for (int w = 0; w < m_workers; ++w)
      m_copies.push_back(zlk_new<t_resultant_multivariate_evalprime_par>(*this, m_largest));
}

t_resultant_multivariate_evalprime_par::t_resultant_multivariate_evalprime_par(
    const t_resultant_multivariate_evalprime_par& master, int m)
    : m_a(master.m_a),
      m_b(master.m_b),
      m_top(master.m_top),
      m_work(simodp::bipolymodp_resultant_duplicate(master.m_work)),
      m_levelmax(master.m_levelmax),
      m_table(master.m_table),
      m_power((size_t)m + 1, 0u),
      m_vars(master.m_vars),
      m_iscopy(true),
      m_workers(master.m_workers),
      m_largest(m) {
  const int n = m_top + 1;
  for (t_side* s : {&m_a, &m_b}) {
    const t_respoly* from = s->buf;
    s->buf = zlk_new_array<t_respoly>((size_t)n);
    for (int j = 0; j < n; ++j) {
      s->buf[j].init(from[j].getdegree());
      s->buf[j].setmodp(from[j].getmodp());
    }
  }
}

t_resultant_multivariate_evalprime_par::~t_resultant_multivariate_evalprime_par() {
  for (t_resultant_multivariate_evalprime_par* c : m_copies) delete c;
  if (m_iscopy) {
    delete[] m_a.buf;
    delete[] m_b.buf;
    simodp::bipolymodp_resultant_free(m_work);
  }
}

coef resultant_evalDbm1_coef(t_cctx&, const unsigned* pointsM, int k, t_resmod mod) {
  unsigned w = mod.one();
  for (int i = 0; i < k; ++i) w = modmul(w, modsub(pointsM[k], pointsM[i], mod), mod);
  return t_res32::copy2coef(mod.from_ext(modinv(mod.to_ext(w), mod)));
}

bool t_resultant_multivariate_evalprime_par::setpoint(unsigned& point, unsigned& pointM, int a,
                                                      std::atomic<int>* counter, std::atomic<bool>* cancel,
                                                      int& dya, int& dyb) {
  const t_resmod mod = m_a.buf[a].getmodp();
  const unsigned long long p = mod.getN();
  const int n = m_top + 1;
  int dxa = 0, dxb = 0;
  for (;;) {
    m_table->getpow(m_power.data(), point, m_levelmax[a], mod);
    m_a.buf[a - 1].mul_varexp(m_a.buf[a], m_a.par[a], m_power.data(), m_a.exp[a]);
    m_b.buf[a - 1].mul_varexp(m_b.buf[a], m_b.par[a], m_power.data(), m_b.exp[a]);
    m_a.buf[a - 1].getdegreemax(m_a.exp[n + a - 1], m_a.exp[a - 1], dxa, dya);
    m_b.buf[a - 1].getdegreemax(m_b.exp[n + a - 1], m_b.exp[a - 1], dxb, dyb);
    if (dxa == m_a.high && dxb == m_b.high) return true;
    // a leading coefficient in x1 vanishes here: the next point not yet used
    const int h = counter->fetch_add(1);
    if (h < 0 || (unsigned long long)h >= p || h >= 2147483645) {
      cancel->store(true);
      return false;
    }
    point = (unsigned)h;
    pointM = mod.from_ext((unsigned)h);
  }
}

std::vector<unsigned> t_resultant_multivariate_evalprime_par::eval_dense(unsigned& point, unsigned& pointM,
                                                                         std::atomic<int>* counter,
                                                                         std::atomic<bool>* cancel) {
  int dya = 0, dyb = 0;
  if (!setpoint(point, pointM, 2, counter, cancel, dya, dyb)) return {};
  const unsigned long long p = m_a.buf[2].getmodp().getN();
  const long long g = degree_bound(m_a.high, dya, m_b.high, dyb, total_degree(m_a.buf[1], (*m_a.td)[1]),
                                   total_degree(m_b.buf[1], (*m_b.td)[1])) +
                      1;
  if ((unsigned long long)g >= p) {
    cancel->store(true);
    return {};
  }
  std::vector<unsigned> r((size_t)g + 1, 0u);
  if (!simodp::bipolymodp_resultant(r.data(), (int)g, m_a.buf[1], m_a.exp[0], m_a.exp[1], m_b.buf[1], m_b.exp[0],
                                    m_b.exp[1], std::max(dya, dyb), m_work, *m_table)) {
    cancel->store(true);
    return {};
  }
  r.resize((size_t)g);  // g points: a degree below g
  return r;
}

coef t_resultant_multivariate_evalprime_par::eval(unsigned& point, unsigned& pointM, int a, t_cctx& ctx,
                                                  std::atomic<int>* counter, std::atomic<bool>* cancel) {
  if (a > 2) {
    int dya = 0, dyb = 0;
    if (!setpoint(point, pointM, a, counter, cancel, dya, dyb)) return coef_zero();
    return eval_loop(a - 1, ctx, cancel);
  }
  const std::vector<unsigned> r = eval_dense(point, pointM, counter, cancel);
  coef result = coef_zero();
  t_variable* y = (*m_vars)[1];
  for (int i = (int)r.size() - 1; i >= 0; --i) {
    if (r[(size_t)i] == 0) continue;
    coef c = t_res32::copy2coef(r[(size_t)i]);
    zlk_fscalbacoef_par(&ctx, &result, c, 0, y, i, 0);
  }
  int keep = 0;
  mode_convert(&ctx, &result, 0, 0, &keep);
  return result;
}

coef t_resultant_multivariate_evalprime_par::copy_eval(t_resultant_multivariate_evalprime_par& copy, unsigned& point,
                                                       unsigned& pointM, int a, t_cctx& ctx,
                                                       std::atomic<int>* counter, std::atomic<bool>* cancel) {
  copy.m_a.buf[a].copyfrom(m_a.buf[a]);
  copy.m_b.buf[a].copyfrom(m_b.buf[a]);
  return copy.eval(point, pointM, a, ctx, counter, cancel);
}

std::vector<unsigned> t_resultant_multivariate_evalprime_par::copy_eval_dense(
    t_resultant_multivariate_evalprime_par& copy, unsigned& point, unsigned& pointM, std::atomic<int>* counter,
    std::atomic<bool>* cancel) {
  copy.m_a.buf[2].copyfrom(m_a.buf[2]);
  copy.m_b.buf[2].copyfrom(m_b.buf[2]);
  return copy.eval_dense(point, pointM, counter, cancel);
}

coef t_resultant_multivariate_evalprime_par::interpolate_dense(std::vector<std::vector<unsigned>>& values,
                                                               const std::vector<unsigned>& pointsM, t_variable* v,
                                                               t_cctx& ctx) {
  const t_resmod mod = m_a.buf[2].getmodp();
  const int N = (int)values.size();
  size_t G = 0;
  for (const std::vector<unsigned>& r : values) G = std::max(G, r.size());
  for (std::vector<unsigned>& r : values) r.resize(G, 0u);
  // Newton's divided differences, one point at a time, on every coefficient
  // in x2 at once: values[pos] becomes the Newton coefficient of the point
  for (int pos = 1; pos < N; ++pos) {
    std::vector<unsigned>& vp = values[(size_t)pos];
    unsigned w = mod.one();
    for (int k = 0; k < pos; ++k) {
      const std::vector<unsigned>& ck = values[(size_t)k];
      const unsigned mw = modnegate(w, mod);
      for (size_t i = 0; i < G; ++i)
        if (ck[i] != 0) vp[i] = modadd(vp[i], modmul(mw, ck[i], mod), mod);
      w = modmul(w, modsub(pointsM[(size_t)pos], pointsM[(size_t)k], mod), mod);
    }
    const unsigned inv = mod.from_ext(modinv(mod.to_ext(w), mod));
    for (size_t i = 0; i < G; ++i) vp[i] = modmul(vp[i], inv, mod);
  }
  // to powers of x3 by Horner's rule on the Newton form: row j of q holds
  // the coefficient of x3^j
  std::vector<unsigned> q((size_t)N * G, 0u);
  auto row = [&](int j) { return q.data() + (size_t)j * G; };
  std::copy(values[(size_t)N - 1].begin(), values[(size_t)N - 1].end(), row(0));
  for (int k = N - 2, d = 0; k >= 0; --k, ++d) {
    // q := q (x3 - x_k) + c_k, q of degree d before
    const unsigned nx = modnegate(pointsM[(size_t)k], mod);
    for (int j = d + 1; j >= 0; --j) {
      unsigned* t = row(j);
      const unsigned* below = j > 0 ? row(j - 1) : nullptr;
      for (size_t i = 0; i < G; ++i) {
        unsigned z = j <= d ? modmul(t[i], nx, mod) : 0u;
        if (below) z = modadd(z, below[i], mod);
        t[i] = z;
      }
    }
    const std::vector<unsigned>& ck = values[(size_t)k];
    unsigned* t0 = row(0);
    for (size_t i = 0; i < G; ++i) t0[i] = modadd(t0[i], ck[i], mod);
  }
  coef result = coef_zero();
  t_variable* y = (*m_vars)[1];
  for (int j = N - 1; j >= 0; --j) {
    coef c = coef_zero();
    const unsigned* t = row(j);
    for (size_t i = G; i-- > 0;) {
      if (t[i] == 0) continue;
      coef r = t_res32::copy2coef(t[i]);
      zlk_fscalbacoef_par(&ctx, &c, r, 0, y, (int)i, 0);
    }
    if (!zlk_iszero(c)) zlk_fscalbacoef_par(&ctx, &result, c, 0, v, j, 0);
  }
  int keep = 0;
  mode_convert(&ctx, &result, 0, 0, &keep);
  return result;
}

void t_resultant_multivariate_overeval_par::runcctx(int index, t_cctx& ctx) {
  if (m_cancel->load()) return;
  // the master on the worker that built it, else this worker's copy, else
  // any free one; a worker that runs a second point task while it waits
  // inside the first takes another, or a copy of its own
  const int me = VELTA_getindexcpu();
  std::vector<t_resultant_multivariate_evalprime_par*>& copies = m_master->getcopies();
  t_resultant_multivariate_evalprime_par* use = nullptr;
  if (me == m_owner && m_master->claim()) use = m_master;
  if (!use && me >= 0 && me < (int)copies.size() && copies[(size_t)me]->claim()) use = copies[(size_t)me];
  for (size_t k = 0; !use && k < copies.size(); ++k)
    if (copies[k]->claim()) use = copies[k];
  if (!use && m_master->claim()) use = m_master;
  t_resultant_multivariate_evalprime_par* own = nullptr;
  if (!use) {
    own = zlk_new<t_resultant_multivariate_evalprime_par>(*m_master, m_master->getlargestmax());
    use = own;
    use->claim();
  }
  if (use == m_master) {
    if (m_dense) m_dense[index] = m_master->eval_dense(m_points[index], m_pointsM[index], m_counter, m_cancel);
    else m_values[index] = m_master->eval(m_points[index], m_pointsM[index], m_level, ctx, m_counter, m_cancel);
  } else {
    s_copies.fetch_add(1);
    if (m_dense)
      m_dense[index] = m_master->copy_eval_dense(*use, m_points[index], m_pointsM[index], m_counter, m_cancel);
    else
      m_values[index] =
          m_master->copy_eval(*use, m_points[index], m_pointsM[index], m_level, ctx, m_counter, m_cancel);
  }
  use->release();
  delete own;
}

coef t_resultant_multivariate_evalprime_par::eval_loop(int level, t_cctx& ctx, std::atomic<bool>* cancel) {
  const t_resmod mod = m_a.buf[level].getmodp();
  const unsigned long long p = mod.getN();
  t_variable* v = (*m_vars)[(size_t)level];
  int ea = 0, eb = 0;
  m_a.buf[level].getdegreemax(m_a.exp[level], ea);
  m_b.buf[level].getdegreemax(m_b.exp[level], eb);
  // the degree of the resultant in v, plus one
  const long long count = degree_bound(m_a.high, ea, m_b.high, eb, total_degree(m_a.buf[level], (*m_a.td)[level]),
                                       total_degree(m_b.buf[level], (*m_b.td)[level])) +
                          1;
  if ((unsigned long long)count >= p || count > INT32_MAX) {
    cancel->store(true);
    return coef_zero();
  }
  const int N = (int)count;
  std::vector<unsigned> points((size_t)N), pointsM((size_t)N);
  for (int j = 0; j < N; ++j) {
    points[(size_t)j] = (unsigned)j;
    pointsM[(size_t)j] = mod.from_ext((unsigned)j);
  }
  std::atomic<int> counter(N);
  const bool par = m_workers > 1 && level == m_top && ctx.couldbeparallel() && N > 1;
  if (level == 2) {
    // the level of x3: its values are dense in x2, and interpolated as residues
    std::vector<std::vector<unsigned>> dense((size_t)N);
    if (par) {
      s_parallel.fetch_add(1);
      t_resultant_multivariate_overeval_par body(ctx, this, VELTA_getindexcpu(), points.data(), pointsM.data(),
                                                 level, &counter, nullptr, cancel, dense.data());
      parallel_loop_for1_largegrain(ctx, 0, N - 1, body);
    } else {
      for (int pos = 0; pos < N && !cancel->load(); ++pos)
        dense[(size_t)pos] = eval_dense(points[(size_t)pos], pointsM[(size_t)pos], &counter, cancel);
    }
    if (cancel->load()) return coef_zero();
    return interpolate_dense(dense, pointsM, v, ctx);
  }
  std::vector<coef> values;
  if (par) {
    values.assign((size_t)N, coef_zero());
    s_parallel.fetch_add(1);
    t_resultant_multivariate_overeval_par body(ctx, this, VELTA_getindexcpu(), points.data(), pointsM.data(), level,
                                               &counter, values.data(), cancel);
    parallel_loop_for1_largegrain(ctx, 0, N - 1, body);
  }
  std::vector<coef> c((size_t)N, coef_zero());
  auto drop = [&]() {
    for (coef& x : values) annulcoef(&x);
    for (coef& x : c) annulcoef(&x);
    return coef_zero();
  };
  if (cancel->load()) return drop();
  // Newton's divided differences, one point at a time
  for (int pos = 0; pos < N; ++pos) {
    coef vp = coef_zero();
    if (par) std::swap(vp, values[(size_t)pos]);
    else vp = eval(points[(size_t)pos], pointsM[(size_t)pos], level, ctx, &counter, cancel);
    if (cancel->load()) {
      annulcoef(&vp);
      return drop();
    }
    unsigned w = mod.one();
    for (int k = 0; k < pos; ++k) {
      coef mw = t_res32::copy2coef(modnegate(w, mod));
      if (!zlk_iszero(c[(size_t)k])) zlk_fmacoef_par(&ctx, &vp, mw, 0, c[(size_t)k], 1, 0);
      w = modmul(w, modsub(pointsM[(size_t)pos], pointsM[(size_t)k], mod), mod);
    }
    if (zlk_iszero(vp)) continue;
    c[(size_t)pos] = zlk_mulcoef(&ctx, resultant_evalDbm1_coef(ctx, pointsM.data(), pos, mod), 0, vp, 0);
  }
  // to powers of v by Horner's rule on the Newton form
  coef one = t_res32::copy2coef(mod.one());
  coef Y = coef_zero();
  zlk_fscalbacoef_par(&ctx, &Y, one, 0, v, 1, 0);
  coef result = coef_zero();
  std::swap(result, c[(size_t)N - 1]);
  for (int k = N - 2; k >= 0; --k) {
    if (!zlk_iszero(result)) {
      coef lin = zlk_addcoef(&ctx, Y, 1, t_res32::copy2coef(modnegate(pointsM[(size_t)k], mod)), 0);
      result = zlk_mulcoef(&ctx, result, 0, lin, 0);
    }
    if (!zlk_iszero(c[(size_t)k])) result = zlk_addcoef(&ctx, result, 0, c[(size_t)k], 0);
    c[(size_t)k] = coef_zero();
  }
  annulcoef(&Y);
  int keep = 0;
  mode_convert(&ctx, &result, 0, 0, &keep);
  return result;
}

// ---- the task of one prime ----

void t_resultant_multivariate_overprime_par::runcctx(int index, t_cctx& ctx) {
  if (m_cancel->load() || index < 0 || index >= m_np) return;
  t_cctx C;
  C.pushandcopyLocalCctx(&ctx);
  C.setModenum(NUMINTMOD);
  C.setTronc(nullptr);
  const int n = m_n;
  const t_multipolympz* sides[2] = {m_a, m_b};
  t_respoly* bufs[2];
  for (int s = 0; s < 2; ++s) {
    bufs[s] = zlk_new_array<t_respoly>((size_t)n);
    bufs[s][0].init(std::max(sides[s]->t - 1, 0));
    for (int j = 1; j < n; ++j) bufs[s][j].init(std::max(sides[s]->size[j] - 1, 0));
  }
  for (;;) {
    const unsigned p = m_primes[index];
    C.getIntModInfo()->setprime<unsigned int>(p);
    const t_resmod mod = C.getIntModInfo()->getmodscalar<unsigned int>();
    int d[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
      for (int j = 0; j < n; ++j) bufs[s][j].setmodp(mod);
      simodp::upolympz_convert_modp<unsigned int>(bufs[s][n - 1], sides[s]->c, 0, sides[s]->t - 1, p);
      bufs[s][n - 1].getdegreemax(sides[s]->exp[n], d[s]);
    }
    if (d[0] == m_a->high && d[1] == m_b->high) {
      std::vector<int> levelmax((size_t)n, 0);
      int P = 0, Q = 0;
      for (int j = 0; j < n; ++j) {
        levelmax[(size_t)j] = std::max(maxof(m_a->exp[j], m_a->size[j]), maxof(m_b->exp[j], m_b->size[j]));
        P = std::max(P, levelmax[(size_t)j]);
        Q = std::max(Q, m_counts[j]);
      }
      ++P;
      // the points any level needs are below p, or that level cancels
      const long long q = std::min<long long>((long long)Q + 3, (long long)p - 1);
      // the table keeps the first points' rows, at most 16M residues
      const long long rows = std::min<long long>(q, (1LL << 24) / ((long long)P + 1));
      t_respowers table;
      void* work = nullptr;
      if (table.precompute_multiplepoints((int)std::max<long long>(rows, 0), P, mod))
        work = simodp::bipolymodp_resultant_allocate((int)q, m_a->high, m_b->high, P + 1);
      if (!work) {
        m_cancel->store(true);
        break;
      }
      t_resultant_multivariate_evalprime_par::t_side A{bufs[0], m_a->exp,  m_a->par, m_a->size,
                                                       m_a->t,  m_a->high, &m_a->td};
      t_resultant_multivariate_evalprime_par::t_side B{bufs[1], m_b->exp,  m_b->par, m_b->size,
                                                       m_b->t,  m_b->high, &m_b->td};
      {
        t_resultant_multivariate_evalprime_par master(A, B, n - 1, levelmax.data(), work, &table, *m_vars,
                                                      C.couldbeparallel());
        std::atomic<bool> local(false);
        coef R = master.eval_loop(n - 1, C, &local);
        if (local.load()) {
          annulcoef(&R);
          m_cancel->store(true);
        } else {
          m_results[index] = R;
        }
      }
      simodp::bipolymodp_resultant_free(work);
      break;
    }
    // the prime lowers a degree in x1: the next table prime not yet taken
    const int h = m_counter ? m_counter->load() : -1;
    if (h < 0) {
      m_cancel->store(true);
      break;
    }
    unsigned next = 0;
    simodp::simodp_getprimes_ith(next, m_counter->fetch_add(1));
    if (next == 0) {
      m_cancel->store(true);
      break;
    }
    m_primes[index] = next;
    if (m_cancel->load()) break;
  }
  C.popLocalCctx();
  delete[] bufs[0];
  delete[] bufs[1];
}

// ---- the methods ----

bool resultant_bivariate_mpz(t_cctx& ctx, t_serie* A, t_serie* B, t_variable* x, bool& reorder, coef& result) {
  if (!zlk_coef_isringZ(A->getpcoef()) || !zlk_coef_isringZ(B->getpcoef()) || !A->dependon(x) || blocks(A, B) ||
      ctx.getModenum() == NUMRAT)
    return false;
  const std::vector<t_variable*> vars = variablesof(ctx, A, B, x);
  if (vars.size() != 2) return false;
  startstats(1);
  if (ctx.getMode() != ZLK_MODE_POLP) {
    reorder = true;
    ctx.setMode((int32_t)ZLK_MODE_POLP);
    A->ordonner(&ctx);
    B->ordonner(&ctx);
  }
  // a dense form refused (an exponent of huge span) leaves no operands
  if (zlk_errorflag()) return false;
  t_variable* y = vars[1];
  // what the method holds between its calls: released at its end, and when
  // memory is refused on the way (error 436)
  struct t_held {
    couple* chain = nullptr;
    t_idcommon *ca = nullptr, *ea = nullptr, *cb = nullptr, *eb = nullptr;
    __mpz_struct *a = nullptr, *b = nullptr, *r = nullptr;
    int *xa = nullptr, *ya = nullptr, *xb = nullptr, *yb = nullptr, na = 0, nb = 0, d = -1;
    ~t_held() {
      efface_liste_t_couple(chain);
      deletearrays(ca, ea);
      deletearrays(cb, eb);
      resultant_mpz_free(a, na);
      resultant_mpz_free(b, nb);
      resultant_mpz_free(r, d + 1);
      delete[] xa;
      delete[] ya;
      delete[] xb;
      delete[] yb;
    }
  } h;
  h.chain = chainof(vars);
  const bool walked = tabexp(ctx, A, h.chain, h.ca, h.ea) && tabexp(ctx, B, h.chain, h.cb, h.eb);
  efface_liste_t_couple(h.chain);
  h.chain = nullptr;
  bool done = false;
  if (walked) {
    convert_bivariate_to_bipolympz(h.ca, h.ea, h.a, h.xa, h.ya, h.na);
    convert_bivariate_to_bipolympz(h.cb, h.eb, h.b, h.xb, h.yb, h.nb);
    __mpz_struct *a = h.a, *b = h.b;
    const int *xa = h.xa, *ya = h.ya, *xb = h.xb, *yb = h.yb, na = h.na, nb = h.nb;
    __mpz_struct*& r = h.r;
    int& d = h.d;
    // the primes on the workers when the context may
    const simodp::t_bipolympz_loop loop = [&ctx](int count, const std::function<void(int)>& body) {
      parallel_loop_for_fast3(ctx, 0, count - 1, [&body](int k, t_cctx*) {
        body(k);
        return true;
      });
    };
    if (simodp::bipolympz_resultant(r, d, a, xa, ya, na, b, xb, yb, nb, loop)) {
      t_polrdintmp q;
      q.init_set(y, 0, d);
      // the integers move into the cells
      std::memcpy(static_cast<void*>(q.getarray()), static_cast<const void*>(r),
                  sizeof(__mpz_struct) * ((size_t)d + 1));
      free(r);
      r = nullptr;
      q.remove0();
      result = move2coef(q);
      reorder = true;
      done = true;
    }
  }
  endstats();
  return done;
}

namespace {

// The images modulo the primes (counter -1: no replacement prime), in L's
// numeric mode; false when cancelled or a run-time error is pending.
bool images_by_primes(t_cctx& L, const t_multipolympz& ta, const t_multipolympz& tb,
                      const std::vector<t_variable*>& vars, int np, unsigned* primes, const int* counts,
                      int counter0, bool parallel, t_images& im) {
  std::atomic<bool> cancel(false);
  std::atomic<int> counter(counter0);
  t_resultant_multivariate_overprime_par task(L, ta, tb, ta.n, np, primes, counts, vars, im.images.data(), &cancel,
                                              &counter);
  if (parallel) parallel_loop_for1_largegrain(L, 0, np - 1, task);
  else task.runcctx(0, L);
  s_last.primes.assign(primes, primes + np);
  return !cancel.load() && !t_cctx::haveError();
}

}  // namespace

bool resultant_multivariate_mpz(t_cctx& ctx, t_serie* A, t_serie* B, t_variable* x, bool& reorder, coef& result) {
  if (!zlk_coef_isringZ(A->getpcoef()) || !zlk_coef_isringZ(B->getpcoef()) || !A->dependon(x) || blocks(A, B) ||
      ctx.getModenum() == NUMRAT)
    return false;
  const std::vector<t_variable*> vars = variablesof(ctx, A, B, x);
  if (vars.size() < 3) return false;
  const int higha = A->puismax(&ctx, x), highb = B->dependon(x) ? B->puismax(&ctx, x) : 0;
  if (higha + highb <= 5) return false;
  // in more than three variables the primes' grid is left to the general path
  const bool subresultants = lopsided(higha, highb);
  if (vars.size() != 3 && !subresultants) return false;
  const int32_t mode = ctx.getMode();
  if (mode != ZLK_MODE_POLY && mode != ZLK_MODE_POLP && mode != ZLK_MODE_POLH) {
    ctx.setMode((int32_t)ZLK_MODE_POLP);
    A->ordonner(&ctx);
    B->ordonner(&ctx);
    reorder = true;
  }
  if (zlk_errorflag()) return false;
  if (subresultants && resultant_flint(ctx, A, B, vars, result)) {
    reorder = true;
    return true;
  }
  if (zlk_errorflag() || vars.size() != 3) return false;
  startstats(2);
  t_cctx L;
  L.pushandcopyLocalCctx(&ctx);
  bool done = false;
  {
    t_multipolympz ta, tb;
    if (totrees(L, A, B, vars, ta, tb)) {
      const int n = ta.n;
      unsigned* primes = nullptr;
      int* counts = nullptr;
      // a bound past the whole prime table: -1, and the next method runs
      const int np = simodp::multipolympz_resultant_computeprimes(ta.c, ta.t, ta.exp, ta.size, tb.c, tb.t, tb.exp,
                                                                  tb.size, n, primes, counts);
      s_last.chosen = np;
      if (np > 0) {
        t_images im(np);
        if (images_by_primes(L, ta, tb, vars, np, primes, counts, np, true, im)) {
          const std::vector<t_variable*> others(vars.begin() + 1, vars.end());
          done = rebuild_multipoly_using_cra(&L, np, primes, im.images.data(), others, result);
          if (done) reorder = true;
        }
      }
      delete[] primes;
      delete[] counts;
    }
  }
  L.popLocalCctx();
  endstats();
  return done;
}

coef resultant_serie_modp_euclid(t_cctx* ctx, t_serie* A, t_serie* B, t_variable* x, long long p, bool& done) {
  coef result = coef_zero();
  if (!A->dependon(x) || blocks(A, B) || p < 3 || p > 0xffffffffLL) return result;
  const std::vector<t_variable*> vars = variablesof(*ctx, A, B, x);
  if (vars.size() <= 2) return result;
  startstats(4);
  t_cctx L;
  L.pushandcopyLocalCctx(ctx);
  {
    t_multipolympz ta, tb;
    if (totrees(L, A, B, vars, ta, tb)) {
      int* counts = nullptr;
      simodp::multipolympz_resultant_computebound(ta.exp, ta.size, tb.exp, tb.size, ta.n, counts);
      unsigned prime = (unsigned)p;
      t_images im(1);
      // one prime, on this thread; an unlucky one is not replaced
      if (images_by_primes(L, ta, tb, vars, 1, &prime, counts, -1, false, im) && prime == (unsigned)p) {
        t_cctx L3;
        L3.pushandcopyLocalCctx(&L);
        L3.getIntModInfo()->setprime<unsigned int>(prime);
        std::swap(result, im.images[0]);
        modenum_convert(&L3, &result);
        L3.popLocalCctx();
        done = true;
      }
      delete[] counts;
    }
  }
  L.popLocalCctx();
  endstats();
  return result;
}

bool resultant_multivariate_mpq(t_cctx& ctx, t_serie* A, t_serie* B, t_variable* x, bool& reorder, coef& result) {
  (void)reorder;
  if (!zlk_coef_isringQ(A->getpcoef()) || !zlk_coef_isringQ(B->getpcoef()) || blocks(A, B) || A->getcountvar() < 1 ||
      B->getcountvar() < 1 || ctx.getModenum() == NUMRAT)
    return false;
  // the least common multiple of each operand's denominators
  mpz_t l[2];
  mpz_init_set_ui(l[0], 1);
  mpz_init_set_ui(l[1], 1);
  t_serie* ops[2] = {A, B};
  for (int s = 0; s < 2; ++s) {
    std::vector<t_variable*> vars;
    for (int i = 1; i <= ops[s]->getcountvar(); ++i) vars.push_back(ops[s]->getvar(i));
    couple* chain = chainof(vars);
    t_idcommon *c = nullptr, *e = nullptr;
    const bool ok = tabexp(ctx, ops[s], chain, c, e);
    efface_liste_t_couple(chain);
    if (!ok) {
      mpz_clears(l[0], l[1], nullptr);
      return false;
    }
    const t_tableau* a = static_cast<const t_tableau*>(c);
    for (int32_t i = 0; i < a->getSize(); ++i) {
      const t_idcommon* id = a->getid(i);
      if (!id) continue;
      const coef& v = static_cast<const t_idcoef*>(id)->getcoef();
      if (v.flag == BH_RATMP) mpz_lcm(l[s], l[s], mpq_denref(ratmpof(v)));
    }
    deletearrays(c, e);
  }
  const bool integers = mpz_cmp_ui(l[0], 1) == 0 && mpz_cmp_ui(l[1], 1) == 0;
  if (integers) {
    mpz_clears(l[0], l[1], nullptr);
    return false;
  }
  startstats(3);
  t_idcommon* CA = zlk_idcoef_createid(copy2coef(l[0]));
  t_idcommon* CB = zlk_idcoef_createid(copy2coef(l[1]));
  mpz_clears(l[0], l[1], nullptr);
  mpz_t one;
  mpz_init_set_ui(one, 1);
  t_idcommon* ONE = zlk_idcoef_createid(copy2coef(one));
  mpz_clear(one);
  // Res(dA A, dB B) = dA^highB dB^highA Res(A, B), and the resultant of a
  // polynomial and a constant c is c to the polynomial's degree
  t_idcommon* A2 = zlk_id_mul(&ctx, CA, 0, A, 0);
  t_idcommon* B2 = zlk_id_mul(&ctx, CB, 0, B, 0);
  t_idcommon* IA = zlk_id_div(&ctx, ONE, 0, CA, 1);
  t_idcommon* IB = zlk_id_div(&ctx, ONE, 1, CB, 1);
  // an error (a size refused) stops the chain: what was made is released
  auto res = [&](t_idcommon* a, t_idcommon* b) {
    return !a || !b || t_cctx::haveError() ? nullptr : zlk_id_resultant(&ctx, a, 0, b, 0, x, nullptr);
  };
  auto mul = [&](t_idcommon* a, t_idcommon* b) -> t_idcommon* {
    if (a && b && !t_cctx::haveError()) return zlk_id_mul(&ctx, a, 1, b, 1);
    if (a) a->Vdelete();
    if (b) b->Vdelete();
    return nullptr;
  };
  t_idcommon* R = mul(res(A2, B2), res(IA, IB));
  t_idcommon* S = mul(res(A2, IB), res(IA, B2));
  for (t_idcommon* o : {A2, B2, IA, IB})
    if (o) o->Vdelete();
  t_idcommon* F = mul(R, S);
  s_last = t_resultant_mpz_stats();
  s_last.method = 3;
  const short f = F ? F->getFlag() : 0;
  bool done = false;
  if (!t_cctx::haveError() && (f == IDF_SERIE || f == IDF_CONSTANTE)) {
    result = static_cast<t_idcoef*>(F)->movecoef();
    done = true;
  } else if (!t_cctx::haveError() && f == IDF_VARIABLE) {
    coef one1 = copycoef(*ctx.get1());
    result = coef_zero();
    zlk_fscalbacoef_par(&ctx, &result, one1, 0, static_cast<t_variable*>(F), 1, 0);
    done = true;
    F = nullptr;  // a variable is not the operation's to delete
  }
  if (F) F->Vdelete();
  endstats();
  return done;
}
