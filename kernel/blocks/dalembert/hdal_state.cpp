#include "blocks/core/hdal_state.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include "blocks/core/block_declare.h"
#include "blocks/dalembert/dalembert.h"
#include "blocks/homog/homog.h"
#include "blocks/core/htabmulcache.h"
#include "blocks/core/hterme.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

bool g_zlk_hdal_tabindex = true;

namespace {

constexpr int kMaxDegree = 126;  // every exponent and sum of two fits in 8 bits

struct t_hdalstate {
  t_variable** var = nullptr;  // nvar of them, coordinate order
  int nvar = 0;
  int nbplanete = 0;      // non-zero: the older form of the declarations
  int indvarparite = 0;   // the older form's parity step
  std::vector<int> parity;
  // the degree the arrays below are laid out for; 0 before any declaration
  uint32_t degmax = 0;
  // counts by parity and sign of the altsum (a >= 0: 1), packed by (d, |a|):
  // with parity flags that differ inside a pair, a and -a count apart
  std::unique_ptr<std::atomic<int32_t>[]> sizes[2][2];
  // tables by 2p + sign, at (degmax + 1) d + |a|
  std::unique_ptr<std::atomic<t_homogtabexp8*>[]> tabs[4];
  st_zlk_threadal* locks = nullptr;
  // the address tables' own lock table: their keys never meet those of the
  // homogeneous product tables
  st_zlk_threadal* tablocks = nullptr;

  ~t_hdalstate() {
    freetables();
    freevars();
  }
  static size_t nsizes(uint32_t m) { return (size_t)(m + 3) * m / 2 + 1; }
  static size_t ntabs(uint32_t m) { return (size_t)(m + 1) * (m + 1); }
  static size_t sizeindex(uint32_t m, int d, int k) { return (size_t)d + (size_t)m * k - (size_t)k * (k - 1) / 2; }

  void freevars() {
    free(var);
    var = nullptr;
    nvar = 0;
    parity.clear();
  }
  void freetables() {
    for (auto& t : tabs) {
      if (t)
        for (size_t i = 0; i < ntabs(degmax); ++i) delete t[i].exchange(nullptr);
      t.reset();
    }
    for (auto& row : sizes)
      for (auto& s : row) s.reset();
    zlk_threadarraydeletelock(locks);
    zlk_threadarraydeletelock(tablocks);
    locks = tablocks = nullptr;
    degmax = 0;
  }
  // The class tables and counts forgotten, the layout kept: they hold the
  // monomials of the variables and parity flags they were made under.
  void dropclasses() {
    for (auto& t : tabs)
      if (t)
        for (size_t i = 0; i < ntabs(degmax); ++i) delete t[i].exchange(nullptr);
    for (auto& row : sizes)
      for (auto& s : row)
        if (s)
          for (size_t i = 0; i < nsizes(degmax); ++i) s[i].store(-1);
  }
  // Laid out for degree m: the tables built so far move to their new places,
  // every count is computed again.
  void regrow(uint32_t m) {
    for (auto& t : tabs) {
      auto grown = std::make_unique<std::atomic<t_homogtabexp8*>[]>(ntabs(m));
      for (size_t i = 0; i < ntabs(m); ++i) grown[i].store(nullptr);
      if (t)
        for (uint32_t d = 0; d <= degmax; ++d)
          for (uint32_t k = 0; k <= degmax; ++k)
            grown[(size_t)(m + 1) * d + k].store(t[(size_t)(degmax + 1) * d + k].load());
      t = std::move(grown);
    }
    for (auto& row : sizes)
      for (auto& s : row) {
        s = std::make_unique<std::atomic<int32_t>[]>(nsizes(m));
        for (size_t i = 0; i < nsizes(m); ++i) s[i].store(-1);
      }
    if (!locks) locks = zlk_threadarrayinitlock();
    if (!tablocks) tablocks = zlk_threadarrayinitlock();
    degmax = m;
  }

