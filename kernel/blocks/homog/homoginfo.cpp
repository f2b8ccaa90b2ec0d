/*
 * Keeps the global setting of homogeneous blocks (variable count and maximal degree) together with
 * the tables sized by it: monomial counts, exponent tables and product tables. The setting must be
 * declared before the variables are named, since the list is checked against the declared count,
 * and both must exist before a series is turned into blocks. Tables are filled on demand: a count
 * is computed at its first use, an exponent table is built under a lock per degree, and a row of
 * product tables is installed by an atomic exchange. A later declaration may raise the degree and
 * keeps what was built; clearing drops everything and permits another variable count.
 */
#include "blocks/core/homoginfo.h"
#include "blocks/core/block_declare.h"
#include "blocks/core/blocks.h"
#include "blocks/homog/homog.h"
#include "blocks/core/htabmulcache.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "series/trunc/trunc.h"

t_homoginfo g_homoginfo;
// Array of nvar() borrowed variable pointers, allocated and freed by zlk_init_varhomog; null while
// no variables are named, which the conversions below test.
t_variable** varhomog_act = nullptr;

namespace {
// Must stay within int8_t, the type init casts the variable count to.
constexpr int kMaxVars = 126;
// Must stay within 16 bits, the widest exponent that cretab_exp is instantiated for.
constexpr uint32_t kMaxDegree = 65534;
constexpr unsigned long long kDefaultMemlimit = 10000;
}  // namespace

t_homoginfo::t_homoginfo()
    : memlimit(kDefaultMemlimit),
      m_tabrows(0),
      m_tabmul_locks(nullptr),
      m_nvar(0),
      m_degmax(0),
      m_tabslots(0),
      m_tabexp_locks(nullptr) {}

t_homoginfo::~t_homoginfo() {
  if (m_tabexp)
    for (uint32_t d = 0; d <= m_tabslots; ++d) delete m_tabexp[d].load();
  // the rows of product tables are only reachable from here once the exit has
  // dropped the cache
  if (m_tabmul) {
    free_tabmul_entries();
    for (uint32_t i = 0; i < m_tabrows; ++i) free(m_tabmul[i].load());
  }
}

void t_homoginfo::init(int nvar, int degmax) {
  // The degree may only grow and a variable count, once set, is fixed until clear. All checks come
  // before the first change, so a refused call leaves the old setting intact. A negative degree
  // passes here as a huge unsigned number and is caught by the last check.
  if ((uint32_t)degmax < m_degmax || (m_nvar != 0 && m_nvar != nvar)) return zlk_runerror(412);
  if (nvar > kMaxVars || nvar <= 0) return zlk_runerror(356, kMaxVars);
  if ((uint32_t)degmax > kMaxDegree || degmax <= 0) return zlk_runerror(357);
  const uint32_t olddeg = m_degmax;
  const bool hadslots = (bool)m_tabexp;
  m_nvar = (int8_t)nvar;
  m_degmax = (uint32_t)degmax;
  const size_t side = (size_t)degmax + 1;
  // A product is filed under its smaller degree i, and i <= j with i + j <= degmax gives i <=
  // degmax / 2. For degmax 7 the rows are 0 to 3, and row 3 serves j = 3 and 4.
  const uint32_t nrows = m_degmax / 2 + 1;
  auto rows = std::make_unique<std::atomic<HMulTable*>[]>(nrows);
  for (uint32_t i = 0; i < nrows; ++i) rows[i].store(nullptr);
  if (m_tabmul) {
    // the rows made so far grow to the new degree; their built tables move and
    // the cache follows them
    for (uint32_t i = 0; i < m_tabrows; ++i) {
      HMulTable* old = m_tabmul[i].load();
      if (!old) continue;
      HMulTable* row = static_cast<HMulTable*>(zlk_calloc(rowlen(m_degmax, i), sizeof(HMulTable), "t_homoginfo::init"));
      const uint64_t n = rowlen(olddeg, i);
      // Entries are indexed by j - i, which does not depend on the maximal degree, so the old ones
      // keep their index in the longer row. The struct copy hands over the inner arrays; only the
      // old row itself is freed afterwards.
      for (uint64_t k = 0; k < n; ++k) {
        row[k] = old[k];
        if (HMulTable_cache(&row[k])) Htabmulcache_movetable(&row[k], &old[k]);
      }
      free(old);
      rows[i].store(row);
    }
    zlk_threadarraydeletelock(m_tabmul_locks);
  }
  m_tabmul = std::move(rows);
  m_tabrows = nrows;
  m_tabmul_locks = zlk_threadarrayinitlock();
  // counts and exponent tables already built stay
  auto sizes = std::make_unique<std::atomic<int32_t>[]>(side);
  auto tabexp = std::make_unique<std::atomic<t_homogtabexp_base*>[]>(side);
  for (size_t d = 0; d < side; ++d) {
    const bool kept = hadslots && d <= olddeg;
    // -1 marks a count not yet computed, and a null table one not yet built.
    sizes[d].store(kept ? m_sizes[d].load() : -1);
    tabexp[d].store(kept ? m_tabexp[d].load() : nullptr);
  }
  m_sizes = std::move(sizes);
  m_tabexp = std::move(tabexp);
  m_tabslots = m_degmax;
  zlk_threadarraydeletelock(m_tabexp_locks);
  m_tabexp_locks = zlk_threadarrayinitlock();
}

