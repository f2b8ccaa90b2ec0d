// A script value with a flag saying whether the holder deletes it.
#pragma once
#include "runtime/objects/idcommon.h"

class t_detidcommon {
 public:
  t_detidcommon(t_idcommon* id, bool owner) : m_id(id), m_owner(owner) {}
  ~t_detidcommon() {
    if (m_owner && m_id) m_id->Vdelete();
  }
  t_detidcommon(const t_detidcommon&) = delete;
  t_detidcommon& operator=(const t_detidcommon&) = delete;

  t_idcommon* getIdc() const { return m_id; }
  bool getDelete() const { return m_owner; }
  // The previous value is not deleted.
  void setIdc(t_idcommon* id, bool owner) {
    m_id = id;
    m_owner = owner;
  }
  // Hands the value over: the holder is left empty and not owning.
  t_idcommon* moveIdc() {
    t_idcommon* r = m_id;
    m_id = nullptr;
    m_owner = false;
    return r;
  }

 private:
  t_idcommon* m_id;
  bool m_owner;
};