  bool any_parity() const {
    return std::any_of(parity.begin(), parity.end(), [](int f) { return f != 0; });
  }
  // The count of the class (d, a, p) without parity variables, nvar even:
  // the exponents of even rank add up to u = (d - a)/2, the others to
  // v = (d + a)/2, each part over nvar/2 variables; -1 past 31 bits.
  int64_t closed_size(int d, int a, int p) const {
    if (p) return 0;
    const int m = nvar / 2;
    auto parts = [m](int s) {
      // C(s + m - 1, m - 1), exact at every step
      uint64_t c = 1;
      for (int k = 1; k < m && c <= INT32_MAX; ++k) c = c * (uint64_t)(s + k) / (uint64_t)k;
      return c;
    };
    const uint64_t x = parts((d - a) / 2), y = parts((d + a) / 2);
    if (x > INT32_MAX || y > INT32_MAX || x * y > INT32_MAX) return -1;
    return (int64_t)(x * y);
  }

  // The class of row r of a homogeneous table of degree d.
  void classof(const t_homogtabexp8* t, int r, int& a, int& p) const {
    a = 0, p = 0;
    for (int k = 0; k < nvar; ++k) {
      const int e = (int)t->get(r, k);
      a += k % 2 ? e : -e;
      if (parity[k]) p += e;
    }
    p &= 1;
  }
};

t_hdalstate s_dal;

// Whether the counts of the classes are those of closed_size.
bool nvar_closed() { return s_dal.nvar > 0 && s_dal.nvar % 2 == 0 && !s_dal.any_parity(); }

// The homogeneous table of degree d, whose rows are every class's monomials.
const t_homogtabexp8* homogtable(int d) {
  if (!g_homoginfo.Hrequest_tab_exp(d)) return nullptr;
  return static_cast<const t_homogtabexp8*>(g_homoginfo.Hgettabexpb(d));
}

}  // namespace

t_variable* const* HDALvariables() { return s_dal.var; }
int HDALparity(int k) { return k >= 0 && k < s_dal.nvar ? s_dal.parity[k] : 0; }

uint32_t HDALsize(int d, int a, int p) {
  if (!s_dal.degmax) return 0xFFFFFFFFu;
  const int k = a < 0 ? -a : a;
  if (d < 0 || (uint32_t)d > s_dal.degmax || k > d || (d - k) % 2 || (p & ~1)) return 0;
  if (d == 0) return p == 0 ? 1 : 0;
  std::atomic<int32_t>& slot = s_dal.sizes[p][a >= 0][t_hdalstate::sizeindex(s_dal.degmax, d, k)];
  int32_t n = slot.load(std::memory_order_relaxed);
  if (n >= 0) return (uint32_t)n;
  if (nvar_closed()) {
    const int64_t c = s_dal.closed_size(d, a, p);
    if (c >= 0) {
      slot.store((int32_t)c, std::memory_order_relaxed);
      return (uint32_t)c;
    }
  }
  const t_homogtabexp8* t = homogtable(d);
  if (!t) return 0;
  n = 0;
  for (int r = 0; r < t->count(); ++r) {
    int ra, rp;
    s_dal.classof(t, r, ra, rp);
    n += ra == a && rp == p;
  }
  // two threads may count at once: both store the same count
  slot.store(n, std::memory_order_relaxed);
  return (uint32_t)n;
}

const t_homogtabexp8* HDALgettabexpb(int d, int a, int p) {
  const int k = a < 0 ? -a : a;
  if (!s_dal.degmax || d < 0 || (uint32_t)d > s_dal.degmax || k > d || (p & ~1)) return nullptr;
  return s_dal.tabs[2 * p + (a >= 0)][(size_t)(s_dal.degmax + 1) * d + k].load(std::memory_order_acquire);
}