// Returns null for degrees out of order or beyond the maximum. The entry returned may still be
// empty: only the row is created here. Its address holds until init regrows the rows or clear
// frees them.
HMulTable* t_homoginfo::gettabmul(int i, int j) {
  if (!m_tabmul || i < 0 || j < i || (uint32_t)(i + j) > m_degmax) return nullptr;
  std::atomic<HMulTable*>& slot = m_tabmul[i];
  HMulTable* row = slot.load(std::memory_order_acquire);
  if (!row) {
    HMulTable* made = static_cast<HMulTable*>(zlk_calloc(rowlen(m_degmax, i), sizeof(HMulTable), "gettabmul"));
    // The exchange publishes the zeroed row. On failure it loads the winner's pointer into row, so
    // both threads return entries of the same row.
    if (slot.compare_exchange_strong(row, made, std::memory_order_acq_rel)) row = made;
    else free(made);  // another thread made the row first
  }
  return &row[j - i];
}

// Frees what the entries own but keeps the rows, so gettabmul goes on working. Resetting each
// entry makes a second call harmless. The row length is taken from m_degmax, which must still be
// the degree the rows were allocated for; clear therefore zeroes it last.
void t_homoginfo::free_tabmul_entries() {
  for (uint32_t i = 0; i < m_tabrows; ++i) {
    HMulTable* row = m_tabmul[i].load();
    if (!row) continue;
    const uint64_t n = rowlen(m_degmax, i);
    for (uint64_t k = 0; k < n; ++k) {
      HMulTable& t = row[k];
      if (t.rows) {
        free(t.rows[0]);
        free(t.rows);
      }
      free(t.runs);
      t = HMulTable{};
    }
  }
}

void t_homoginfo::clear(t_cctx* cctx) {
  zlk_init_varhomog(cctx, nullptr);
  zlk_threadarraydeletelock(m_tabexp_locks);
  m_tabexp_locks = nullptr;
  if (m_tabmul) {
    zlk_runinfoid(0, 134);
    free_tabmul_entries();
    for (uint32_t i = 0; i < m_tabrows; ++i) free(m_tabmul[i].load());
    m_tabmul.reset();
    m_tabrows = 0;
    zlk_threadarraydeletelock(m_tabmul_locks);
    m_tabmul_locks = nullptr;
  }
  if (m_tabexp)
    for (uint32_t d = 0; d <= m_tabslots; ++d) delete m_tabexp[d].exchange(nullptr);
  m_tabexp.reset();
  m_sizes.reset();
  m_tabslots = 0;
  m_nvar = 0;
  m_degmax = 0;
  memlimit = kDefaultMemlimit;
}

void t_homoginfo::removecache() {
  if (!m_tabmul) return;
  free_tabmul_entries();
}

// C(n + d - 1, n - 1) = C(n + d - 1, k) with k the smaller of n - 1 and d, built
// up as C(m - k + i, i): each step is exact, and the steps only grow, so the
// first one past 31 bits settles it.
int64_t t_homoginfo::Hcompute_size(int d) const {
  // With n = 3 and d = 4, m is 6 and k is 2: c goes 1, 5, then 5 * 6 / 2 = 15 monomials. Degree 0
  // has the single monomial 1.
  const int n = m_nvar;
  if (n <= 0 || d <= 0) return 1;
  const int64_t m = (int64_t)n + d - 1;
  const int64_t k = std::min<int64_t>(n - 1, d);
  unsigned __int128 c = 1;
  for (int64_t i = 1; i <= k; ++i) {
    c = c * (unsigned __int128)(m - k + i) / (unsigned __int128)i;
    if (c >= 2147483647u) return -1;
  }
  return (int64_t)c;
}

