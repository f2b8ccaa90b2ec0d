// The homogeneous-block representation's process-wide state: how many
// homogeneous variables and up to which total degree, the exponent tables that
// rank the monomials of each degree, their counts, and the product-address
// tables of every pair of degrees (built on first use, kept by the table cache).
//
// Tables and counts are built lazily from any thread, each at most once: a
// table pointer is published only once the table is complete, so readers take
// no lock. Declaring and clearing run on the interpreter thread, outside any
// parallel computation.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "coef/hcoef.h"
#include "runtime/records/records.h"
#include "runtime/system/system.h"

class t_cctx;
class t_serie;
class t_variable;
struct couple;
struct troncature;
struct HDALcache_list;
struct st_zlk_threadal;
namespace zlk_flat {
class t_flatleaves;
class t_flatreader;
}

// ---- exponent tables: row r is the exponent vector of the monomial of rank r
// (coordinate i is the power of homogeneous variable i), rows in lexicographic
// ascending order, coordinate 0 most significant ----
struct t_homogtabexp_base {
  explicit t_homogtabexp_base(int32_t code) : m_size_storage(code) {}
  virtual ~t_homogtabexp_base() = default;
  // 1: 8-bit exponents, 2: 16-bit exponents.
  int32_t get_size_storage() const { return m_size_storage; }
  static int32_t get_size_storage(const t_homogtabexp_base* t) { return t ? t->m_size_storage : 1; }
  // The rank of v (n exponents), searched forward from pos; pos receives it.
  virtual int Vlocate(const uint32_t* v, int& pos, int n) const { return -1; }

 private:
  int32_t m_size_storage;
};

template <class T>
struct t_homogtabexp : t_homogtabexp_base {
  static constexpr int32_t s_get_size_storage() { return sizeof(T) == 1 ? 1 : 2; }
  // Takes over rows: count row pointers into one contiguous block at rows[0].
  t_homogtabexp(T** rows, int count) : t_homogtabexp_base(s_get_size_storage()), m_rows(rows), m_count(count) {}
  ~t_homogtabexp() override {
    if (m_rows) free(m_rows[0]);
    free(m_rows);
  }
  t_homogtabexp(const t_homogtabexp&) = delete;
  t_homogtabexp& operator=(const t_homogtabexp&) = delete;

  unsigned get(int rank, int i) const { return m_rows[rank][i]; }
  const T* getptr(int rank) const { return m_rows[rank]; }
  int count() const { return m_count; }

  // The forward search of the product-table builder: whole rows compared as
  // bytes (rows are contiguous, without gaps). -1 past the last row, which a
  // vector of the table's degree never reaches.
  int locate_fast(const T* v, int& pos, int n) const {
    const size_t bytes = (size_t)n * sizeof(T);
    for (int i = pos < 0 ? 0 : pos; i < m_count; ++i)
      if (memcmp(m_rows[i], v, bytes) == 0) return pos = i;
    return -1;
  }
  int locate(const T* v, int& pos, int n) const { return skip(v, pos, n); }
  int locate(const uint32_t* v, int& pos, int n) const { return skip(v, pos, n); }
  int Vlocate(const uint32_t* v, int& pos, int n) const override { return skip(v, pos, n); }

 private:
  // Coordinate by coordinate: rows are passed while a coordinate differs, then
  // the whole row is compared.
  template <class U>
  int skip(const U* v, int& pos, int n) const {
    // two variables: row r is (r, d - r)
    if (n == 2 && v[0] < (U)m_count && m_rows[v[0]][0] == v[0] && m_rows[v[0]][1] == v[1]) return pos = (int)v[0];
    int i = pos < 0 ? 0 : pos;
    while (i < m_count) {
      for (int k = 0; k < n; ++k)
        while (i < m_count && m_rows[i][k] != v[k]) ++i;
      if (i >= m_count) break;
      int k = 0;
      while (k < n && m_rows[i][k] == v[k]) ++k;
      if (k == n) return pos = i;
      ++i;
    }
    return -1;
  }
  T** m_rows;
  int m_count;
};
typedef t_homogtabexp<uint8_t> t_homogtabexp8;
typedef t_homogtabexp<uint16_t> t_homogtabexp16;

