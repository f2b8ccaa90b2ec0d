// Base class of every script value. The interpreter never looks inside a
// value: it asks it through these virtual operations, whose defaults either
// do the generic work or report the numbered error for an unsupported
// operation (releasing consumed temporaries and returning a failure result).
//
// The order of the virtual operations is part of the binary interface with
// extension libraries: append, never insert.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/objects/absrun_enum.h"
#include "runtime/objects/c_element_types.h"
#include "runtime/objects/idflag.h"
#include "runtime/containers/tabnum_borne.h"

// Gives each script value a name pointer and a short type flag, and routes the work on it through
// one long table of virtual operations. The non-virtual members are thin helpers over that table:
// zero_p asks two scalar queries, for instance, and the callable form of export_str_common
// forwards to the function-pointer form. Ownership travels beside the operands as temporary flags:
// an operand flagged as temporary belongs to the operation that receives it, and zlk_id_drop
// releases it through Vdelete. The flag also decides which class a pointer may be cast to, so it
// has to agree with the real class of the object.
class t_cctx;
class t_accessor;
class t_variable;
class t_ordre;
struct couple;
struct list_varval;
struct list_varcoef;
struct list_tabnum_borne;
struct filenum_write_format;
struct SCSCP_stFileclient;
struct SCSCP_omnode_t;

class t_idcommon {
 public:
  // The int32_t base pins the size to four bytes, so this argument has the same width on both
  // sides of the extension interface.
  enum t_estatoption : int32_t { estat_none = 0, estat_puismin = 1, estat_puismax = 2 };
  enum esum_method : int32_t { esum_plain = 0, esum_kahan = 1, esum_sort = 2 };

  // The name pointer is stored, never copied.
  t_idcommon(const char* name, short flag) : m_name(const_cast<char*>(name)), m_flag(flag) {}
  // Takes a pointer, so it is not the C++ copy constructor; other is dereferenced at once and must
  // not be null. Both objects then point to the same name characters, so whoever frees that text
  // must first make sure the other object no longer uses it.
  explicit t_idcommon(const t_idcommon* other) : m_name(other->m_name), m_flag(other->m_flag) {}

  const char* getName() const { return m_name; }
  // Writing through the result is valid only if the text given to the constructor or setName was
  // writable: both cast const away, and a string literal must not be modified.
  char* getWritableName() { return m_name; }
  // Swaps the pointer only. The former text is not released here, so an owner must keep its own
  // hold on it or free it beforehand, and the new text must live as long as the object uses it.
  void setName(const char* name) { m_name = const_cast<char*>(name); }
  short getFlag() const { return m_flag; }
  // Changes the flag but not the class: the virtual operations stay those of the constructed
  // object. Code that tests the flag and then does a static_cast relies on the two agreeing.
  void setFlag(short f) { m_flag = f; }
  // Exact comparison, with no notion of inheritance: an object flagged IDF_VECDBL (9) answers
  // false to is(IDF_TABLEAU), which is 7. Visderived is the virtual question.
  bool is(short f) const { return m_flag == f; }
  void deleteName();
  void destroy();
  t_idcommon* create_or_use(bool temporary);
  // Visinteger comes first because Vgetinteger has a meaning only for a value that says it is an
  // integer; the && skips the second call otherwise. An integer 0 gives true, an integer 5 gives
  // false, and a value that does not call itself an integer gives false even if it is numerically
  // zero.
  bool zero_p() const { return Visinteger() && Vgetinteger() == 0; }
  // Never comes back, so an operation that ends in this call needs no return value after it.
  [[noreturn]] void iceerror(const char* operation) const;
  void display_resume_render(t_cctx* cctx, FILE* f) const;
  void afftab_render(t_cctx* cctx, FILE* f) const;
  void statopt(t_cctx* cctx, FILE* f, int n, const char** words) const;
  // Captures what fn(data, cctx, stream) writes into a new malloc'ed text.
  char* export_str_common(void (*fn)(void*, t_cctx*, FILE*), void* data) const;
  // Pass the callable as a temporary, such as a lambda written in the call. For a named variable F
  // deduces to a reference type, and the F* used below cannot be formed.
  template <class F>
  char* export_str_common(F&& f) const {
    // A lambda without captures converts to the plain function pointer that the other overload
    // wants, so f itself has to travel as the void* data and be cast back to the same F*. Its
    // address is good only during this call; it must not be kept for later.
    return export_str_common([](void* d, t_cctx* c, FILE* s) { (*static_cast<F*>(d))(c, s); },
                             static_cast<void*>(&f));
  }
  // Vexport_str() as a new anonymous string object; null when it gave no text.
  t_idcommon* export_str_idc_common() const;
  t_idcommon* extract(t_cctx* cctx, tabnum_borne r, bool& isnew);
  t_idcommon* extract(t_cctx* cctx, list_tabnum_borne* l, bool& isnew);

