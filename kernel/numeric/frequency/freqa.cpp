// The frequency and resonance searches and their commands. freqa sizes its
// outputs before the loop; each task writes only the positions of its own
// frequency and reads the inputs, so no lock is needed.
#include "numeric/frequency/freqa.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "numbers/modes/modes.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

int s_freqareson_nextfreq(unsigned m, int32_t* k) {
  unsigned j = m;
  while (j >= 2 && k[j - 1] == 0) --j;
  if (j < 2) return 0;
  int32_t& kj = k[j - 1];
  int32_t& kp = k[j - 2];
  if (kj >= 1) {
    const int32_t x = std::abs(kp) + kj;
    kp += 1;
    kj = -std::abs(x - std::abs(kp));
  } else if (j == m) {
    kj = -kj;
  } else {
    kj += 1;
    k[j] = -1;
  }
  return 1;
}

namespace {

double value(unsigned m, const double* w, const int32_t* k) {
  double s = 0;
  for (unsigned j = 0; j < m; ++j) s += (double)k[j] * w[j];
  return s;
}
void first_of_order(unsigned m, int32_t* k, int32_t order) {
  for (unsigned j = 0; j + 1 < m; ++j) k[j] = 0;
  k[m - 1] = order;
}

// m int32 coefficients for the length of a call.
struct t_coefs {
  int32_t* k;
  explicit t_coefs(unsigned m) : k(static_cast<int32_t*>(zlk_malloc(sizeof(int32_t) * (m ? m : 1), "freqa"))) {}
  ~t_coefs() { std::free(k); }
  t_coefs(const t_coefs&) = delete;
  t_coefs& operator=(const t_coefs&) = delete;
};

}  // namespace

int s_freqa_find(double f, unsigned m, const double* w, double tol, int maxorder, double& diff, int32_t* k) {
  for (int64_t order = 1; order <= maxorder; ++order) {
    first_of_order(m, k, (int32_t)order);
    do {
      const double s = value(m, w, k);
      if (std::fabs(f - s) <= tol) {
        diff = f - s;
        return 1;
      }
      if (std::fabs(f + s) <= tol) {
        for (unsigned j = 0; j < m; ++j) k[j] = -k[j];
        diff = f + s;
        return 1;
      }
    } while (s_freqareson_nextfreq(m, k));
  }
  return 0;
}

namespace {

struct stparallelfreqa : VELTA_info {
  const double* freqs;
  const double* w;
  unsigned m;
  double tol;
  int maxorder;
  t_vecnumdbl* const* coefs;  // the array's m element vectors
  double* flags;
  double* diffs;
  void run(int index);
};

void freqa_mp(const stparallelfreqa& b, int first, int last) {
  t_coefs k(b.m);
  for (int i = first; i <= last; ++i) {
    double d = 0;
    const bool found = s_freqa_find(b.freqs[i], b.m, b.w, b.tol, b.maxorder, d, k.k) != 0;
    b.flags[i] = found ? 1 : 0;
    b.diffs[i] = found ? d : 0;
    for (unsigned j = 0; j < b.m; ++j) b.coefs[j]->get((uint64_t)i) = found ? (double)k.k[j] : 0.0;
  }
}
void stparallelfreqa::run(int index) { freqa_mp(*this, index, index); }

// The array 1..m of new double vectors of n values, and the vectors themselves.
t_tableau* vector_array(unsigned m, uint32_t n, std::vector<t_vecnumdbl*>& vectors) {
  t_tableau* a = creeinit_tab((int32_t)m);
  vectors.assign(m, nullptr);
  list_elt_tab* e = a->getelts();
  for (unsigned j = 0; j < m; ++j, e = e->next) {
    vectors[j] = new t_vecnumdbl(nullptr, n);
    init_elt_tab_idc(a, vectors[j], e);
  }
  return a;
}

}  // namespace

void freqa(t_cctx* ctx, const t_vecnumdbl* freqs, const t_vecnumdbl* w, double tol, int maxorder, t_tableau* coefs,
           t_vecnumdbl* flags, t_vecnumdbl* diffs) {
  const uint32_t n = freqs->getSize();
  std::vector<t_vecnumdbl*> columns;
  for (list_elt_tab* e = coefs->getelts(); e; e = e->next) {
    auto* c = static_cast<t_vecnumdbl*>(e->data);
    settabnum_reel(c, n, 1);
    columns.push_back(c);
  }
  settabnum_reel(flags, n, 1);
  settabnum_reel(diffs, n, 1);
  if (n == 0 || w->getSize() == 0 || columns.size() != w->getSize()) return;
  stparallelfreqa body;
  body.freqs = &freqs->get(0);
  body.w = &w->get(0);
  body.m = w->getSize();
  body.tol = tol;
  body.maxorder = maxorder;
  body.coefs = columns.data();
  body.flags = &flags->get(0);
  body.diffs = &diffs->get(0);
  parallel_loop_for1_largegrain(*ctx, 0, (int)n - 1, body);
}

