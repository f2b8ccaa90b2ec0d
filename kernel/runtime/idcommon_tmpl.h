// Value classes that remember the type flag handed out to them at start-up.
// Thin form: the flag and the constructors; the type-table registration helpers
// come with the identifier type table.
#pragma once
#include "runtime/idcommon.h"

template <class T, class B>
class t_idcommon_tmpl : public B {
 public:
  explicit t_idcommon_tmpl(char* name) : B(name, m_registeredflag) {}
  t_idcommon_tmpl() : B(nullptr, m_registeredflag) {}
  ~t_idcommon_tmpl() override {}

  static short getregisteredflag() { return m_registeredflag; }
  static void setregisteredflag(short flag) { m_registeredflag = flag; }
  static bool issametype(const t_idcommon* o) { return o && o->getFlag() == m_registeredflag; }
  static T* cast(t_idcommon* o) { return static_cast<T*>(o); }
  static const T* cast_const(const t_idcommon* o) { return static_cast<const T*>(o); }

 private:
  static inline short m_registeredflag = 127;  // unregistered class
};