  // 1. Destruction, copy and value access
  virtual ~t_idcommon();
  virtual t_idcommon* Vcopy() const;
  virtual void Vdelete();
  virtual t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const;
  // Not const, unlike Vgetandcopyvalue. Constness is part of the signature, so a derived version
  // that differs in it adds a separate function and leaves the inherited one in the table; writing
  // override makes the compiler catch this.
  virtual t_idcommon* Vgetandcopyvalue_accessor(t_cctx* cctx, t_accessor* acc, int n);
  virtual t_idcommon* Vgetvalue(t_cctx* cctx, absrun_enum& tag);
  virtual t_idcommon* Vupdatevalue(t_cctx* cctx, bool b);
  // 2. Scalar queries
  virtual bool Visinteger() const;
  virtual int Vgetinteger() const;
  // zero_p does not ask this pair: a value that answers true here but false to Visinteger is not
  // reported as zero, even when it holds 0.
  virtual bool Vislonginteger() const;
  virtual long long Vgetlonginteger() const;
  virtual bool Viscplx() const;
  virtual bool Visrealorcplx() const;
  virtual bool Visreal() const;
  virtual double Vgetdbl() const;
  virtual bool Visconvertibletochar() const;
  // 3. Numerical file lines
  virtual int Vwritefile_line(FILE* f, unsigned long long line) const;
  // fmt is a reference to the caller's pointer, so an override can set it on one line and find it
  // again on the next if the caller passes the same variable.
  virtual int Vwritefmtfile_line(FILE* f, filenum_write_format*& fmt, unsigned long long line) const;
  virtual int Vwritefile_getlinemax() const;
  virtual int Vwritefile_getcolmax() const;
  // 4. Export
  virtual t_idcommon* Vexport_strfmt_idc(const char* format) const;
  virtual t_idcommon* Vexport_str_idc() const;
  // Shares its name with the non-virtual string form below. A class that overrides this one hides
  // the other in its own scope, so call the string form through a t_idcommon pointer.
  virtual int Vexport_msgfmt(FILE* f, const char* format) const;
  // Appends Vexport_strfmt(format) to the string object s; whether a text was made.
  int Vexport_msgfmt(t_idcommon* s, const char* format) const;
  virtual char* Vexport_strfmt(const char* format) const;
  virtual char* Vexport_str() const;
  virtual int Vexport_texfile(t_cctx* cctx, FILE* f) const;
  virtual int Vexport_mlfile(t_cctx* cctx, FILE* f) const;
  virtual int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const;
  virtual t_idcommon* Vimport_openmath(t_cctx* cctx, SCSCP_stFileclient** client, SCSCP_omnode_t*& node);
  virtual int Vexport_fortranfile(t_cctx* cctx, FILE* f) const;
  virtual int Vexport_cfile(t_cctx* cctx, FILE* f) const;
  // 5. Display and description
  virtual int Vdisplay_resume(t_cctx* cctx, FILE* f) const;
  virtual int Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const;
  virtual int Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const;
  virtual int Vinarray_display_resume(t_cctx* cctx, FILE* f) const;
  virtual int Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                                       int n) const;
  virtual void Vstat(t_cctx* cctx, FILE* f) const;
  virtual void Vstatopt(t_cctx* cctx, FILE* f, t_estatoption opt) const;
  virtual void Vstatall(t_cctx* cctx, FILE* f) const;
  virtual const char* Vgettypename() const;
  // The kind as a message names it (typeof prints Vgettypename).
  const char* getkindword() const;
  virtual int Vinspect(const char** name, const char** typname, char** details) const;
  // 6. Dependences and bookkeeping
  virtual int Vdeletevardep_check(const t_idcommon* v) const;
  virtual int Vdeletevardep(const t_idcommon* v);
  virtual bool Vdependobject() const;
  virtual absrun_enum Vgettypeenum() const;
  virtual absrun_enum Vgetconsttypeenum() const;
  virtual bool Vdependon(const t_idcommon* v) const;
  virtual bool Vdependontype(int flag) const;
  // The two counters differ in type, and overrides must repeat them exactly: unsigned long is 32
  // bits wide on 64-bit Windows and 64 bits on 64-bit Linux.
  virtual void Vbilan_mem(FILE* f, const char* title, unsigned long long& bytes, unsigned long& count) const;
  virtual t_idcommon* Vcoef_tabvar(t_cctx* cctx) const;
  virtual void Vchgodval(const t_ordre* order);
  virtual void VclearDataRaceAccess();
  virtual t_idcommon* Vconvcf(t_cctx* cctx);
  virtual t_idcommon* Vinvconvcf(t_cctx* cctx);
  virtual int Vsize(int a, int b) const;
  // 7. One-operand mathematical functions
  virtual t_idcommon* Vabs(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vaccum(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vacos(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vasin(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vatan(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vcos(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vsin(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vtan(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vcosh(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vsinh(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vtanh(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vacosh(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vasinh(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vatanh(t_cctx* cctx, int temporary);
  virtual t_idcommon* Varg(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vconj(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vexp(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vfac(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vimag(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vlog(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vlog10(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vnint(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vpent(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vreal(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vsqrt(t_cctx* cctx, int temporary);
  virtual t_idcommon* Verf(t_cctx* cctx, int temporary);
  virtual t_idcommon* Verfc(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vsign(t_cctx* cctx, int temporary);
  virtual t_idcommon* Vneg(t_cctx* cctx, int temporary);
  // 8. Calculus, reductions and layout
  virtual t_idcommon* Vderiv(t_cctx* cctx, t_variable* v, int temporary);
  virtual t_idcommon* Vdet(t_cctx* cctx, int temporary, const char* method);
  virtual t_idcommon* Veigenvalues(t_cctx* cctx, int temporary);
  virtual bool Veigenvectors(t_cctx* cctx, t_idcommon** vectors, t_idcommon** values, int temporary);
  virtual t_idcommon* Vhomogene(t_cctx* cctx);
  virtual t_idcommon* Vinvhomogene(t_cctx* cctx);
  virtual t_idcommon* Vhdal(t_cctx* cctx);
  virtual t_idcommon* Vinvhdal(t_cctx* cctx);
  virtual t_idcommon* Vinteg(t_cctx* cctx, t_variable* v, int temporary);
  virtual t_idcommon* Vpuismin(t_cctx* cctx, const t_variable* v) const;
  virtual t_idcommon* Vpuismax(t_cctx* cctx, const t_variable* v) const;
  virtual t_idcommon* Vreverse(t_cctx* cctx, const t_variable* v) const;
  virtual t_idcommon* Vcleancoef(t_cctx* cctx);
  virtual t_idcommon* Vmin(int temporary);
  virtual t_idcommon* Vmax(int temporary);
  virtual t_idcommon* VMINTERME(t_idcommon*& where, int temporary);
  virtual t_idcommon* VMAXTERME(t_idcommon*& where, int temporary);
  virtual t_idcommon* Vreversevnum(t_cctx* cctx, int temporary);
  // temporary is a bool here and an int in the neighbouring operations; an override declared with
  // int would not replace this one.
  virtual t_idcommon* Vsum(t_cctx* cctx, esum_method method, bool temporary);
  virtual t_idcommon* Vinvsereps(t_cctx* cctx, t_variable* v, double eps, int temporary);
  virtual t_idcommon* Vsereps(t_cctx* cctx, t_variable* v, double eps, int temporary);
  virtual t_idcommon* Vcoef_ext(t_cctx* cctx, list_varval* l, int temporary);
  virtual t_idcommon* Vcoef_num(t_cctx* cctx, list_varcoef* l, int temporary);
  virtual bool Vcoef_tab(t_cctx* cctx, const couple* vars, t_idcommon*& r1, t_idcommon*& r2);
  virtual bool Vcoef_tabexp(t_cctx* cctx, const couple* vars, t_idcommon*& r1, t_idcommon*& r2);
  virtual t_idcommon* Vord(t_cctx* cctx);
  virtual bool Vswitchcase(const t_idcommon* value) const;
  virtual void Vresize(unsigned long long n);
  virtual void Vresizecst(unsigned long long n, const t_idcommon* value);
  virtual void Vafftab_std(t_cctx* cctx, FILE* f) const;
  virtual void Vafftab_tex(t_cctx* cctx, FILE* f) const;
  virtual void Vafftab_ml(t_cctx* cctx, FILE* f) const;
  virtual int Vinf(int dim) const;
  virtual int Vsup(int dim) const;
  // 9. Extraction and assignment by accessors
  virtual t_idcommon* Vextract_singlevalue(t_cctx* cctx, int index, bool& isnew);
  virtual t_idcommon* Vextract_multiplevalues(t_cctx* cctx, tabnum_borne r, bool& isnew);
  // Overriding one Vextract overload hides the others in the derived class unless it adds a
  // using-declaration. A bare nullptr as the index is ambiguous between this form and the
  // field-name form, so it needs a cast.
  virtual t_idcommon* Vextract(t_cctx* cctx, const t_idcommon* index, bool& isnew);
  virtual t_idcommon* Vextract_multipledim(t_cctx* cctx, list_tabnum_borne* l, bool& isnew);
  virtual t_idcommon* Vextract_multipledim_ellipsis(t_cctx* cctx, list_tabnum_borne* l, bool& isnew);
  // This and the next eight overloads cover each pairing of a range, a list of ranges and an index
  // object for the two positions: three kinds times three.
  virtual t_idcommon* Vextract(t_cctx* cctx, tabnum_borne a, tabnum_borne b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, tabnum_borne a, list_tabnum_borne* b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, tabnum_borne a, const t_idcommon* b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, list_tabnum_borne* a, tabnum_borne b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, list_tabnum_borne* a, list_tabnum_borne* b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, list_tabnum_borne* a, const t_idcommon* b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, const t_idcommon* a, tabnum_borne b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, const t_idcommon* a, list_tabnum_borne* b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, bool& isnew);
  virtual t_idcommon* Vextract(t_cctx* cctx, const char* field, bool& isnew);
  // Runs before Vmakeelement on the same step. Being const, it leaves the making of an absent
  // element object to that later, non-const call.
  virtual bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const;
  // The object one step of a reference names when the support check left
  // none in it (an element held without an object of its own): made now and
  // recorded in the step; null when the step names no single element.
  virtual t_idcommon* Vmakeelement(t_cctx* cctx, t_accessor* acc);
  virtual bool Vsupport_assignbracket1() const;
  // valuetemporary speaks for value, not for this object: when set, the assignment owns value and
  // the caller must not release it again.
  virtual bool Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool valuetemporary);
  virtual bool Vassignbracket1_multipledim(t_cctx* cctx, const list_tabnum_borne* l, t_idcommon* value,
                                           bool valuetemporary);
  // 10. Algebra
  virtual int Vcoef_leading_totaldegree(t_cctx* cctx) const;
  virtual t_idcommon* Vcoef_modulo_coefnum(t_cctx* cctx, const t_idcommon* m) const;
  virtual t_idcommon* Vcoef_leading_coefnum(t_cctx* cctx) const;
  // With a void return, the two pointers are the only way back to the caller; setting both to null
  // before the call gives them a known state.
  virtual void Vfactorize(t_cctx* cctx, t_idcommon*& factors, t_idcommon*& powers) const;
  // Each operand has its own flag, so one may be handed over while the other stays with the
  // caller.
  virtual t_idcommon* Vfmacleancoef(t_cctx* cctx, t_idcommon* a, int atemporary, t_idcommon* b, int btemporary);
  virtual t_idcommon* Vfmacleancoef_finalize(t_cctx* cctx);
  virtual t_idcommon* Vinvertmatrix(t_cctx* cctx) const;
  virtual t_idcommon* Vtransposematrix(t_cctx* cctx) const;
  virtual t_idcommon* Vtracematrix(t_cctx* cctx) const;
  virtual t_idcommon* Vnorm_infinity() const;
  virtual void Vprimitive_cont(t_cctx* cctx, t_idcommon*& prim, t_idcommon*& cont) const;
  virtual t_idcommon* Vselect(const t_idcommon* cond) const;
  virtual t_idcommon* Vsubst(t_cctx* cctx, const t_idcommon* oldv, const t_idcommon* newv);
  virtual t_idcommon* Vsubstpow(t_cctx* cctx, const t_idcommon* oldv, int n, const t_idcommon* newv, int m);
  virtual t_idcommon* Vsubstvar(t_cctx* cctx, const couple* pairs, int temporary);
  virtual t_idcommon* Vroots_interval(t_cctx* cctx, bool b, t_idcommon*& r, double eps) const;
  virtual t_idcommon* Vsolve_interval(t_cctx* cctx, bool b, t_idcommon*& r, double eps, const couple* vars) const;
  virtual t_idcommon* Vroots_numeric(t_cctx* cctx, bool b, int n, t_idcommon*& r1, t_idcommon*& r2,
                                     t_idcommon*& r3) const;
  virtual t_idcommon* Vsolve_numeric(t_cctx* cctx, bool b, int n, t_idcommon*& r1, t_idcommon*& r2,
                                     t_idcommon*& r3, const couple* vars) const;
  // 11. Series files
  virtual bool Vsave(t_cctx* cctx, const char* filename, const char* s1, const char* s2);
  virtual bool VsaveF(t_cctx* cctx, const char* filename, const char* s1, const char* s2);
  // 12. Copy into one column of a raw C array
#define ZLK_IDCOMMON_COPYCOL(SUFFIX, T) \
  virtual int Vcopytosinglecol_##SUFFIX(T* p, unsigned long long n, int col) const;
  // The list expands the macro once per element type: an entry (X, double) would declare
  // Vcopytosinglecol_X(double* p, ...). The list order is therefore table order too, and a new
  // entry, even at its end, shifts Vupdatename and the operations after it.
  ZLK_C_ELEMENT_TYPES(ZLK_IDCOMMON_COPYCOL)
#undef ZLK_IDCOMMON_COPYCOL
  // 13. Naming and debugging
  virtual void Vupdatename(const char* name);
  // Virtual so that a class can also answer for the flags of classes it builds on, which is()
  // cannot do.
  virtual bool Visderived(short flag) const;
  virtual void Vdebug(FILE* f) const;

 private:
  // Null for an object without a name, as the default constructor of t_idcommon_tmpl makes it, so
  // test it before printing.
  char* m_name;
  // A fixed eIdFlag value or one handed out at registration; t_idcommon_tmpl classes carry 127 if
  // built before that.
  short m_flag;
};

// Releases an operand that an operation received as temporary: it is the
// operation's own to delete.
inline void zlk_id_drop(t_idcommon* o, int temporary) {
  // o is not tested for null: it must be valid when temporary is nonzero, and is not touched when
  // it is 0.
  if (temporary) o->Vdelete();
}
// The two operands of a two-operand operation; keep, the result when it is one
// of them, stays.
inline void zlk_id_drop(t_idcommon* a, int ta, t_idcommon* b, int tb, const t_idcommon* keep = nullptr) {
  // With keep equal to a and both flags set, a survives as the result and only b is deleted. With
  // keep null, each flagged operand goes. a and b must not be one object with both flags set, or
  // Vdelete would run on it twice.
  if (ta && a != keep) a->Vdelete();
  if (tb && b != keep) b->Vdelete();
}

// C linkage keeps the symbol name unmangled, so it can be looked up by its plain name; the three
// output pointers are those of Vinspect.
extern "C" int zlk_id_inspect(const t_idcommon* id, const char** name, const char** typname, char** details);
