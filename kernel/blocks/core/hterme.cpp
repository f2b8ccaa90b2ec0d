#include "blocks/core/hterme.h"
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/arith/arith.h"
#include "series/recpoly/recpoly.h"

// ---- series ----

Hterme* Hterme_create(int degmin, int degmax) {
  Hterme* s = static_cast<Hterme*>(zlk_malloc(sizeof(Hterme), "HMALLOC"));
  s->degmin = degmin;
  s->degmax = degmax;
  try {
    s->tab = static_cast<Hcoef*>(zlk_calloc((size_t)(degmax - degmin + 1), sizeof(Hcoef), "Hterme_create"));
  } catch (...) {
    free(s);
    throw;
  }
  return s;
}

Hterme* Hterme_increasesize(Hterme* s, int low, int high) {
  const int lo = std::min(low, s->degmin), hi = std::max(high, s->degmax);
  if (lo == s->degmin && hi == s->degmax) return s;
  Hcoef* tab = static_cast<Hcoef*>(zlk_calloc((size_t)(hi - lo + 1), sizeof(Hcoef), "Hterme_increasesize"));
  memcpy(tab + (s->degmin - lo), s->tab, sizeof(Hcoef) * (size_t)s->getlen());
  free(s->tab);
  s->tab = tab;
  s->degmin = lo;
  s->degmax = hi;
  return s;
}

Hcoef& Hterme_at(Hterme* s, int degree) { return s->tab[degree - s->degmin]; }

std::atomic<uint64_t> g_zlk_hfree_parallel{0};

namespace {
// A block series of many GMP numbers is freed by the workers, block by block
// weighed by their numbers, where more than one takes jobs, as a series of
// many nodes is: the limbs of a product made on the workers lie in their
// blocks, and one thread alone gives them back a number at a time while the
// others wait (a millisecond for the 67,525 numbers of p*p, p = (1+x+y+z)^36,
// a tenth of the product's time on 8 workers). false: nothing freed.
bool free_parallel(Hterme* s) {
  const int len = s->getlen();
  if (len < 2 || zlk_polytask_workers() < 2) return false;
  uint64_t numbers = 0;
  for (int i = 0; i < len; ++i)
    if (s->tab[i].data && (s->tab[i].kind == BH_INTMP || s->tab[i].kind == BH_RATMP)) numbers += s->tab[i].count;
  if (numbers < g_zlk_polyfree_parnodes) return false;
  t_cctx* ctx = t_cctx::getLocalCctx();
  if (!ctx) return false;
  std::vector<uint64_t> cum;
  try {
    cum.resize((size_t)len + 1, 0);
  } catch (const std::bad_alloc&) {
    return false;  // the caller frees them alone
  }
  for (int i = 0; i < len; ++i) cum[(size_t)i + 1] = cum[(size_t)i] + 1 + s->tab[i].count;
  struct t_body {
    Hterme* s;
    void run(t_cctx*, int k0, int k1) const {
      for (int k = k0; k < k1; ++k) Hcoef_free(&s->tab[k]);
    }
  } body{s};
  const int R = std::min(len, 8 * zlk_polytask_workers());
  try {
    zlk_run_ranges(ctx, body, len, cum.data(), R, R * kPolyProbeShare);
  } catch (const std::bad_alloc&) {
    // the pieces' table refused: the blocks left (a freed one is empty) go here
    body.run(ctx, 0, len);
  }
  g_zlk_hfree_parallel.fetch_add(1, std::memory_order_relaxed);
  return true;
}
}  // namespace

void hfree_terme(Hterme* s) {
  if (!s) return;
  if (!free_parallel(s))
    for (int i = 0; i < s->getlen(); ++i) Hcoef_free(&s->tab[i]);
  free(s->tab);
  free(s);
}

Hterme* copyHterme(const Hterme* s) {
  Hterme* c = Hterme_create(s->degmin, s->degmax);
  try {
    for (int i = 0; i < s->getlen(); ++i) c->tab[i] = Hcoef_copy(s->tab[i]);
  } catch (...) {
    // memory refused (error 436): the blocks not reached are still empty
    hfree_terme(c);
    throw;
  }
  return c;
}