// count rows of the degree-d exponent vectors of n variables (count must be
// their number); information message 110. Null after run-time error 375 or
// 436 when the table cannot be had.
template <class T>
T** cretab_exp(int d, int count, int n);

// The rows of a table of count rows of n zeroed entries: one block and its row
// pointers (rows[0] is the block), asked for as one request before either is
// made; null after run-time error 375 or 436, nothing kept.
template <class T>
T** homog_tablerows(uint64_t count, uint64_t n) {
  const uint64_t bytes = zlk_requestsum(zlk_requestbytes(zlk_requestbytes(count, n), sizeof(T)),
                                        zlk_requestbytes(count, sizeof(T*)));
  if (!zlk_requestok(bytes)) return nullptr;
  T* block = static_cast<T*>(zlk_requestcalloc(count * n != 0 ? count * n : 1, sizeof(T)));
  T** rows = block ? static_cast<T**>(zlk_requestcalloc(count != 0 ? count : 1, sizeof(T*))) : nullptr;
  if (!rows) {
    free(block);
    return nullptr;
  }
  for (uint64_t r = 0; r < count; ++r) rows[r] = block + r * n;
  rows[0] = block;
  return rows;
}

// ---- product-address table of a degree pair (i <= j): entry [r][c] is the
// rank, in the table of degree i + j, of row r of degree i plus row c of degree
// j. Immutable once built; its entries may be spilled and reloaded by the
// cache, so a reader pins it (Htabmulcache_lock) around every use ----
struct HMulTable {
  void** rows;            // nrows row pointers into one block; null while spilled
  HDALcache_list* cache;  // the cache's record; null: not built
  uint64_t len;           // bytes of the entry block
  uint64_t nrows, ncols;
  uint32_t width;  // 0: 16-bit entries, 1: 32-bit entries
  // The columns cut into runs along which every row's entries step by one:
  // run k is columns runs[k] .. runs[k + 1] - 1 (nruns + 1 boundaries, kept in
  // memory while the entries are spilled); null when not found.
  uint32_t nruns;
  uint32_t* runs;
};
// Finds the table's column runs (its entries in memory).
void HMulTable_findruns(HMulTable* t);
inline HDALcache_list* HMulTable_cache(const HMulTable* t) { return __atomic_load_n(&t->cache, __ATOMIC_ACQUIRE); }
inline void HMulTable_setcache(HMulTable* t, HDALcache_list* l) { __atomic_store_n(&t->cache, l, __ATOMIC_RELEASE); }

// The builder of the entries for one combination of exponent widths (grid cell
// 25·rows + 5·columns + result of the kind-0 record, one grid per entry width).
void homog_cretab_adr_register();

class t_homoginfo {
 public:
  t_homoginfo();
  ~t_homoginfo();
  t_homoginfo(const t_homoginfo&) = delete;
  t_homoginfo& operator=(const t_homoginfo&) = delete;

  // Declares nvar variables up to degree degmax (errors 412, 356, 357); a
  // re-declaration with the same nvar and a degree at least as large keeps
  // every table built.
  void init(int nvar, int degmax);
  // Back to undeclared; the cache budget back to 10000 MiB.
  void clear(t_cctx* cctx);

  // Monomials of degree d: C(n + d - 1, n - 1). -1 after run-time error 712
  // when the count does not fit in 31 bits (the caller abandons its operation).
  int size(int d);
  // The exact count, or -1 when it is 2^31 - 1 or more.
  int64_t Hcompute_size(int d) const;
  // false (after a run-time error) when the table of degree d cannot exist.
  bool Hrequest_tab_exp(int d);
  void Hcretab_exp(int d, int count);
  t_homogtabexp_base* Hgettabexpb(int d) const {
    return (d >= 0 && (uint32_t)d <= m_tabslots) ? m_tabexp[d].load(std::memory_order_acquire) : nullptr;
  }
  static int32_t get_size_storage(int d) { return d > 254 ? 2 : 1; }

