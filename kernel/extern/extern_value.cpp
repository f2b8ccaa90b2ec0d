// Opaque values and structure values of outside data.
#include "extern/extern_value.h"
#include <cstdlib>
#include <cstring>
#include "extern/extern_startup.h"
#include "language/interp/tree_run.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
// Formats that print a value's name take it from here, so a value without a name prints as an
// empty text and not through a null pointer.
const char* nameor(const char* s) { return s ? s : ""; }
}  // namespace

// ---------------------------------------------------------------- opaque values

t_idcommon* t_idopac::Vcopy() const { return new t_idopac(nullptr, m_type ? m_type->copy() : nullptr, m_value); }

// A named value prints its name with message 85; an unnamed one falls back on the array form. The
// pointer itself is shown by neither.
int t_idopac::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  if (!getName()) return Vinarray_display_resume(cctx, f);
  return zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(89), getName(), zlk_getmsginfo(85));
}

int t_idopac::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  return zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(87), zlk_getmsginfo(85));
}

void t_idopac::Vstat(t_cctx* cctx, FILE* f) const {
  zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(88), nameor(getName()), Vgettypename(), zlk_getmsginfo(85));
}

// A value made by Create has no type, hence the fallback on message 85.
const char* t_idopac::Vgettypename() const { return m_type ? m_type->getName() : zlk_getmsginfo(85); }

// name and typname point at text owned elsewhere, while details is a new string on each call.
int t_idopac::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  *details = zlk_strdup(zlk_getmsginfo(90));
  return 1;
}

void t_idopac::Vdebug(FILE* f) const {
  fprintf(f, "{ idopac (this=%p) %p de type %s }\n", static_cast<const void*>(this), static_cast<const void*>(m_type),
          Vgettypename());
}

// ---------------------------------------------------------------- structure values

t_extern_idstruct::t_extern_idstruct(char* name, t_extern_type* type, const void* data, bool copy)
    : t_zlkidext(name, type, const_cast<void*>(data)) {
  // The base class has already stored data as m_value and taken over the type, so getStruct can be
  // used from here on.
  const t_extern_struct_type* s = getStruct();
  const int nflags = s ? s->getFlagstbl_size() : 0;
  // At least one flag is allocated, so the displays can be handed m_flags.get() even for a
  // structure without fields.
  m_flags.reset(new bool[size_t(nflags > 0 ? nflags : 1)]);
  // Flags count scalar fields through nested structures: an int followed by a nested structure of
  // two doubles has 3. With data they all start as given, without data as not given.
  for (int k = 0; k < nflags; ++k) m_flags[size_t(k)] = data != nullptr;
  if (copy && data && s) {
    // An empty structure still gets one byte, which avoids an allocation of size zero.
    void* own = zlk_malloc(size_t(s->getSize() ? s->getSize() : 1));
    memcpy(own, data, size_t(s->getSize()));
    m_value = own;
    // From here the destructor frees m_value. Without a copy the flag stays false, because the
    // memory belongs to the outside library.
    m_owned = true;
  }
}

t_extern_idstruct::~t_extern_idstruct() {
  if (m_owned) free(m_value);
}

uint64_t t_extern_idstruct::getSize() const {
  const t_extern_struct_type* s = getStruct();
  return s ? s->getSize() : 0;
}

// For methods that cannot work without a structure. Those for which a missing type is an ordinary
// case call getStruct and test the result themselves.
const t_extern_struct_type* t_extern_idstruct::checked(const char* who) const {
  const t_extern_struct_type* s = getStruct();
  if (!s) zlk_iceerror(1101, who);
  return s;
}

t_idcommon* t_extern_idstruct::Vcopy() const {
  // Ownership carries over: the copy of an owning value gets its own bytes, while the copy of a
  // borrowing value points at the same outside memory, so a write through one is seen through the
  // other. The type is duplicated because each value destroys its own.
  auto* c = new t_extern_idstruct(nullptr, m_type ? m_type->copy() : nullptr, m_value, m_owned);
  const t_extern_struct_type* s = getStruct();
  // The constructor could only mark the fields all given or all absent, so the real state is
  // copied flag by flag.
  for (int k = 0; s && k < s->getFlagstbl_size(); ++k) c->m_flags[size_t(k)] = m_flags[size_t(k)];
  return c;
}

int t_extern_idstruct::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  const t_extern_struct_type* s = checked("t_extern_idstruct::Vdisplay_resume");
  if (getName()) zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(102), getName());
  s->display(f, m_type->getName(), m_value, m_flags.get());
  return 1;
}

int t_extern_idstruct::Vdisplay_resume_tex(t_cctx*, FILE* f) const {
  const t_extern_struct_type* s = checked("t_extern_idstruct::Vdisplay_resume_tex");
  if (getName()) {
    render_tex_unsafe(f, getName());
    fputs(" = ", f);
  }
  s->display_tex(f, m_type->getName(), m_value, m_flags.get());
  return 1;
}

int t_extern_idstruct::Vdisplay_resume_ml(t_cctx*, FILE* f) const {
  const t_extern_struct_type* s = checked("t_extern_idstruct::Vdisplay_resume_ml");
  fputs("<p><table style=\"border: 0px\"><tr style=\"border: 0px\">\n", f);
  if (getName()) {
    fputs("<td class=\"topalign\">", f);
    render_ml_unsafe(f, getName());
    fputs("</td><td class=\"topalign\">=</td><td style=\"border: 0px\">", f);
  }
  s->display_ml(f, m_type->getName(), m_value, m_flags.get());
  // The cell was opened only for a named value, so its closing tag depends on the same test.
  if (getName()) fputs("</td>", f);
  fputs("</tr></table></p>\n", f);
  return 1;
}