// ---- payloads ----

t_variable** Hvar_copy(t_variable* const* vars, int n) {
  t_variable** v = static_cast<t_variable**>(zlk_calloc((size_t)(n > 0 ? n : 1), sizeof(t_variable*), "Hvar_copy"));
  if (n > 0) memcpy(v, vars, sizeof(t_variable*) * (size_t)n);
  return v;
}

void h_freePoly(Hpoly* h) {
  hfree_terme(h->serie);
  free(h->var);
  *h = Hpoly{};
}

Hpoly copyhomogene(Hpoly h) {
  Hpoly c{};
  c.nvar = h.nvar;
  if (h.var) c.var = Hvar_copy(h.var, h.nvar);
  try {
    if (h.serie) c.serie = copyHterme(h.serie);
  } catch (...) {
    free(c.var);
    throw;
  }
  return c;
}

int Hpoly_dependon(const Hpoly& h, const t_variable* v) {
  for (int i = 0; i < h.nvar; ++i)
    if (h.var[i] == v) return 1;
  return 0;
}

int Hpoly_getdegreemax(const Hpoly& h) { return h.serie ? h.serie->degmax : 0; }

coef Hpoly_coef(Hpoly h) {
  coef c = coef_zero();
  if (!h.serie) {
    free(h.var);
    return c;
  }
  c.flag = BH_HOMOG;
  coef_hpoly(c) = h;
  return c;
}

// ---- element kinds ----

bool changtype_coef(Hcoef* b, int newkind) {
  if (!b->data || b->kind == newkind) return true;
  auto cell = coef_kindrec(b->kind).Hcoef_convert[newkind];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_convert, "changtype_coef")) return false;
  cell(b, (eBHTypeCoef)newkind);
  return true;
}

// ---- compaction ----

void Hcompact_compress(t_cctx* cctx, Hcoef* b) {
  const int mode = cctx->getHomog_Compact();
  if (mode == 0 || b->kind == 0) return;
  auto cell = coef_kindrec(b->kind).Hcoef_compress;
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_compress, "Hcompact_compress")) return;
  cell(mode, b);
}

void Hcompact_uncompress(t_cctx*, Hcoef* b) {
  if (b->compact == eBHTypeCompact_NO || b->kind == 0) return;
  auto cell = coef_kindrec(b->kind).Hcoef_uncompress;
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_uncompress, "Hcompact_uncompress")) return;
  cell(b);
}

namespace {
// One task per degree, each on its own block.
template <void (*OP)(t_cctx*, Hcoef*)>
struct t_Hcompact_par : t_parallelloop<t_Hcompact_par<OP>, int> {
  t_Hcompact_par(t_cctx& c, Hterme* s) : t_parallelloop<t_Hcompact_par<OP>, int>(c), m_serie(s) {}
  void runcctx(int degree, t_cctx& c) { OP(&c, &Hterme_at(m_serie, degree)); }
  Hterme* m_serie;
};
}  // namespace

void Hcompact_compressterme(t_cctx* cctx, Hterme* s) {
  if (!s || cctx->getHomog_Compact() == 0) return;
  parallel_loop_for1_largegrain(*cctx, s->degmin, s->degmax, t_Hcompact_par<Hcompact_compress>(*cctx, s));
}

void Hcompact_uncompressterme(t_cctx* cctx, Hterme* s) {
  if (!s) return;
  // dense blocks stay as they are: no loop (nor workers) for a series of them
  bool compacted = false;
  for (int i = 0; i < s->getlen() && !compacted; ++i) compacted = s->tab[i].compact != eBHTypeCompact_NO;
  if (!compacted) return;
  parallel_loop_for1_largegrain(*cctx, s->degmin, s->degmax, t_Hcompact_par<Hcompact_uncompress>(*cctx, s));
}