const t_homogtabexp8* HDALrequest_tab_exp(int d, int a, int p) {
  if (const t_homogtabexp8* t = HDALgettabexpb(d, a, p)) return t;
  const uint32_t n = HDALsize(d, a, p);
  if (n == 0 || n == 0xFFFFFFFFu) return nullptr;
  const int k = a < 0 ? -a : a;
  // the key holds the whole class: one builder per table, and a waiter finds
  // the table installed when it returns
  st_zlk_threadal_slot* lock = zlk_threadarraylock(s_dal.locks, d, 4 * k + 2 * p + (a >= 0));
  if (lock) {
    // memory refused (error 436) leaves the class unbuilt and unlocked
    try {
      if (!HDALgettabexpb(d, a, p)) {
        zlk_runinfoid(0, 111, d, a, p);
        const t_homogtabexp8* h = homogtable(d);
        const int nv = s_dal.nvar;
        uint8_t** rows = homog_tablerows<uint8_t>(n, (uint64_t)nv);
        uint32_t i = 0;
        for (int r = 0; rows && h && r < h->count() && i < n; ++r) {
          int ra, rp;
          s_dal.classof(h, r, ra, rp);
          if (ra != a || rp != p) continue;
          memcpy(rows[i], h->getptr(r), (size_t)nv);
          ++i;
        }
        if (rows && (!h || i != n)) {
          // a count without its table (the degree's monomials refused): no class
          free(rows[0]);
          free(rows);
          rows = nullptr;
        }
        if (rows) {
          t_homogtabexp8* e;
          try {
            e = zlk_new<t_homogtabexp8>(rows, (int)n);
          } catch (...) {
            free(rows[0]);
            free(rows);
            throw;
          }
          s_dal.tabs[2 * p + (a >= 0)][(size_t)(s_dal.degmax + 1) * d + k].store(e, std::memory_order_release);
        }
      }
    } catch (...) {
      zlk_threadarrayunlock(s_dal.locks, lock);
      throw;
    }
    zlk_threadarrayunlock(s_dal.locks, lock);
  }
  return HDALgettabexpb(d, a, p);
}

// ---- address sets ----

struct t_hdalset {
  int a1, p1, a2, p2;
  uint32_t degmax;
  HMulTable* tab;  // (degmax + 1)^2 records, [d1][d2] at (degmax + 1) d1 + d2
  t_hdalset* next;
};

