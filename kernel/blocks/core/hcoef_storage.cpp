#include "blocks/core/hcoef_storage.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>
#include "blocks/core/hcoef_elements.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/errors/errors.h"

bool HDALkind_ready(int kind, const char* op) {
  const t_coef_vtable& r = coef_kindrec(kind);
  if (r.memcalloc != coefvtable_default_memcalloc) return true;
  zlk_runerror(516, op, coef_kindword(kind));
  return false;
}

void* HDALcallocC(int count, int kind) {
  if (kind == 0) return nullptr;
  return coef_kindrec(kind).memcalloc((unsigned long long)(int64_t)count, kind);
}

void HDALfreeC(void* data, int count, int kind) {
  if (kind == 0) return;
  coef_kindrec(kind).memfree(data, (unsigned long long)(int64_t)count, kind);
}

namespace {
// The counts kept while a t_hcoef_zeros lives, and per kind (integers,
// fractions) and count the arrays kept; open tells, without the lock, that
// one lives.
struct t_zeros {
  std::mutex lock;
  std::atomic<bool> open{false};
  std::atomic<size_t> held{0};  // arrays kept: a product with no target asks for none under the lock
  std::vector<unsigned long long> counts;  // increasing
  std::vector<std::vector<void*>> kept[2];  // [rational][place of the count]
};
t_zeros& zeros() {
  static auto* z = new t_zeros();
  return *z;
}
// The place of count among the kept counts, or -1 (under the lock).
int place_of(const t_zeros& z, unsigned long long count) {
  const auto it = std::lower_bound(z.counts.begin(), z.counts.end(), count);
  return it != z.counts.end() && *it == count ? (int)(it - z.counts.begin()) : -1;
}
}  // namespace

t_hcoef_zeros::t_hcoef_zeros(const std::vector<int>& counts) {
  std::vector<unsigned long long> c;
  for (int n : counts)
    if (n > 0) c.push_back((unsigned long long)n);
  std::sort(c.begin(), c.end());
  c.erase(std::unique(c.begin(), c.end()), c.end());
  if (c.empty()) return;
  std::vector<std::vector<void*>> lists[2] = {std::vector<std::vector<void*>>(c.size()),
                                              std::vector<std::vector<void*>>(c.size())};
  t_zeros& z = zeros();
  std::lock_guard<std::mutex> hold(z.lock);
  if (z.open.load(std::memory_order_relaxed)) return;
  z.counts.swap(c);
  for (int r = 0; r < 2; ++r) z.kept[r].swap(lists[r]);
  z.open.store(true, std::memory_order_relaxed);
  m_open = true;
}

t_hcoef_zeros::~t_hcoef_zeros() {
  if (!m_open) return;
  t_zeros& z = zeros();
  std::vector<unsigned long long> counts;
  std::vector<std::vector<void*>> left[2];
  {
    std::lock_guard<std::mutex> hold(z.lock);
    z.open.store(false, std::memory_order_relaxed);
    z.held.store(0, std::memory_order_relaxed);
    counts.swap(z.counts);
    for (int r = 0; r < 2; ++r) left[r].swap(z.kept[r]);
  }
  // closed: they are freed as any other
  for (int r = 0; r < 2; ++r)
    for (size_t i = 0; i < left[r].size(); ++i)
      for (void* data : left[r][i]) HDALfreeC(data, (int)counts[i], r ? BH_RATMP : BH_INTMP);
}

void* hcoef_zeros_take(unsigned long long count, bool rational) {
  t_zeros& z = zeros();
  if (!z.open.load(std::memory_order_relaxed) || z.held.load(std::memory_order_relaxed) == 0 || count == 0)
    return nullptr;
  void* data;
  {
    std::lock_guard<std::mutex> hold(z.lock);
    const int at = z.open.load(std::memory_order_relaxed) ? place_of(z, count) : -1;
    if (at < 0 || z.kept[rational][(size_t)at].empty()) return nullptr;
    data = z.kept[rational][(size_t)at].back();
    z.kept[rational][(size_t)at].pop_back();
    z.held.fetch_sub(1, std::memory_order_relaxed);
  }
  // turned into zeros here, on the thread that fills it next: the freeing
  // of a target whose product runs on the workers costs its caller nothing,
  // and the array is in this thread's cache when its numbers are written
  if (!rational) {
    __mpz_struct* v = static_cast<__mpz_struct*>(data);
    if (zlk_mpz_rezeros(v, (size_t)count)) return data;
    zlk_mpz_clears(v, (size_t)count);
    free(data);
    return nullptr;
  }
  __mpq_struct* v = static_cast<__mpq_struct*>(data);
  if (zlk_mpq_rezeros(v, (size_t)count)) return data;
  // a number without a block of its own to keep: every one freed, the
  // array made zeros anew
  zlk_mpq_clears(v, (size_t)count);
  try {
    zlk_mpq_zeros(v, (size_t)count);
  } catch (...) {
    free(data);
    throw;
  }
  return data;
}