void Hcompact_sort(Hcoef* b) {
  if (b->count == 0) {
    if (b->kind != 0) Hcoef_free(b);
    return;
  }
  if (b->compact == eBHTypeCompact_NO) return;
  if (b->compact != eBHTypeCompact_SHORTINDICE && b->compact != eBHTypeCompact_INDICE)
    zlk_iceerror(1023, "Hcompact_sort");
  if (b->count < 0) zlk_fatalerror(375, -1LL);
  const t_coef_vtable& r = coef_kindrec(b->kind);
  const bool shortidx = b->compact == eBHTypeCompact_SHORTINDICE;
  auto cell = shortidx ? r.Hcoef_sort_shortindice : r.Hcoef_sort_indice;
  if (!Hcell_ready(cell, shortidx ? coefvtable_default_Hcoef_sort_shortindice : coefvtable_default_Hcoef_sort_indice,
                   "Hcompact_sort"))
    return;
  unsigned int* perm = static_cast<unsigned int*>(zlk_malloc(sizeof(unsigned int) * (size_t)b->count));
  if (shortidx)
    qsort_index(b->count, static_cast<const uint16_t*>(b->index), perm);
  else
    qsort_index(b->count, static_cast<const uint32_t*>(b->index), perm);
  Hcoef sorted = Hcoef_copy(*b);
  cell(&sorted, b, perm);
  Hcoef_free(b);
  *b = sorted;
  free(perm);
}

// ---- cleaners ----

int Hcoef_supzero(Hcoef* b) {
  int nonzero = 0, nonreal = 0;
  if (b->kind != 0) {
    auto cell = coef_kindrec(b->kind).Hcoef_supzero_an;
    // without the zero test a block is taken as it is
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_supzero_an, "Hcoef_supzero")) return b->data ? 1 : 0;
    cell(b, &nonzero, &nonreal);
  }
  if (nonzero) {
    const int real = gc_BHReel[b->kind];
    if (!nonreal && real != b->kind && real != 0) {
      // the real form is a saving, not a need: a missing conversion keeps the block
      auto conv = coef_kindrec(b->kind).Hcoef_convert[real];
      if (conv && conv != coefvtable_default_Hcoef_convert) conv(b, (eBHTypeCoef)real);
    }
    return 1;
  }
  if (b->count > 0 || b->kind != 0) Hcoef_free(b);
  return 0;
}

Hterme* Hterme_supzero(Hterme* s) {
  if (!s) return nullptr;
  int sum = 0;
  for (int i = 0; i < s->getlen(); ++i) sum += Hcoef_supzero(&s->tab[i]);
  if (sum == 0) {
    hfree_terme(s);
    return nullptr;
  }
  int j = s->degmin, k = s->degmax;
  while (j < s->degmax && !Hterme_at(s, j).data) ++j;
  while (k > j && !Hterme_at(s, k).data) --k;
  if (j == s->degmin && k == s->degmax) return s;
  Hcoef* tab = static_cast<Hcoef*>(zlk_calloc((size_t)(k - j + 1), sizeof(Hcoef), "Hterme_supzero"));
  memcpy(tab, &Hterme_at(s, j), sizeof(Hcoef) * (size_t)(k - j + 1));
  free(s->tab);  // the blocks outside j..k are empty
  s->tab = tab;
  s->degmin = j;
  s->degmax = k;
  return s;
}

coef Hpoly_value(Hpoly h) {
  Hterme* s = h.serie;
  if (s && s->degmin == 0 && s->degmax == 0) {
    // a kind whose elements cannot be read yet keeps the block form, a valid
    // value all the same
    const Hcoef& b = s->tab[0];
    auto cell = coef_kindrec(b.kind).Hcoef_extractcopy;
    if (b.data && cell != coefvtable_default_Hcoef_extractcopy) {
      coef n = cell(&b, 0);
      h_freePoly(&h);
      return n;
    }
  }
  return Hpoly_coef(h);
}

void Hzlk_supzero(coef* c) {
  if (c->flag != BH_HOMOG) return;
  Hpoly h = coef_hpoly(*c);
  h.serie = Hterme_supzero(h.serie);
  *c = Hpoly_value(h);
}

int Hterme_anynonzero(Hterme* s) {
  int sum = 0;
  for (int i = 0; i < s->getlen(); ++i) sum += Hcoef_supzero(&s->tab[i]);
  return sum != 0;
}