  // The product table of (min, max); swap 1 when d1 > d2 (then the first
  // operand's monomials index the columns). Null after a run-time error.
  HMulTable* Hgettabmul(int d1, int d2, int& swap);
  // The entries of the table of degrees i (rows) and j (columns).
  HMulTable cretab_adr(uint64_t nrows, uint64_t ncols, int i, int j);
  template <class E, class TA, class TB, class TC>
  void cretab_adr(E** rows, uint64_t nrows, uint64_t ncols, const t_homogtabexp<TA>* a, const t_homogtabexp<TB>* b,
                  const t_homogtabexp<TC>* c);
  // The record of the pair i <= j, i + j <= degmax (its row made on first use).
  HMulTable* gettabmul(int i, int j);
  // Forgets every cache link (the cache was destroyed): the tables count as not
  // built, and their entries still in memory are released.
  void removecache();

  int nvar() const { return m_nvar; }
  uint32_t degmax() const { return m_degmax; }
  unsigned long long memlimit;  // MiB, the _memhomog setting

 private:
  // Row i holds the pairs (i, j), i <= j <= degmax - i: only the triangle that
  // products reach, and each row only once a product reaches it (the full
  // square of a degree 65534 would not fit in memory).
  std::unique_ptr<std::atomic<HMulTable*>[]> m_tabmul;
  uint32_t m_tabrows;
  static uint64_t rowlen(uint32_t degmax, uint32_t i) { return degmax >= 2 * i ? degmax - 2 * i + 1 : 0; }
  st_zlk_threadal* m_tabmul_locks;
  int8_t m_nvar;
  uint32_t m_degmax;
  // degmax + 1 slots each (m_tabslots = degmax when declared)
  uint32_t m_tabslots;
  std::unique_ptr<std::atomic<int32_t>[]> m_sizes;
  std::unique_ptr<std::atomic<t_homogtabexp_base*>[]> m_tabexp;
  st_zlk_threadal* m_tabexp_locks;
  void free_tabmul_entries();
};
extern t_homoginfo g_homoginfo;
// The declared homogeneous variables in declaration order (nvar of them), null
// when none are declared.
extern t_variable** varhomog_act;

// ---- entry points of scripts, series files and the reset (the declarations
// are in block_declare.h, the reset in blocks_startup.h) ----
void zlk_homog_removecache();
// The series in place in the block representation (errors 225, 226, 227).
void zlk_homog_serie(t_cctx* cctx, t_serie* s);
// The conversion of a recursive value to blocks over n variables. take: the
// GMP numbers are moved out of c rather than copied, so that after an error c
// is to be dropped, not kept.
void changcoef_homog(coef* c, t_variable** vars, int n, bool take = false);
// The leaves over vars[0 .. n) that the flat exact products make as block
// series in their own pass (series/flat/polymul_flatexact.h), as changcoef_homog
// would make them of the product's tree.
std::unique_ptr<zlk_flat::t_flatleaves> homog_flatleaves(t_variable* const* vars, int n);
// The block series over vars[0 .. n) of GMP integers and fractions that the
// flat exact products read where they are, without expanding them
// (series/flat/polymul_flatexact.h).
std::unique_ptr<zlk_flat::t_flatreader> homog_flatreader(t_variable* const* vars, int n);
struct list_variable;
// The series descriptor of a kind-5 value: its variables in both lists, its
// non-zero numbers counted as terms.
void Hcoef_creedescriptcoef(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count, int);

// A copy of a truncation in which v (standing for the total homogeneous
// degree) is replaced, wherever a group lists it, by every homogeneous variable
// in declaration order. The caller owns the copy.
troncature* HtroncHomog2Var(const troncature* t, const t_variable* v);

// The callbacks of the block product driver for homogeneous series (the
// user-data pointer is not read).
int Hgetsize(int d, void* userdata);
HMulTable* Hgettabmul(int d1, int d2, void* userdata, int* swap);