namespace {

// Sets are linked complete at the head under the mutex and searched without it.
std::atomic<t_hdalset*> s_sets{nullptr};
std::mutex s_setsmutex;

// The set made for the pair as it is comes first: a pair of one class then
// always has its first operand's blocks as the rows, so that a product of
// doubles sums in the same order on its first run and on the next.
t_hdalset* findset(int a1, int p1, int a2, int p2, int& swap) {
  t_hdalset* found = nullptr;
  for (t_hdalset* s = s_sets.load(std::memory_order_acquire); s; s = s->next) {
    if (s->a1 == a1 && s->p1 == p1 && s->a2 == a2 && s->p2 == p2) {
      swap = 0;
      return s;
    }
    if (!found && s->a1 == a2 && s->p1 == p2 && s->a2 == a1 && s->p2 == p1) found = s, swap = 1;
  }
  return found;
}

// Entry [r][c]: the rank, in the table of the product's class, of row r of
// the rows' table plus row c of the columns' table. Every search moves forward
// only: within a row the sums grow with the column, and the first column's sum
// grows with the row.
template <class E>
void filltab_search(E** rows, const t_homogtabexp8* a, const t_homogtabexp8* b, const t_homogtabexp8* c, int n) {
  uint8_t v[256];
  int start = 0;
  for (int r = 0; r < a->count(); ++r) {
    int pos = start;
    const uint8_t* ra = a->getptr(r);
    for (int col = 0; col < b->count(); ++col) {
      const uint8_t* rb = b->getptr(col);
      // every exponent and sum of two is at most 252
      for (int k = 0; k < n; ++k) v[k] = (uint8_t)(ra[k] + rb[k]);
      const int rank = c->locate_fast(v, pos, n);
      // a sum of two monomials of the classes is a monomial of their product's
      // class, which its table lists whole
      if (rank < 0) zlk_iceerror(1014, "HDALcretab_adr", r);
      rows[r][col] = (E)rank;
      if (col == 0) start = rank;
    }
  }
}

// The same entries without a search: within one class the degree and the
// alternating sum fix the last two exponents (the last one alone for an odd
// count of variables), so the others, read as digits, index the product
// class's ranks, and the index of a sum is the sum of its terms' indices.
// False when that index would take far more room than the class has
// monomials (nothing written), or a sum is not found in it (the search then
// writes every entry again).
template <class E>
bool filltab_index(E** rows, const t_homogtabexp8* a, const t_homogtabexp8* b, const t_homogtabexp8* c, int n) {
  const int np = n >= 2 && n % 2 == 0 ? n - 2 : n - 1;
  uint64_t stride[256], size = 1;
  const uint64_t room = 64 * (uint64_t)c->count() + 256;
  for (int k = 0; k < np; ++k) {
    unsigned top = 0;
    for (int r = 0; r < c->count(); ++r) top = std::max(top, c->get(r, k));
    stride[k] = size;
    size *= top + 1;
    if (size > room) return false;
  }
  auto index = [&](const t_homogtabexp8* t, int r) {
    uint64_t i = 0;
    for (int k = 0; k < np; ++k) i += t->get(r, k) * stride[k];
    return i;
  };
  std::vector<int32_t> rank((size_t)size, -1);
  for (int r = 0; r < c->count(); ++r) {
    int32_t& x = rank[(size_t)index(c, r)];
    // two monomials of one class with the same leading exponents: not to happen
    if (x >= 0) return false;
    x = r;
  }
  std::vector<uint64_t> cols((size_t)b->count());
  for (int col = 0; col < b->count(); ++col) cols[(size_t)col] = index(b, col);
  for (int r = 0; r < a->count(); ++r) {
    const uint64_t ia = index(a, r);
    E* row = rows[r];
    for (int col = 0; col < b->count(); ++col) {
      const uint64_t i = ia + cols[(size_t)col];
      // a sum of two monomials of the classes is a monomial of their product's
      // class, which its table lists whole: one not found is left to the search
      const int32_t x = i < size ? rank[(size_t)i] : -1;
      if (x < 0) return false;
      row[col] = (E)x;
    }
  }
  return true;
}

template <class E>
void filltab(E** rows, const t_homogtabexp8* a, const t_homogtabexp8* b, const t_homogtabexp8* c, int n) {
  if (!g_zlk_hdal_tabindex || !filltab_index(rows, a, b, c, n)) filltab_search(rows, a, b, c, n);
}

// The entries of the table of (d1, a1, p1) x (d2, a2, p2); false after a
// run-time error.
bool cretab_adr(HMulTable* t, int d1, int a1, int p1, int d2, int a2, int p2) {
  const t_homogtabexp8* a = HDALrequest_tab_exp(d1, a1, p1);
  const t_homogtabexp8* b = HDALrequest_tab_exp(d2, a2, p2);
  const t_homogtabexp8* c = HDALrequest_tab_exp(d1 + d2, a1 + a2, p1 ^ p2);
  // a block of a class without monomials cannot exist: the declarations
  // changed under the values
  if (!a || !b || !c) {
    // a table refused for its size has said so
    if (!zlk_errorflag()) zlk_runerror(441);
    return false;
  }
  zlk_runinfoid(0, 112, d1, d2, a1 + a2, a1, a2, p1 ^ p2, p1, p2);
  const uint64_t nrows = (uint64_t)a->count(), ncols = (uint64_t)b->count();
  HMulTable v{};
  v.width = c->count() > 65534 ? 1 : 0;
  const size_t esize = v.width ? 4 : 2;
  v.len = nrows * ncols * esize;
  v.nrows = nrows;
  v.ncols = ncols;
  v.rows = v.width ? reinterpret_cast<void**>(homog_tablerows<uint32_t>(nrows, ncols))
                   : reinterpret_cast<void**>(homog_tablerows<uint16_t>(nrows, ncols));
  if (!v.rows) return false;
  if (v.width) filltab(reinterpret_cast<uint32_t**>(v.rows), a, b, c, s_dal.nvar);
  else filltab(reinterpret_cast<uint16_t**>(v.rows), a, b, c, s_dal.nvar);
  t->rows = v.rows;
  t->len = v.len;
  t->nrows = v.nrows;
  t->ncols = v.ncols;
  t->width = v.width;
  try {
    Htabmulcache_add(t);
  } catch (...) {
    // never handed to the cache: the pair stays unbuilt
    free(v.rows[0]);
    free(v.rows);
    t->rows = nullptr;
    throw;
  }
  return true;
}

// Every set with its tables' entries still in memory (the cache's file holds
// the others and goes with the cache).
void freesets() {
  std::lock_guard<std::mutex> g(s_setsmutex);
  for (t_hdalset* s = s_sets.exchange(nullptr); s;) {
    const size_t n = (size_t)(s->degmax + 1) * (s->degmax + 1);
    for (size_t i = 0; i < n; ++i)
      if (s->tab[i].rows) {
        free(s->tab[i].rows[0]);
        free(s->tab[i].rows);
      }
    free(s->tab);
    t_hdalset* next = s->next;
    free(s);
    s = next;
  }
}

}  // namespace