int t_homoginfo::size(int d) {
  if (d < 0 || (uint32_t)d > m_tabslots || !m_sizes) {
    // a degree above the declared maximum has no table
    zlk_runerror(219, d);
    return -1;
  }
  // Relaxed order is enough: threads that race here compute and store the same number. A count
  // that is too large is not stored, so each request reports the error again.
  int32_t s = m_sizes[d].load(std::memory_order_relaxed);
  if (s >= 0) return s;
  const int64_t c = Hcompute_size(d);
  if (c < 0) {
    zlk_runerror(712, d);
    return -1;
  }
  m_sizes[d].store((int32_t)c, std::memory_order_relaxed);
  return (int)c;
}

// The table is looked up again after the build, because the build reports no result and another
// thread may have done it.
bool t_homoginfo::Hrequest_tab_exp(int d) {
  if (Hgettabexpb(d)) return true;
  const int count = size(d);
  if (count < 0) return false;
  Hcretab_exp(d, count);
  return Hgettabexpb(d) != nullptr;
}

template <class T>
T** cretab_exp(int d, int count, int n) {
  zlk_runinfoid(0, 110, d);
  T** rows = homog_tablerows<T>((uint64_t)count, (uint64_t)n);
  if (!rows) return nullptr;
  // from the last rank (d, 0, ..., 0) down to (0, ..., 0, d): each row is the
  // lexicographic predecessor of the next one
  rows[count - 1][0] = (T)d;
  // j is the position to lower next: the last non-zero exponent before the last variable. Lowering
  // it by one and giving the whole remainder to position j + 1 yields the predecessor. Later
  // positions are not written, so the rows must come zeroed. For n = 3, d = 2 the rows from last
  // to first are 200, 110, 101, 020, 011, 002.
  int j = 0;
  for (int r = count - 2; r >= 0; --r) {
    T* row = rows[r];
    const T* next = rows[r + 1];
    for (int k = 0; k < j; ++k) row[k] = next[k];
    row[j] = (T)(next[j] - 1);
    int sum = 0;
    for (int k = 0; k <= j; ++k) sum += row[k];
    row[j + 1] = (T)(d - sum);
    // The remainder went to the last variable, which cannot be lowered further, so j moves back
    // over zeros. Otherwise position j + 1 has just become non-zero and is the next to lower.
    if (j + 2 == n) {
      while (j > 0 && row[j] == 0) --j;
    } else {
      ++j;
    }
  }
  return rows;
}
template uint8_t** cretab_exp<uint8_t>(int, int, int);
template uint16_t** cretab_exp<uint16_t>(int, int, int);

void t_homoginfo::Hcretab_exp(int d, int count) {
  st_zlk_threadal_slot* slot = zlk_threadarraylock(m_tabexp_locks, d, 0);
  if (!slot) return;  // built by the thread that held the degree
  // Checked again under the lock, since the table may have appeared after the caller's first look.
  if (!Hgettabexpb(d)) {
    t_homogtabexp_base* t = nullptr;
    // a table that cannot be had leaves the degree without one
    if (get_size_storage(d) == 1) {
      if (uint8_t** rows = cretab_exp<uint8_t>(d, count, m_nvar)) t = zlk_new<t_homogtabexp8>(rows, count);
    } else {
      if (uint16_t** rows = cretab_exp<uint16_t>(d, count, m_nvar)) t = zlk_new<t_homogtabexp16>(rows, count);
    }
    if (t) m_tabexp[d].store(t, std::memory_order_release);
  }
  zlk_threadarrayunlock(m_tabexp_locks, slot);
}

// ---- declarations ----

void init_homogene(int nvars, int degree) {
  if ((uint32_t)degree > kMaxDegree) return zlk_runerror(357);
  g_homoginfo.init(nvars, degree);
}