bool hcoef_zeros_keep(void* data, unsigned long long count, bool rational) {
  t_zeros& z = zeros();
  if (!z.open.load(std::memory_order_relaxed) || count == 0) return false;
  std::lock_guard<std::mutex> hold(z.lock);
  const int at = z.open.load(std::memory_order_relaxed) ? place_of(z, count) : -1;
  if (at < 0) return false;
  try {
    z.kept[rational][(size_t)at].push_back(data);
    z.held.fetch_add(1, std::memory_order_relaxed);
  } catch (const std::bad_alloc&) {
    return false;  // freed by the caller
  }
  return true;
}

namespace {
constexpr size_t kIndexHeader = 8;
size_t position_width(int compact) { return compact == eBHTypeCompact_SHORTINDICE ? 2 : 4; }
char* index_base(const void* index) { return static_cast<char*>(const_cast<void*>(index)) - kIndexHeader; }
}  // namespace

void* Hcompact_cree(int n, int compact, uint32_t sentinel) {
  if (compact == eBHTypeCompact_NO) return nullptr;
  if (compact != eBHTypeCompact_SHORTINDICE && compact != eBHTypeCompact_INDICE) zlk_iceerror(1023, "Hcompact_copy");
  // counts are read as the block holds them, unsigned 32-bit: no size overflows
  const size_t bytes = kIndexHeader + ((size_t)(uint32_t)n + 1) * position_width(compact);
  char* base = static_cast<char*>(zlk_malloc(bytes, "Hcompact_cree"));
  const uint64_t size = bytes;
  memcpy(base, &size, sizeof size);
  void* index = base + kIndexHeader;
  if (compact == eBHTypeCompact_SHORTINDICE)
    static_cast<uint16_t*>(index)[n] = (uint16_t)sentinel;
  else
    static_cast<uint32_t*>(index)[n] = sentinel;
  return index;
}

void* Hcompact_copy(int, int compact, const void* index) {
  if (compact == eBHTypeCompact_NO || index == nullptr) return nullptr;
  uint64_t size;
  memcpy(&size, index_base(index), sizeof size);
  char* base = static_cast<char*>(zlk_malloc(size, "Hcompact_copy"));
  memcpy(base, index_base(index), size);
  return base + kIndexHeader;
}

void Hcompact_free(int, int, void* index) {
  if (index) free(index_base(index));
}

Hcoef Hcoef_cree(int count, int kind, int compact) {
  Hcoef b{};
  b.count = (uint32_t)count;
  b.kind = kind;
  b.compact = (eBHTypeCompact)compact;
  if (count != 0) b.data = HDALcallocC(count, kind);
  try {
    b.index = Hcompact_cree(count, compact, (uint32_t)count);
  } catch (...) {
    if (b.data) HDALfreeC(b.data, count, kind);
    throw;
  }
  return b;
}

void Hcoef_reset(Hcoef* b) { *b = Hcoef{}; }

void Hcoef_free(Hcoef* b) {
  if (b->data) HDALfreeC(b->data, (int)b->count, b->kind);
  Hcompact_free((int)b->count, b->compact, b->index);
  Hcoef_reset(b);
}

void Hcoef_resize(Hcoef* b, int n) {
  if (n == 0) {
    Hcoef_free(b);
    return;
  }
  Hcoef shrunk = *b;
  shrunk.data = HDALcallocC(n, b->kind);
  shrunk.count = (uint32_t)n;
  coef_kindrec(b->kind).Hcoef_copydata(&shrunk, 0, b, 0, n);
  HDALfreeC(b->data, (int)b->count, b->kind);
  b->data = shrunk.data;
  b->count = (uint32_t)n;
}

Hcoef* Hcoef_replace(Hcoef* b, void* data, int kind) {
  HDALfreeC(b->data, (int)b->count, b->kind);
  b->data = data;
  b->kind = kind;
  return b;
}

Hcoef Hcoef_copy(Hcoef b) {
  Hcoef c = b;
  c.data = nullptr;
  try {
    if (b.data) {
      c.data = HDALcallocC((int)b.count, b.kind);
      coef_kindrec(b.kind).Hcoef_copydata(&c, 0, &b, 0, (int)b.count);
    }
    c.index = Hcompact_copy((int)b.count, b.compact, b.index);
  } catch (...) {
    // memory refused (error 436): the numbers copied so far go
    if (c.data) HDALfreeC(c.data, (int)b.count, b.kind);
    throw;
  }
  return c;
}

void hcoef_storage_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  hcoef_forkind(a, [&]<class P>() {
    r.memcalloc = zlk_Hcoef_memcalloc_Hcoef<P>;
    r.memfree = zlk_Hcoef_memfree_Hcoef<P>;
    // plain values move as bytes; the library records copy their own storage
    if constexpr (hcoef_elem_owns<std::remove_pointer_t<P>>)
      r.Hcoef_copydata = zlk_Hcoef_copydata_Hcoef<P>;
    else
      r.Hcoef_copydata = Hcoef_copydata;
  });
}

