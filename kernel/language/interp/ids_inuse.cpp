// Identifiers held by reference on the evaluation stack.
#include "language/interp/ids_inuse.h"
#include <cstdint>
#include <cstring>
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Keeps a growing array of raw byte images of t_id_elt, which addIdUsed appends to and the
// searches scan from entry 0 up to m_count. The images are neither constructed nor destroyed, so
// they are read here through a cast and released by free alone.
const t_id_elt* t_ids_inuse::entry(uint32_t i) const {
  return reinterpret_cast<const t_id_elt*>(m_entries + size_t(i) * sizeof(t_id_elt));
}

void t_ids_inuse::addIdUsed(const t_id_elt* elt) {
  if (m_count == m_capacity) {
    // The product is taken in 64 bits: capacities go 20, 40, 80 and so on, and a doubling past
    // UINT32_MAX reaches the fatal error instead of wrapping to a small size.
    const uint64_t n = m_capacity ? uint64_t(m_capacity) * 2 : 20;
    if (n > UINT32_MAX || n > SIZE_MAX / sizeof(t_id_elt)) zlk_fatalerror(375, -1LL);
    const size_t bytes = size_t(n) * sizeof(t_id_elt);
    auto* e = static_cast<unsigned char*>(zlk_malloc(bytes, "SYSCHECKMALLOCSIZE"));
    if (m_entries) memcpy(e, m_entries, size_t(m_count) * sizeof(t_id_elt));
    free(m_entries);
    m_entries = e;
    m_capacity = uint32_t(n);
  }
  // A bitwise copy of what the searches compare: it owns nothing of what the
  // reference points to.
  elt->copycompared(m_entries + size_t(m_count) * sizeof(t_id_elt));
  ++m_count;
}

bool t_ids_inuse::find(const t_genarbre<t_idcommon*>* node) const {
  for (uint32_t i = 0; i < m_count; ++i)
    if (entry(i)->getSyntax().getNode() == node) return true;
  return false;
}

bool t_ids_inuse::find(const t_id_elt* elt) const {
  if (!elt->getSyntax().getNode()) return false;
  for (uint32_t i = 0; i < m_count; ++i)
    if (entry(i)->intersect(*elt)) return true;
  return false;
}

// Stricter than find on the reference itself: one with accessors is refused at once, and the nodes
// must be the same.
bool t_ids_inuse::find2(const t_id_elt* elt) const {
  if (elt->getcountaccessor() != 0 || !elt->getSyntax().getNode()) return false;
  for (uint32_t i = 0; i < m_count; ++i)
    if (entry(i)->getSyntax().getNode() == elt->getSyntax().getNode()) return true;
  return false;
}