void zlk_init_varhomog(t_cctx* ctx, const couple* vars) {
  // The old list goes first, so a null list just clears it and an error below leaves no variables
  // named.
  free(varhomog_act);
  varhomog_act = nullptr;
  if (!vars) return;
  const int n = g_homoginfo.nvar();
  if (n == 0) return zlk_runerror(413);
  // The array holds exactly n pointers and the loop below has no bound of its own, so the lengths
  // must agree.
  if (couple::size(vars) != n) return zlk_runerror(414);
  ctx->setOrder(t_ordre::eordre1);
  varhomog_act = static_cast<t_variable**>(zlk_calloc((size_t)n, sizeof(t_variable*), "zlk_init_varhomog"));
  int i = 0;
  for (const couple* c = vars; c; c = c->next) {
    varhomog_act[i++] = c->var1;
    ctx->setHomogeneousVariable(c->var1);
  }
}

void zlk_homog_reset(t_cctx* cctx) { g_homoginfo.clear(cctx); }

namespace {
void homog_getsetting(int32_t* nvar, int32_t* degmax) {
  *nvar = g_homoginfo.nvar();
  *degmax = *nvar ? (int32_t)g_homoginfo.degmax() : 0;
}
// A file's setting: declared when none is; an active one must have as many
// variables and at least its degree.
bool homog_declare_fromfile(t_cctx*, int32_t nvar, int32_t degmax) {
  if (g_homoginfo.nvar() == 0) {
    if (nvar < 0 || degmax < 0) return zlk_runerror(231), false;
    init_homogene(nvar, degmax);
    return g_homoginfo.nvar() == nvar;
  }
  if (nvar != g_homoginfo.nvar() || degmax < 0 || (uint32_t)degmax > g_homoginfo.degmax()) {
    zlk_runerror(231);
    return false;
  }
  return true;
}
}  // namespace

void zlk_homog_removecache() { g_homoginfo.removecache(); }

void zlk_homog_serie(t_cctx* cctx, t_serie* s) {
  if (cctx->getMode() == 2) return zlk_runerror(cctx, 225);
  if (!varhomog_act) return zlk_runerror(cctx, 226);
  if (s->getdescripteur()->havevarhomog()) return zlk_runerror(cctx, 227);
  coef c = s->movecoef(0);
  // A BH_POLY coefficient is converted and put back before the series is ordered; other kinds go
  // straight on.
  if (c.flag == BH_POLY) {
    s->movecoef(1);
    creutoplein(&c, 0);
    s->set(cctx, c);
  }
  cctx->setOrder(t_ordre::eordre1);
  s->ordonner(cctx);
  // The coefficient is taken again because ordering may have changed it; the blocks are built on
  // the ordered form.
  c = s->movecoef(1);
  changcoef_homog(&c, varhomog_act, g_homoginfo.nvar());
  s->set(cctx, c);
}

void zlk_homog_coef(coef* c) {
  if (varhomog_act) changcoef_homog(c, varhomog_act, g_homoginfo.nvar());
}

// Returns a copy of t, owned by the caller, where each entry for v is replaced in place by the
// homogeneous variables. With variables a and b, the list x, v, y becomes x, a, b, y. With none
// named it is a plain copy.
troncature* HtroncHomog2Var(const troncature* t, const t_variable* v) {
  troncature* c = duptronc(t);
  const int n = varhomog_act ? g_homoginfo.nvar() : 0;
  for (troncature* g = c; g; g = g->next)
    for (list_variable** p = &g->variables; *p;) {
      list_variable* l = *p;
      if (l->variable != v || n == 0) {
        p = &l->next;
        continue;
      }
      list_variable* next = l->next;
      list_var_delete_headonly(l);
      // p ends on the link after the last inserted entry, so the new entries are not scanned
      // again, even if v is among them.
      for (int i = 0; i < n; ++i) {
        list_variable* h = cree_listvar();
        h->variable = varhomog_act[i];
        *p = h;
        p = &h->next;
      }
      *p = next;
    }
  return c;
}

int Hgetsize(int d, void*) { return g_homoginfo.size(d); }

void homoginfo_register() {
  // The address is registered, not the value, so the object must outlive its users; clear resets
  // the limit in place.
  t_cctx::registerHomog_Mem(&g_homoginfo.memlimit);
  zlk_serie_sethomogene(zlk_homog_serie);
  zlk_serie_sethomogsetting({homog_getsetting, homog_declare_fromfile});
  homog_cretab_adr_register();
}