bool freqa_is(t_cctx* ctx, const t_vecnumdbl* freqs, const t_vecnumdbl* w, double tol, int maxorder,
              t_id_elt* coefs, t_id_elt* flags, t_id_elt* diffs) {
  if (zlk_ids_cmpeq(*coefs, *flags) || zlk_ids_cmpeq(*coefs, *diffs) || zlk_ids_cmpeq(*flags, *diffs))
    return zlk_runerror(ctx, 95), false;
  const unsigned m = w->getSize();
  if (m == 0) return zlk_runerror(ctx, 463), false;
  // each frequency may try every combination up to the order: the whole is
  // held to the resonance search's bound
  if (freqareson_combinations(m, maxorder) * std::max<double>(freqs->getSize(), 1) > FREQARESON_MAXTRIES)
    return zlk_runerror(ctx, 790, maxorder, (long long)FREQARESON_MAXTRIES), false;
  std::vector<t_vecnumdbl*> columns;
  t_tableau* array = vector_array(m, 0, columns);
  auto* fl = new t_vecnumdbl(nullptr, 0);
  auto* df = new t_vecnumdbl(nullptr, 0);
  freqa(ctx, freqs, w, tol, maxorder, array, fl, df);
  if (!affect_elt_idcommon_dispose(ctx, coefs, array)) {
    fl->Vdelete();
    df->Vdelete();
    return false;
  }
  if (!affect_elt_idcommon_dispose(ctx, diffs, df)) {
    fl->Vdelete();
    return false;
  }
  return affect_elt_idcommon_dispose(ctx, flags, fl);
}

double freqareson_combinations(unsigned m, int maxorder) {
  if (maxorder < 0) return 0;
  // the vectors of m integers of norm 1 .. N number sum over k of 2^k C(m, k)
  // C(N, k); half of them have a positive first non-zero coefficient
  const double n = maxorder;
  double term = 1, vectors = 0;
  for (double k = 1; k <= m && k <= n && vectors <= 2 * FREQARESON_MAXTRIES; ++k) {
    term = term * 2 * ((double)m - k + 1) * (n - k + 1) / (k * k);
    vectors += term;
  }
  return 1 + vectors / 2;
}

bool freqareson_is(t_cctx* ctx, double f, const t_vecnumdbl* w, double tol, int maxorder, t_tableau*& coefs,
                   t_vecnumdbl*& diffs) {
  coefs = nullptr;
  diffs = nullptr;
  const unsigned m = w->getSize();
  if (m == 0) return zlk_runerror(ctx, 463), false;
  // the search tries every combination: refused before it starts when they
  // are too many to try in reasonable time
  if (freqareson_combinations(m, maxorder) > FREQARESON_MAXTRIES)
    return zlk_runerror(ctx, 790, maxorder, (long long)FREQARESON_MAXTRIES), false;
  std::vector<t_vecnumdbl*> columns;
  t_tableau* array = vector_array(m, 0, columns);
  auto* df = new t_vecnumdbl(nullptr, 0);
  t_coefs k(m);
  const double* wv = &w->get(0);
  uint32_t count = 0;
  bool full = false;  // a count that no longer fits a vector: error 375, the matches so far kept
  auto append = [&](int sign, double d) {
    if (count == df->getSize()) {
      // the vectors double as they fill, so that the copies stay linear in
      // the number of matches
      const uint32_t before = df->getSize();
      const int64_t room = (int64_t)ZLK_VECNUM_MAXCOUNT - before;
      const int32_t more = (int32_t)std::min<int64_t>({std::max<int64_t>(10, before), room, INT32_MAX});
      tabnum_reel_resizecopy(df, std::max<int32_t>(more, 1));
      if (df->getSize() == before) return void(full = true);
      // a column refused its growth (error 436) stops the search as well
      for (t_vecnumdbl* c : columns) {
        tabnum_reel_resizecopy(c, (int32_t)(df->getSize() - before));
        if (c->getSize() != df->getSize()) return void(full = true);
      }
    }
    for (unsigned j = 0; j < m; ++j) columns[j]->get(count) = sign * (double)k.k[j];
    df->get(count) = d;
    ++count;
  };
  for (int64_t order = 0; order <= maxorder && !full; ++order) {
    first_of_order(m, k.k, (int32_t)order);
    do {
      const double s = value(m, wv, k.k);
      if (std::fabs(f - s) <= tol) append(1, f - s);
      if (order != 0 && !full && std::fabs(f + s) <= tol) append(-1, f + s);
    } while (!full && s_freqareson_nextfreq(m, k.k));
  }
  const int32_t extra = (int32_t)((int64_t)count - (int64_t)df->getSize());
  tabnum_reel_resizecopy(df, extra);
  for (t_vecnumdbl* c : columns) tabnum_reel_resizecopy(c, extra);
  if (full) {
    array->Vdelete();
    df->Vdelete();
    return false;
  }
  coefs = array;
  diffs = df;
  return true;
}
