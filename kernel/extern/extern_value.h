// Script values of outside data: an opaque value carries a C pointer of a
// declared opaque type, handed back to other outside functions; a structure
// value carries the bytes of a C structure whose fields scripts read and write
// (a.b) and which prints field by field.
#pragma once
#include <memory>
#include "extern/extern_type.h"
#include "runtime/objects/objects.h"

// The base of both: the C data and a private copy of its outside type.
template <class T>
class t_zlkidext : public t_idcommon_tmpl<T, t_idcommon> {
 public:
  // The type is taken over (null: none).
  t_zlkidext(char* name, t_extern_type* type, void* value)
      : t_idcommon_tmpl<T, t_idcommon>(name), m_value(value), m_type(type) {}
  ~t_zlkidext() override {
    if (m_type) m_type->destroy();
  }
  t_zlkidext(const t_zlkidext&) = delete;
  t_zlkidext& operator=(const t_zlkidext&) = delete;

  void* getValue() const { return m_value; }
  void setValue(void* v) { m_value = v; }
  t_extern_type* getType() const { return m_type; }

 protected:
  void* m_value;
  t_extern_type* m_type;
};

class t_idopac : public t_zlkidext<t_idopac> {
 public:
  t_idopac(char* name, t_extern_type* type, void* value) : t_zlkidext(name, type, value) {}
  static t_idcommon* Create(char* name) { return new t_idopac(name, nullptr, nullptr); }

  t_idcommon* Vcopy() const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  // The declared type's name: opaque values of two types differ.
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  void Vdebug(FILE* f) const override;
};

class t_extern_idstruct : public t_zlkidext<t_extern_idstruct> {
 public:
  // A value of the structure type (taken over) over data: with copy, the
  // value owns a copy of the structure's bytes; without, data stays the
  // owner's (an outside library's memory). Null data: nothing given.
  t_extern_idstruct(char* name, t_extern_type* type, const void* data, bool copy);
  ~t_extern_idstruct() override;
  // A value without a type: no field, nothing to show.
  static t_idcommon* Create(char* name) { return new t_extern_idstruct(name, nullptr, nullptr, false); }

  t_extern_struct_type* getStruct() const { return m_type ? m_type->getStruct_type() : nullptr; }
  uint64_t getSize() const;

  t_idcommon* Vcopy() const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                               int n) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  void Vstatall(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  // A field read: run-time error 617 when there is none, 514 when its value
  // has no script form.
  t_idcommon* Vextract(t_cctx* cctx, const char* field, bool& isnew) override;
  using t_idcommon::Vextract;
  bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const override;
  // A field written from a number: 617 without the field, 514 for another value.
  bool Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool valuetemporary) override;
  void Vdebug(FILE* f) const override;

 private:
  // The structure type, or internal error 1101.
  const t_extern_struct_type* checked(const char* who) const;
  std::unique_ptr<bool[]> m_flags;
  bool m_owned = false;
};

void idopac_vtableinit();
void idstruct_vtableinit();
