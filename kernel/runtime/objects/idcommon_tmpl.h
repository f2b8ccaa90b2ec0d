// Value classes whose type flag is handed out at start-up keep it in a static
// of their own; this template holds it, checks it and casts to the class.
#pragma once
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/idcommon.h"
#include "runtime/errors/zlk_error.h"

// T derives from t_idcommon_tmpl<T, B>; B is t_idcommon or a class built on it.
template <class T, class B>
class t_idcommon_tmpl : public B {
 public:
  // 127 until the class registers: the unregistered class flag.
  static short getregisteredflag() { return m_registeredflag; }
  static void setregisteredflag(short f) { m_registeredflag = f; }
  static bool issametype(const t_idcommon* o) { return o != nullptr && o->getFlag() == m_registeredflag; }
  // No check: callers test issametype or know the flag.
  static T* cast(t_idcommon* o) { return static_cast<T*>(o); }
  static const T* cast_const(const t_idcommon* o) { return static_cast<const T*>(o); }

  explicit t_idcommon_tmpl(char* name) : B(name, getregisteredflag()) {}
  t_idcommon_tmpl() : B(nullptr, getregisteredflag()) {}
  ~t_idcommon_tmpl() override {}

 private:
  static inline short m_registeredflag = 127;
};

// Takes a new flag for T and registers T::Create(char* name) as its create
// function; T's own registration then writes its cells.
template <class T>
void zlk_idcommontmpl_vtable_init(int heading, int catalogue) {
  const short f = static_cast<short>(zlk_id_getnewtypeflag());
  T::setregisteredflag(f);
  zlk_id_register_create(f, [](char* name, short) -> t_idcommon* { return T::Create(name); }, heading, catalogue);
}

// The value as a T, or the given error (no arguments) and null.
template <class T>
T* zlk_id_checktype(t_idcommon* v, int err, int catalogue) {
  if (T::issametype(v)) return T::cast(v);
  zlk_runerrorid(catalogue, err);
  return nullptr;
}
template <class T>
const T* zlk_id_checktype(const t_idcommon* v, int err, int catalogue) {
  if (T::issametype(v)) return T::cast_const(v);
  zlk_runerrorid(catalogue, err);
  return nullptr;
}