int t_extern_idstruct::Vinarray_display_resume(t_cctx*, FILE* f) const {
  checked("t_extern_idstruct::Vinarray_display_resume")->display(f, m_type->getName(), m_value, m_flags.get());
  return 1;
}

int t_extern_idstruct::Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname,
                                                const t_accessor* acc, int n) const {
  const t_extern_struct_type* s = getStruct();
  // Only a single field name is handled here; any other accessor, and a value without a structure,
  // goes to the base class.
  if (n != 1 || !s || acc->getkind() != t_accessor::k_fieldname)
    return t_idcommon::Vdisplay_resume_accessor(cctx, f, printedname, acc, n);
  // display_field takes a null-terminated path of names, here of length one.
  const char* const path[] = {acc->getFieldname(), nullptr};
  s->display_field(f, printedname, m_value, m_flags.get(), path);
  return 1;
}

void t_extern_idstruct::Vstat(t_cctx* cctx, FILE* f) const {
  // Called only for its internal error; the structure itself is not needed.
  checked("t_extern_idstruct::Vstat");
  zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(99), nameor(getName()));
}

void t_extern_idstruct::Vstatall(t_cctx* cctx, FILE* f) const {
  zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(180), nameor(getName()), m_type ? m_type->getName() : "");
}

const char* t_extern_idstruct::Vgettypename() const { return zlk_getmsginfo(100); }

int t_extern_idstruct::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  *details = zlk_strdup(m_type ? m_type->getName() : "");
  return 1;
}

t_idcommon* t_extern_idstruct::Vextract(t_cctx* cctx, const char* field, bool& isnew) {
  const t_extern_struct_type* s = getStruct();
  // A missing structure gives an empty result, so the single test below covers both a value
  // without a type and an unknown field.
  const t_extern_field found = s ? s->searchField(field) : t_extern_field{};
  const char* type = m_type ? m_type->getName() : "";
  if (!found.field) {
    zlk_runerror(cctx, 617, type, field);
    return nullptr;
  }
  // The record is copied because the definition is shared and must keep its own offsets. The
  // copy's gap becomes the offset from the start of the whole value: a field at 8 in a nested
  // structure placed at 16 is read at 24.
  t_externfunc_argtype at = *found.field;
  at.gap = found.offset;
  absrun_enum tag = kr_end;
  absrun_data data{};
  // A field past 2^63 reads as a number object already.
  const bool read = m_value && s->getFrom_mem(tag, data, m_value, at);
  // A plain number read from memory is turned into an object here, since the caller expects one.
  // Whatever is still not an object afterwards is refused.
  if (!read || (tag != kr_opaque && !tree_default2opaque_run(cctx, &tag, &data)) ||
      (tag != kr_opaque && tag != kr_nd_opaque)) {
    // kr_end means nothing was read, so there is nothing to release.
    if (tag != kr_end) tree_run_cleanres(tag, &data);
    // A failed conversion may have reported its own error, which is kept.
    if (!zlk_errorflag()) zlk_runerror(cctx, 514, type, field);
    return nullptr;
  }
  // Tells the caller whether it received a new object or, with kr_nd_opaque, one that it does not
  // own.
  isnew = tag == kr_opaque;
  return data.obj;
}

bool t_extern_idstruct::Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const {
  // With no accessor left there is nothing to check.
  if (n == 0) return true;
  if (n != 1 || acc->getkind() != t_accessor::k_fieldname) return t_idcommon::Vsupport_extract(cctx, acc, n);
  const t_extern_struct_type* s = getStruct();
  if (!s || !s->searchField(acc->getFieldname()).field) {
    zlk_runerror(cctx, 617, m_type ? m_type->getName() : "", acc->getFieldname());
    return false;
  }
  acc->setidc(nullptr);
  return true;
}

bool t_extern_idstruct::Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool valuetemporary) {
  const t_extern_struct_type* s = getStruct();
  const char* type = m_type ? m_type->getName() : "";
  const char* field = acc->getkind() == t_accessor::k_fieldname ? acc->getFieldname() : "";
  // Only a single accessor is looked up, so an assignment through a longer chain ends in error
  // 617.
  const t_extern_field found = s && n == 1 ? s->searchField(field) : t_extern_field{};
  bool ok = false;
  if (!found.field) {
    zlk_runerror(cctx, 617, type, field);
  } else {
    t_externfunc_argtype at = *found.field;
    at.gap = found.offset;
    // The tests run in order, so setTo_mem is reached only with memory to write to and a numeric
    // value.
    ok = m_value && value && value->getFlag() == IDF_CONSTANTE && s->setTo_mem(m_value, value, at);
    // a value out of the field's range is reported as such
    if (!ok && !zlk_errorflag()) zlk_runerror(cctx, 514, type, field);
  }
  // A temporary value is consumed on failure as well as on success, so the caller must not use it
  // afterwards.
  if (valuetemporary && value) value->Vdelete();
  return ok;
}

void t_extern_idstruct::Vdebug(FILE* f) const {
  fprintf(f, "{ idstruct (this=%p) %p de type %s }\n", static_cast<const void*>(this),
          static_cast<const void*>(m_type), m_type ? m_type->getName() : "");
  if (const t_extern_struct_type* s = getStruct()) s->display(zlk_getstdout(), m_type->getName(), m_value, m_flags.get());
}

// ---------------------------------------------------------------- registration

void idopac_vtableinit() { zlk_idcommontmpl_vtable_init<t_idopac>(149, 0); }
void idstruct_vtableinit() { zlk_idcommontmpl_vtable_init<t_extern_idstruct>(150, 0); }
