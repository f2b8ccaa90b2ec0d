// Kernels registered by three element kinds (two operands and the result). A
// start-up registers about a hundred of the 128^3 triples: an open-addressed
// table of them costs a page or two, where a full array would be 16 MB with a
// page made resident for nearly every cell written.
#pragma once
#include <cstdint>
#include <cstdlib>
#include "coef/coefkind.h"
#include "runtime/system/system.h"

template <class F>
class t_kindtriple_table {
 public:
  static bool kind_ok(int k) { return k >= 0 && k < ZLK_COEF_NKIND; }
  // Kinds out of range are the caller's to refuse.
  void set(int a, int b, int r, F f) {
    if (2 * (m_count + 1) > m_cap) grow();
    t_cell& c = find(key(a, b, r));
    if (c.key == 0) ++m_count;
    c.key = key(a, b, r);
    c.fn = f;
  }
  F get(int a, int b, int r) const {
    if (!m_cap || !kind_ok(a) || !kind_ok(b) || !kind_ok(r)) return nullptr;
    return const_cast<t_kindtriple_table*>(this)->find(key(a, b, r)).fn;
  }
  void clear() {
    free(m_cells);
    m_cells = nullptr;
    m_cap = m_count = 0;
  }

 private:
  struct t_cell {
    uint32_t key;  // 0: empty
    F fn;
  };
  static uint32_t key(int a, int b, int r) {
    return ((uint32_t(a) * ZLK_COEF_NKIND + uint32_t(b)) * ZLK_COEF_NKIND + uint32_t(r)) + 1;
  }
  // The cell holding k, else the empty cell where it goes; the table is never full.
  t_cell& find(uint32_t k) {
    size_t i = (k * 0x9E3779B1u) & (m_cap - 1);
    while (m_cells[i].key != 0 && m_cells[i].key != k) i = (i + 1) & (m_cap - 1);
    return m_cells[i];
  }
  void grow() {
    t_cell* old = m_cells;
    const size_t n = m_cap;
    m_cap = n ? 2 * n : 256;
    m_cells = static_cast<t_cell*>(zlk_calloc(m_cap, sizeof(t_cell), "kindtriple_table"));
    for (size_t i = 0; i < n; ++i)
      if (old[i].key) find(old[i].key) = old[i];
    free(old);
  }

  t_cell* m_cells = nullptr;
  size_t m_cap = 0;  // a power of two, or 0
  size_t m_count = 0;
};