t_hdalhandle HDALgetmuladr(int a1, int p1, int a2, int p2) {
  int swap = 0;
  if (t_hdalset* s = findset(a1, p1, a2, p2, swap)) return {s, swap};
  std::lock_guard<std::mutex> g(s_setsmutex);
  if (t_hdalset* s = findset(a1, p1, a2, p2, swap)) return {s, swap};
  t_hdalset* s = static_cast<t_hdalset*>(zlk_calloc(1, sizeof(t_hdalset), "HDALgetmuladr"));
  *s = t_hdalset{a1, p1, a2, p2, s_dal.degmax, nullptr, s_sets.load()};
  const size_t n = (size_t)(s_dal.degmax + 1) * (s_dal.degmax + 1);
  try {
    s->tab = static_cast<HMulTable*>(zlk_calloc(n, sizeof(HMulTable), "HDALgetmuladr"));
  } catch (...) {
    free(s);
    throw;
  }
  s_sets.store(s, std::memory_order_release);
  return {s, 0};
}

HMulTable* HDALgettabmul(int d1, int d2, void* handle, int* swap) {
  const t_hdalhandle& h = *static_cast<const t_hdalhandle*>(handle);
  t_hdalset* s = h.set;
  *swap = h.swap;
  // the set's first class indexes the rows
  const int rd = h.swap ? d2 : d1, cd = h.swap ? d1 : d2;
  if (rd < 0 || cd < 0 || (uint32_t)(rd + cd) > s->degmax) {
    zlk_runerror(219, rd + cd);
    return nullptr;
  }
  HMulTable* t = &s->tab[(size_t)(s->degmax + 1) * rd + cd];
  if (HMulTable_cache(t)) return t;
  // the keys hold degree, altsum and parity of both blocks: distinct tables
  // never share a lock record
  auto key = [&](int a, int d, int p) {
    const int k = 2 * ((a < 0 ? -a : a) + (int)(s->degmax + 1) * d) + p;
    return a < 0 ? -k : k;
  };
  st_zlk_threadal_slot* slot = zlk_threadarraylock(s_dal.tablocks, key(s->a1, rd, s->p1), key(s->a2, cd, s->p2));
  if (!slot) return HMulTable_cache(t) ? t : nullptr;  // built by the thread that held the pair
  bool built;
  try {
    built = HMulTable_cache(t) || cretab_adr(t, rd, s->a1, s->p1, cd, s->a2, s->p2);
  } catch (...) {
    zlk_threadarrayunlock(s_dal.tablocks, slot);  // memory refused (error 436): the next product builds it
    throw;
  }
  zlk_threadarrayunlock(s_dal.tablocks, slot);
  return built ? t : nullptr;
}

bool HDALgrid(const void* handle, int hi, int* ax, int* ay, int* swap) {
  const t_hdalhandle& h = *static_cast<const t_hdalhandle*>(handle);
  const t_hdalset* s = h.set;
  if (s_dal.nvar != 4 || s_dal.any_parity() || s->p1 || s->p2 || hi < 0 || (uint32_t)hi > s->degmax) return false;
  *ax = h.swap ? s->a2 : s->a1;
  *ay = h.swap ? s->a1 : s->a2;
  *swap = h.swap;
  return true;
}

