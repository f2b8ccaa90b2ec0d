/*
 * Keeps the doubles in one zeroed heap block owned by the object: the constructor allocates it,
 * Vcopy duplicates it and the destructor frees it.
 */
#include "numeric/vecnumdbl.h"
#include <cstdlib>
#include <cstring>
#include "runtime/idflag.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_os.h"
#include "runtime/zlk_qsort_index.h"

t_vecnumdbl::t_vecnumdbl(char* name, uint64_t n) : t_vecnum(name, IDF_VECDBL) {
  m_size = n;
  // An empty vector holds a null block, hence the m_size tests before memcpy and memset.
  m_data = n ? zlk_calloc(n, sizeof(double), "SYSCHECKMALLOCSIZE") : nullptr;
}

t_vecnumdbl::~t_vecnumdbl() { free(m_data); }

t_idcommon* t_vecnumdbl::Vcopy() const {
  auto* c = new t_vecnumdbl(nullptr, m_size);
  if (m_size) memcpy(c->m_data, m_data, m_size * sizeof(double));
  return c;
}

void t_vecnumdbl::Vset0() {
  if (m_size) memset(m_data, 0, m_size * sizeof(double));
}

bool t_vecnumdbl::Vqsort_index(unsigned* out) const { return qsort_index_nanfirst((int)m_size, data(), out) != 0; }
