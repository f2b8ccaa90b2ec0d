// Identifiers held by reference on the evaluation stack: while a reference sits in
// such a set, the identifier it points into can be neither assigned nor deleted.
#pragma once
#include <cstdint>
#include <cstdlib>
#include "runtime/containers/containers.h"

class t_id_elt;
class t_idcommon;

class t_ids_inuse {
 public:
  t_ids_inuse() = default;
  ~t_ids_inuse() { clear(); }
  t_ids_inuse(const t_ids_inuse&) = delete;
  t_ids_inuse& operator=(const t_ids_inuse&) = delete;

  // Appends a bitwise copy of what the searches compare of the reference (the
  // copy owns nothing); the first addition allocates 20 entries, a full set
  // doubles.
  void addIdUsed(const t_id_elt* elt);
  // Whether an entry points at that tree node.
  bool find(const t_genarbre<t_idcommon*>* node) const;
  // Whether an entry may denote the same elements as the reference.
  bool find(const t_id_elt* elt) const;
  // Whether an entry points at the same node as an accessor-free reference.
  bool find2(const t_id_elt* elt) const;
  void clear() {
    free(m_entries);
    m_entries = nullptr;
    m_capacity = m_count = 0;
  }
  uint32_t getIdUsed() const { return m_count; }
  // Truncation back to a saved count: later entries are forgotten.
  void setIdUsed(uint32_t n) { m_count = n; }
  uint32_t getcapacity() const { return m_capacity; }

 private:
  const t_id_elt* entry(uint32_t i) const;
  unsigned char* m_entries = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_count = 0;
};