int HDALgetsize(int d, void* handle) {
  const t_hdalset* s = static_cast<const t_hdalhandle*>(handle)->set;
  const uint32_t n = HDALsize(d, s->a1 + s->a2, s->p1 ^ s->p2);
  return n == 0xFFFFFFFFu ? -1 : (int)n;
}

// ---- declarations ----

namespace {
// The classes change with the variables and their parity: their tables,
// counts and address sets go (the address tables with the cache).
void forget_classes() {
  freesets();
  HDALinitmem(0);
  zlk_homog_removecache();
  s_dal.dropclasses();
}
}  // namespace

void HDALinit(int nvars, int degree) {
  // checked before anything changes: a refused declaration leaves the one in
  // force whole
  if (degree > kMaxDegree) return zlk_runerror(357);
  // the address sets and the cache go; the cache starts again empty, ready
  // for the products of the new declaration
  freesets();
  HDALinitmem(0);
  zlk_homog_removecache();
  init_homogene(nvars, degree);
  if (zlk_errorflag()) return;
  s_dal.nbplanete = 0;
  s_dal.indvarparite = 0;
  if (s_dal.degmax != g_homoginfo.degmax()) s_dal.regrow(g_homoginfo.degmax());
  else
    for (auto& row : s_dal.sizes)
      for (auto& s : row)
        for (size_t i = 0; i < t_hdalstate::nsizes(s_dal.degmax); ++i) s[i].store(-1);
}

void HDALinitOld(int planets, int degree, int s, int c) {
  // parity index 1 makes the parity step 0: no coordinate's rank is a
  // multiple of it
  if (c == 1) return zlk_runerror(713);
  HDALinit(2 * planets, degree);
  if (zlk_errorflag()) return;
  s_dal.nbplanete = s;
  s_dal.indvarparite = 2 * c - 2;
}

void HDALinitvar(t_cctx* ctx, const couple* vars) {
  forget_classes();
  s_dal.freevars();
  if (!vars) return;
  const int n = g_homoginfo.nvar();
  if (n == 0) return zlk_runerror(441);
  for (const couple* c = vars; c; c = c->next)
    if (!c->var1->getconj()) return zlk_runerror(438, c->var1->getName());
  couple* order = nullptr;  // the homogeneous variables, coordinate order
  if (s_dal.nbplanete == 0) {
    for (const couple* c = vars; c; c = c->next->next)
      if (!c->next || c->next->var1 != c->var1->getconj()) return zlk_runerror(437, c->var1->getName());
    order = copycouple(vars, nullptr);
  } else {
    if (2 * couple::size(vars) != n) return zlk_runerror(442);
    couple** tail = &order;
    for (const couple* c = vars; c; c = c->next) {
      *tail = cree_couple_adr(c->var1, nullptr, nullptr, nullptr, cree_couple_adr(c->var1->getconj(), nullptr, nullptr, nullptr, nullptr));
      tail = &(*tail)->next->next;
    }
  }
  zlk_init_varhomog(ctx, order);
  if (!zlk_errorflag()) {
    s_dal.nvar = n;
    s_dal.var = Hvar_copy(varhomog_act, n);
    s_dal.parity.assign((size_t)n, 0);
    for (int k = 0; s_dal.nbplanete && k < n; ++k)
      s_dal.parity[k] = (k / 2 + 1) % s_dal.indvarparite == 0;
  }
  efface_liste_t_couple(order);
}

void HDALparitevar(const couple* vars) {
  bool changed = false;
  for (const couple* c = vars; c; c = c->next)
    for (int k = 0; k < s_dal.nvar; ++k)
      if (s_dal.var[k] == c->var1 && !s_dal.parity[k]) s_dal.parity[k] = 1, changed = true;
  if (changed) forget_classes();
}

void HDALexit(t_cctx* ctx) {
  HDALinitvar(ctx, nullptr);
  freesets();
  s_dal.freetables();
  s_dal.nbplanete = 0;
  s_dal.indvarparite = 0;
  HDALreset_tabmul();
}
