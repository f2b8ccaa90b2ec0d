// Defaults of the script value operations.
#include "runtime/objects/idcommon.h"
#include <cstdlib>
#include <cstring>
#include "runtime/renderers/render.h"
#include "runtime/objects/accessor.h"
#include "runtime/objects/chaine.h"
#include "runtime/objects/cctx.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/listvar.h"
#include "runtime/errors/zlk_error.h"

// ---- non-virtual members ----

const char* t_idcommon::getkindword() const { return zlk_kindword(Vgettypename()); }

// Released with free(), so a name has to come from the malloc family. The pointer is reset, which
// makes a second call harmless.
void t_idcommon::deleteName() {
  free(m_name);
  m_name = nullptr;
}

// The name goes first because Vdelete() may end the object. The base destructor does not free
// m_name, so calling Vdelete() alone on a named object leaves the name allocated.
void t_idcommon::destroy() {
  deleteName();
  Vdelete();
}

// Gives the caller an unnamed object to build on. A temporary is handed back as itself, its name
// pointer cleared but not freed; anything else is copied. The result is null when Vcopy() returns
// null.
t_idcommon* t_idcommon::create_or_use(bool temporary) {
  if (temporary) {
    m_name = nullptr;
    return this;
  }
  t_idcommon* r = Vcopy();
  // A class whose copy is the object itself (variables) keeps its name: the
  // name is its key in the identifier table.
  if (r && r != this) r->setName(nullptr);
  return r;
}

// Asks for Vgettypename(), so a class that did not override it ends in error 1010 from that
// default instead of 1110.
void t_idcommon::iceerror(const char* operation) const {
  zlk_iceerror(1110, operation, (int)m_flag, Vgettypename());
}

// Gives 0 for a null context as well as for a context with no renderer, and the callers' switches
// send 0 to the plain form.
static int render_kind(t_cctx* cctx) {
  const t_render* r = cctx ? cctx->getRender() : nullptr;
  return r ? r->getkind() : 0;
}

// Kinds 2 and 4 share the TeX form. Kinds without a case, 0 included, get the plain text.
void t_idcommon::display_resume_render(t_cctx* cctx, FILE* f) const {
  switch (render_kind(cctx)) {
    case 1: Vdisplay_resume_ml(cctx, f); break;
    case 2:
    case 4: Vdisplay_resume_tex(cctx, f); break;
    default: Vdisplay_resume(cctx, f);
  }
}

void t_idcommon::afftab_render(t_cctx* cctx, FILE* f) const {
  switch (render_kind(cctx)) {
    case 1: Vafftab_ml(cctx, f); break;
    case 2:
    case 4: Vafftab_tex(cctx, f); break;
    default: Vafftab_std(cctx, f);
  }
}

// Without words the full statistics are printed. Otherwise the words are combined into one bit
// mask and printed by one call: "puismin" then "puismax" gives estat_puismin | estat_puismax, in
// either order, and a repeated word changes nothing.
void t_idcommon::statopt(t_cctx* cctx, FILE* f, int n, const char** words) const {
  if (n == 0) {
    Vstat(cctx, f);
    return;
  }
  int opt = estat_none;
  // The error flag is part of the loop condition so that an unknown word stops the scan and a
  // single error 607 is reported.
  for (int i = 0; i < n && !zlk_errorflag(); ++i) {
    if (strcmp(words[i], "puismin") == 0) opt |= estat_puismin;
    else if (strcmp(words[i], "puismax") == 0) opt |= estat_puismax;
    else zlk_runerror(cctx, 607, words[i]);
  }
  // Checked after the loop so that nothing is printed from a list of words that was refused part
  // way.
  if (!t_cctx::haveError()) Vstatopt(cctx, f, (t_estatoption)opt);
}

// The text is captured in memory: no file name to guess or race on.
char* t_idcommon::export_str_common(void (*fn)(void*, t_cctx*, FILE*), void* data) const {
  // The writer runs under a context of its own, copied from the current local one but with a
  // standard renderer, so the caller's renderer does not shape the text. Context and renderer both
  // live on this stack frame, so fn must not keep pointers to them. Each way out has to pop the
  // context that was pushed here.
  t_cctx fresh;
  fresh.pushandcopyLocalCctx(t_cctx::getLocalCctx());
  t_renderstd render;
  fresh.setRender(&render);
  char* text = nullptr;
  size_t len = 0;
  // open_memstream allocates the buffer with malloc and sets text and len when the stream is
  // flushed or closed, so text must not be read before fclose. The caller of this method releases
  // the result with free(). If the stream cannot be opened, fn is not run and null is returned.
  FILE* f = open_memstream(&text, &len);
  if (f) {
    try {
      fn(data, &fresh, f);
    } catch (...) {
      // memory refused (error 436): nothing of the text is kept
      fclose(f);
      // Has to follow fclose: until then the stream still uses the buffer, and text may not point
      // to it yet.
      free(text);
      fresh.popLocalCctx();
      throw;
    }
    // Closing flushes the last bytes, so a failure here can mean a truncated text. It is discarded
    // and null returned instead of a partial result.
    if (fclose(f) != 0) {
      free(text);
      text = nullptr;
    }
  }
  fresh.popLocalCctx();
  return text;
}

// The text is handed to cree_chaine and not freed here. A null text gives a null result, with no
// error added at this level.
t_idcommon* t_idcommon::export_str_idc_common() const {
  char* text = Vexport_str();
  return text ? cree_chaine(nullptr, 0, text) : nullptr;
}

// A range (flag 1) goes to the multiple-value form. With another flag, r.first alone is used and
// the rest of the range is ignored. isnew tells the caller whether the result is a fresh object or
// still belongs to this one.
t_idcommon* t_idcommon::extract(t_cctx* cctx, tabnum_borne r, bool& isnew) {
  if (r.flag == 1) return Vextract_multiplevalues(cctx, r, isnew);
  return Vextract_singlevalue(cctx, r.first, isnew);
}

t_idcommon* t_idcommon::extract(t_cctx* cctx, list_tabnum_borne* l, bool& isnew) {
  return Vextract_multipledim(cctx, l, isnew);
}

int zlk_id_inspect(const t_idcommon* id, const char** name, const char** typname, char** details) {
  return id->Vinspect(name, typname, details);
}

// ---- defaults ----

namespace {
// Reports the numeric flag and not the type name on purpose: the default Vgettypename() itself
// ends here, so asking for the name would recurse without end. Being noreturn, it lets the
// defaults with a result type have no return statement.
[[noreturn]] void must_override(const t_idcommon* o, const char* op) { zlk_iceerror(1010, op, (int)o->getFlag()); }
}  // namespace

// 1.
t_idcommon* t_idcommon::Vcopy() const { must_override(this, "t_idcommon::Vcopy()"); }
namespace {
// Innermost owner of the temporaries on this thread; the others follow through m_outer. Each
// thread has its own chain, so deleting a value on one thread does not clear it from owners on
// another.
thread_local t_zlk_id_taken* tl_taken = nullptr;
}  // namespace

// When both operands are the same temporary, as in x*x, it is kept in m_a alone, otherwise
// unwinding would delete it twice. Owners form a stack, so they must be destroyed in the reverse
// order of their construction.
t_zlk_id_taken::t_zlk_id_taken(t_idcommon* a, t_idcommon* b)
    : m_a(a), m_b(b == a ? nullptr : b), m_outer(tl_taken) {
  tl_taken = this;
}

t_zlk_id_taken::~t_zlk_id_taken() {
  // Unlinked before the deletions, so that forget(), called from the destructors of the values,
  // starts at the outer owners and does not walk through this one while it is being destroyed.
  tl_taken = m_outer;
  // each deletion takes the value out of the outer owners as well
  if (m_a) m_a->Vdelete();
  if (m_b) m_b->Vdelete();
}

// Walks the whole chain because nested operations can hold the same value. If an outer mul and an
// inner add both own x and the add deletes x, both entries become null and a later unwinding does
// not delete x again.
void t_zlk_id_taken::forget(const t_idcommon* o) {
  for (t_zlk_id_taken* t = tl_taken; t; t = t->m_outer) {
    if (t->m_a == o) t->m_a = nullptr;
    if (t->m_b == o) t->m_b = nullptr;
  }
}

// Any deletion of a value passes here, which is how an operation can drop its temporaries itself
// while an owner still lists them. With no owner active the cost is one test.
t_idcommon::~t_idcommon() {
  if (tl_taken) t_zlk_id_taken::forget(this);
}

void t_idcommon::Vdelete() { delete this; }
t_idcommon* t_idcommon::Vgetandcopyvalue(t_cctx*) const { return Vcopy(); }

// Returns a value the caller may own, or null. A class has to override Vsupport_extract to reach
// the switch: the default refuses a nonzero n, and n = 0 passes it but then fails the n != 1
// check.
t_idcommon* t_idcommon::Vgetandcopyvalue_accessor(t_cctx* cctx, t_accessor* acc, int n) {
  // Starts as true, so an extraction that does not set it is taken to have built a new object, and
  // no copy is made.
  bool isnew = true;
  t_idcommon* r = nullptr;
  if (!Vsupport_extract(cctx, acc, n)) return nullptr;
  if (n != 1) iceerror("t_idcommon::Vgetandcopyvalue_accessor");
  switch (acc->getkind()) {
    case t_accessor::k_borne: r = extract(cctx, *acc->getBorne(), isnew); break;
    case t_accessor::k_listborne: r = extract(cctx, acc->getListBorne(), isnew); break;
    case t_accessor::k_listborneellipsis: r = Vextract_multipledim_ellipsis(cctx, acc->getListBorne(), isnew); break;
    case t_accessor::k_vnum: r = Vextract(cctx, static_cast<const t_idcommon*>(acc->getVnumIndice()), isnew); break;
    // Indexing by two vectors is refused even when the class accepted the accessor; r stays null
    // and is returned as such.
    case t_accessor::k_vnums: zlk_runerror(cctx, 618, getkindword(), "[VNUMR,VNUMR]"); break;
    case t_accessor::k_fieldname: r = Vextract(cctx, acc->getFieldname(), isnew); break;
    default: zlk_iceerror(1017, "t_idcommon::Vsupport_extract", (int)acc->getkind());
  }
  // A result that is not new is still part of the source object. Without the copy, a caller
  // deleting its value would destroy that part.
  if (!isnew && r) r = r->Vcopy();
  return r;
}

// Returns the object itself, not a copy, with a tag taken from Vgetconsttypeenum(), so a class
// that overrides that method gets its own tag here.
t_idcommon* t_idcommon::Vgetvalue(t_cctx*, absrun_enum& tag) {
  tag = Vgetconsttypeenum();
  return this;
}
t_idcommon* t_idcommon::Vupdatevalue(t_cctx*, bool) { return this; }

// 2.
bool t_idcommon::Visinteger() const { return false; }
// The getters of this group go with the tests beside them: a caller asks Visinteger() first, since
// calling Vgetinteger() on a class that answers false by default is an internal error and not a
// script error.
int t_idcommon::Vgetinteger() const { must_override(this, "t_idcommon::Vgetinteger()"); }
bool t_idcommon::Vislonginteger() const { return false; }
long long t_idcommon::Vgetlonginteger() const { must_override(this, "t_idcommon::Vgetlonginteger()"); }
bool t_idcommon::Viscplx() const { return false; }
bool t_idcommon::Visrealorcplx() const { return false; }
bool t_idcommon::Visreal() const { return false; }
double t_idcommon::Vgetdbl() const { must_override(this, "t_idcommon::Vgetdbl()"); }
bool t_idcommon::Visconvertibletochar() const { return false; }

// 3.
int t_idcommon::Vwritefile_line(FILE*, unsigned long long) const {
  zlk_runerror(23);
  return 0;
}
int t_idcommon::Vwritefmtfile_line(FILE*, filenum_write_format*&, unsigned long long) const {
  zlk_runerror(23);
  return 0;
}
int t_idcommon::Vwritefile_getlinemax() const { return -1; }
int t_idcommon::Vwritefile_getcolmax() const { return -1; }

// 4.
t_idcommon* t_idcommon::Vexport_strfmt_idc(const char*) const {
  zlk_runerror(582, getkindword());
  return nullptr;
}
t_idcommon* t_idcommon::Vexport_str_idc() const {
  zlk_runerror(582, getkindword());
  return nullptr;
}
// Unlike the neighbouring exports, this raises no error: 0 merely says that nothing was written,
// and the caller has to test it.
int t_idcommon::Vexport_msgfmt(FILE*, const char*) const { return 0; }

// s must really be a t_chaine, as the cast is unchecked. The formatted text is appended to it and
// then released with free(), so an override of Vexport_strfmt must return malloc memory. Returns 1
// when text was appended, 0 when there was none.
int t_idcommon::Vexport_msgfmt(t_idcommon* s, const char* format) const {
  char* t = Vexport_strfmt(format);
  if (!t) return 0;
  static_cast<t_chaine*>(s)->Strcat(t);
  free(t);
  return 1;
}
char* t_idcommon::Vexport_strfmt(const char*) const {
  zlk_runerror(582, getkindword());
  return nullptr;
}
char* t_idcommon::Vexport_str() const {
  zlk_runerror(582, getkindword());
  return nullptr;
}
int t_idcommon::Vexport_texfile(t_cctx*, FILE*) const {
  zlk_runerror(561);
  return 0;
}
int t_idcommon::Vexport_mlfile(t_cctx*, FILE*) const {
  zlk_runerror(109);
  return 0;
}
// A value without an OpenMath form may reach a writer from a peer's call: a
// run-time error, and nothing written.
int t_idcommon::Vexport_openmath(t_cctx*, SCSCP_stFileclient**) const {
  zlk_runerror(516, "export_openmath", getkindword());
  return 0;
}
t_idcommon* t_idcommon::Vimport_openmath(t_cctx*, SCSCP_stFileclient**, SCSCP_omnode_t*&) {
  zlk_runerror(516, "import_openmath", getkindword());
  return nullptr;
}
int t_idcommon::Vexport_fortranfile(t_cctx*, FILE*) const {
  zlk_runerror(559);
  return 0;
}
int t_idcommon::Vexport_cfile(t_cctx*, FILE*) const {
  zlk_runerror(560);
  return 0;
}

// 5.
int t_idcommon::Vdisplay_resume(t_cctx*, FILE*) const { must_override(this, "t_idcommon::Vdisplay_resume()"); }
// The TeX and ML forms fall back on the plain one through a virtual call, so overriding
// Vdisplay_resume() is enough for a class with a single form.
int t_idcommon::Vdisplay_resume_tex(t_cctx* c, FILE* f) const { return Vdisplay_resume(c, f); }
int t_idcommon::Vdisplay_resume_ml(t_cctx* c, FILE* f) const { return Vdisplay_resume(c, f); }
int t_idcommon::Vinarray_display_resume(t_cctx*, FILE*) const {
  must_override(this, "t_idcommon::Vinarray_display_resume()");
}
// The accessor is ignored and printedname is expected to hold the full text to show. The returned
// number comes from Vinarray_display_resume() and does not count the "name = " prefix.
int t_idcommon::Vdisplay_resume_accessor(t_cctx* c, FILE* f, const char* printedname, const t_accessor*, int) const {
  fprintf(f, "%s = ", printedname);
  return Vinarray_display_resume(c, f);
}
void t_idcommon::Vstat(t_cctx*, FILE*) const { must_override(this, "t_idcommon::Vstat()"); }
// The options are dropped: a class that does not override this prints its full Vstat() whatever
// words the script gave.
void t_idcommon::Vstatopt(t_cctx* c, FILE* f, t_estatoption) const { Vstat(c, f); }
void t_idcommon::Vstatall(t_cctx* c, FILE* f) const { Vstat(c, f); }
// Required of each class in practice: getkindword() calls it, and most error messages below use
// getkindword(). Without an override those run-time errors turn into internal error 1010.
const char* t_idcommon::Vgettypename() const { must_override(this, "t_idcommon::Vgettypename()"); }
int t_idcommon::Vinspect(const char**, const char**, char**) const { must_override(this, "t_idcommon::Vinspect()"); }

// 6.
int t_idcommon::Vdeletevardep_check(const t_idcommon*) const { return 0; }
int t_idcommon::Vdeletevardep(const t_idcommon*) { return 0; }
bool t_idcommon::Vdependobject() const { return false; }
absrun_enum t_idcommon::Vgettypeenum() const { return kr_opaque; }
absrun_enum t_idcommon::Vgetconsttypeenum() const { return kr_nd_opaque; }
bool t_idcommon::Vdependon(const t_idcommon*) const { return false; }
bool t_idcommon::Vdependontype(int) const { return false; }
void t_idcommon::Vbilan_mem(FILE*, const char*, unsigned long long&, unsigned long&) const {}
t_idcommon* t_idcommon::Vcoef_tabvar(t_cctx*) const { return nullptr; }
void t_idcommon::Vchgodval(const t_ordre*) {}
void t_idcommon::VclearDataRaceAccess() {}
// Returns the receiver itself. A caller must compare the result with its source before deleting
// either one.
t_idcommon* t_idcommon::Vconvcf(t_cctx*) { return this; }
t_idcommon* t_idcommon::Vinvconvcf(t_cctx*) { return this; }
int t_idcommon::Vsize(int, int) const {
  zlk_runerror(610);
  return -1;
}

// 7.
#define ZLK_UNARY_DEFAULT(NAME, ERR)                       \
  t_idcommon* t_idcommon::NAME(t_cctx*, int temporary) { \
    zlk_runerror(ERR);                                   \
    zlk_id_drop(this, temporary);                            \
    return nullptr;                                      \
  }
// Each default reports its error and then drops the receiver if it is temporary, so a caller that
// passed temporary must not touch the object again, even after a null result. The drop comes last
// because the object may no longer exist afterwards. Vneg reports 210, the others 209.
ZLK_UNARY_DEFAULT(Vabs, 209)
ZLK_UNARY_DEFAULT(Vaccum, 209)
ZLK_UNARY_DEFAULT(Vacos, 209)
ZLK_UNARY_DEFAULT(Vasin, 209)
ZLK_UNARY_DEFAULT(Vatan, 209)
ZLK_UNARY_DEFAULT(Vcos, 209)
ZLK_UNARY_DEFAULT(Vsin, 209)
ZLK_UNARY_DEFAULT(Vtan, 209)
ZLK_UNARY_DEFAULT(Vcosh, 209)
ZLK_UNARY_DEFAULT(Vsinh, 209)
ZLK_UNARY_DEFAULT(Vtanh, 209)
ZLK_UNARY_DEFAULT(Vacosh, 209)
ZLK_UNARY_DEFAULT(Vasinh, 209)
ZLK_UNARY_DEFAULT(Vatanh, 209)
ZLK_UNARY_DEFAULT(Varg, 209)
ZLK_UNARY_DEFAULT(Vconj, 209)
ZLK_UNARY_DEFAULT(Vexp, 209)
ZLK_UNARY_DEFAULT(Vfac, 209)
ZLK_UNARY_DEFAULT(Vimag, 209)
ZLK_UNARY_DEFAULT(Vlog, 209)
ZLK_UNARY_DEFAULT(Vlog10, 209)
ZLK_UNARY_DEFAULT(Vnint, 209)
ZLK_UNARY_DEFAULT(Vpent, 209)
ZLK_UNARY_DEFAULT(Vreal, 209)
ZLK_UNARY_DEFAULT(Vsqrt, 209)
ZLK_UNARY_DEFAULT(Verf, 209)
ZLK_UNARY_DEFAULT(Verfc, 209)
ZLK_UNARY_DEFAULT(Vsign, 209)
ZLK_UNARY_DEFAULT(Vneg, 210)
ZLK_UNARY_DEFAULT(Vreversevnum, 209)
#undef ZLK_UNARY_DEFAULT

// 8.
t_idcommon* t_idcommon::Vderiv(t_cctx*, t_variable*, int temporary) {
  zlk_runerror(483);
  zlk_id_drop(this, temporary);
  return nullptr;
}
t_idcommon* t_idcommon::Vdet(t_cctx*, int, const char*) {
  zlk_runerror(577, getkindword());
  return nullptr;
}
t_idcommon* t_idcommon::Veigenvalues(t_cctx*, int) {
  zlk_runerror(578, getkindword());
  return nullptr;
}
// vectors must not be null, while values may be. Both results are cleared so that a caller can
// release them without checking the return value.
bool t_idcommon::Veigenvectors(t_cctx*, t_idcommon** vectors, t_idcommon** values, int) {
  zlk_runerror(579, getkindword());
  *vectors = nullptr;
  if (values) *values = nullptr;
  return false;
}

// ARGS is the whole parenthesised parameter list and CONST is left empty for non-const members.
// WORD is the operation's name shown in error 516. None of these members takes a temporary flag,
// so the receiver is left alone.
#define ZLK_WORD_DEFAULT(NAME, WORD, ARGS, CONST) \
  t_idcommon* t_idcommon::NAME ARGS CONST {       \
    zlk_runerror(516, WORD, getkindword());      \
    return nullptr;                               \
  }
ZLK_WORD_DEFAULT(Vhomogene, "homogene", (t_cctx*), )
ZLK_WORD_DEFAULT(Vinvhomogene, "invhomogene", (t_cctx*), )
ZLK_WORD_DEFAULT(Vhdal, "hdal", (t_cctx*), )
ZLK_WORD_DEFAULT(Vinvhdal, "invhdal", (t_cctx*), )
ZLK_WORD_DEFAULT(Vord, "ord", (t_cctx*), )
ZLK_WORD_DEFAULT(Vpuismin, "puismin", (t_cctx*, const t_variable*), const)
ZLK_WORD_DEFAULT(Vpuismax, "puismax", (t_cctx*, const t_variable*), const)
ZLK_WORD_DEFAULT(Vreverse, "reverse", (t_cctx*, const t_variable*), const)
ZLK_WORD_DEFAULT(Vcoef_leading_coefnum, "__coef_leading_coefnum__", (t_cctx*), const)
ZLK_WORD_DEFAULT(Vcoef_modulo_coefnum, "__coef_modulo_coefnum__", (t_cctx*, const t_idcommon*), const)
ZLK_WORD_DEFAULT(Vnorm_infinity, "__coef_norm_infinity__", (), const)
#undef ZLK_WORD_DEFAULT

t_idcommon* t_idcommon::Vinteg(t_cctx*, t_variable*, int temporary) {
  zlk_runerror(484);
  zlk_id_drop(this, temporary);
  return nullptr;
}
t_idcommon* t_idcommon::Vcleancoef(t_cctx*) { return this; }
t_idcommon* t_idcommon::Vmin(int temporary) {
  zlk_runerror(209);
  zlk_id_drop(this, temporary);
  return nullptr;
}
t_idcommon* t_idcommon::Vmax(int temporary) {
  zlk_runerror(209);
  zlk_id_drop(this, temporary);
  return nullptr;
}
// The reference argument is not written here, so a caller cannot count on its value after a null
// result unless it set it beforehand.
t_idcommon* t_idcommon::VMINTERME(t_idcommon*&, int temporary) {
  zlk_runerror(528, getkindword());
  zlk_id_drop(this, temporary);
  return nullptr;
}
t_idcommon* t_idcommon::VMAXTERME(t_idcommon*&, int temporary) {
  zlk_runerror(528, getkindword());
  zlk_id_drop(this, temporary);
  return nullptr;
}
// getkindword() is read for the message before the drop; in the other order it could be called on
// a deleted object.
t_idcommon* t_idcommon::Vsum(t_cctx*, esum_method, bool temporary) {
  zlk_runerror(516, "sum", getkindword());
  zlk_id_drop(this, temporary);
  return nullptr;
}
// Here and in Vsereps the value is left unchanged without an error: a temporary comes back as
// itself, anything else as an unnamed copy.
t_idcommon* t_idcommon::Vinvsereps(t_cctx*, t_variable*, double, int temporary) {
  return create_or_use(temporary != 0);
}
t_idcommon* t_idcommon::Vsereps(t_cctx*, t_variable*, double, int temporary) {
  return create_or_use(temporary != 0);
}
// Takes over the list l as well as a temporary receiver. An override must release l too, since the
// caller cannot tell which version ran. Vcoef_num treats its own list in the same way.
t_idcommon* t_idcommon::Vcoef_ext(t_cctx*, list_varval* l, int temporary) {
  zlk_runerror(516, "coef_ext", getkindword());
  delete_listvarval(l);
  zlk_id_drop(this, temporary);
  return nullptr;
}
t_idcommon* t_idcommon::Vcoef_num(t_cctx*, list_varcoef* l, int temporary) {
  zlk_runerror(516, "coef_num", getkindword());
  delete_listvarcoef(l);
  zlk_id_drop(this, temporary);
  return nullptr;
}
bool t_idcommon::Vcoef_tab(t_cctx*, const couple*, t_idcommon*& r1, t_idcommon*& r2) {
  zlk_runerror(516, "coef_tab", getkindword());
  r1 = r2 = nullptr;
  return false;
}
bool t_idcommon::Vcoef_tabexp(t_cctx*, const couple*, t_idcommon*& r1, t_idcommon*& r2) {
  zlk_runerror(516, "coef_tabexp", getkindword());
  r1 = r2 = nullptr;
  return false;
}
bool t_idcommon::Vswitchcase(const t_idcommon*) const { return false; }
void t_idcommon::Vresize(unsigned long long) { zlk_runerror(621, getkindword()); }
void t_idcommon::Vresizecst(unsigned long long, const t_idcommon*) { zlk_runerror(621, getkindword()); }
void t_idcommon::Vafftab_std(t_cctx*, FILE*) const { zlk_runerror(209); }
void t_idcommon::Vafftab_tex(t_cctx* c, FILE* f) const { Vafftab_std(c, f); }
void t_idcommon::Vafftab_ml(t_cctx* c, FILE* f) const { Vafftab_std(c, f); }
int t_idcommon::Vinf(int) const {
  zlk_runerror(51);
  return -1;
}
int t_idcommon::Vsup(int) const {
  zlk_runerror(51);
  return -1;
}

// 9.
t_idcommon* t_idcommon::Vextract_singlevalue(t_cctx*, int, bool&) {
  // isnew is left as the caller set it, here and in Vextract_multiplevalues, so it means nothing
  // when the result is null.
  zlk_runerror(27, getkindword());
  return nullptr;
}
t_idcommon* t_idcommon::Vextract_multiplevalues(t_cctx*, tabnum_borne, bool&) {
  zlk_runerror(27, getkindword());
  return nullptr;
}
t_idcommon* t_idcommon::Vextract(t_cctx*, const t_idcommon* index, bool& isnew) {
  zlk_runerror(623, getkindword(), index->getkindword());
  isnew = false;
  return nullptr;
}
t_idcommon* t_idcommon::Vextract_multipledim(t_cctx*, list_tabnum_borne*, bool& isnew) {
  zlk_runerror(27, getkindword());
  isnew = false;
  return nullptr;
}
// Treats an ellipsis index as an ordinary multi-dimensional one. A class that must tell the two
// apart overrides this.
t_idcommon* t_idcommon::Vextract_multipledim_ellipsis(t_cctx* c, list_tabnum_borne* l, bool& isnew) {
  return Vextract_multipledim(c, l, isnew);
}

namespace {
// The number of message arguments depends on which indices are given: one kind word for the
// object, plus one for each vector index. The text of each error code must expect exactly that
// many.
t_idcommon* extract2_error(const t_idcommon* o, bool& isnew, int err, const t_idcommon* i1, const t_idcommon* i2) {
  if (i1 && i2) zlk_runerror(err, o->getkindword(), i1->getkindword(), i2->getkindword());
  else if (i1 || i2) zlk_runerror(err, o->getkindword(), (i1 ? i1 : i2)->getkindword());
  else zlk_runerror(err, o->getkindword());
  isnew = false;
  return nullptr;
}
}  // namespace

// The nine two-index forms number their errors as 584 + 3 * first + second, with 0 for a range, 1
// for a list of ranges and 2 for a value. A list followed by a value gives 584 + 3 + 2 = 589.
t_idcommon* t_idcommon::Vextract(t_cctx*, tabnum_borne, tabnum_borne, bool& isnew) {
  return extract2_error(this, isnew, 584, nullptr, nullptr);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, tabnum_borne, list_tabnum_borne*, bool& isnew) {
  return extract2_error(this, isnew, 585, nullptr, nullptr);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, tabnum_borne, const t_idcommon* b, bool& isnew) {
  return extract2_error(this, isnew, 586, nullptr, b);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, list_tabnum_borne*, tabnum_borne, bool& isnew) {
  return extract2_error(this, isnew, 587, nullptr, nullptr);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, list_tabnum_borne*, list_tabnum_borne*, bool& isnew) {
  return extract2_error(this, isnew, 588, nullptr, nullptr);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, list_tabnum_borne*, const t_idcommon* b, bool& isnew) {
  return extract2_error(this, isnew, 589, nullptr, b);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, const t_idcommon* a, tabnum_borne, bool& isnew) {
  return extract2_error(this, isnew, 590, a, nullptr);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, const t_idcommon* a, list_tabnum_borne*, bool& isnew) {
  return extract2_error(this, isnew, 591, a, nullptr);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, const t_idcommon* a, const t_idcommon* b, bool& isnew) {
  return extract2_error(this, isnew, 592, a, b);
}
t_idcommon* t_idcommon::Vextract(t_cctx*, const char* field, bool& isnew) {
  zlk_runerror(616, getkindword(), field);
  isnew = false;
  return nullptr;
}

bool t_idcommon::Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const {
  // No accessor means plain access to the value, which is supported; acc is not read in that case.
  if (n == 0) return true;
  static const char* const forms[] = {"[::]", "[::,::]", "[::,::,...]", "[VNUMR]", "[VNUMR,VNUMR]"};
  int k = acc->getkind();
  // The table is indexed by kind - 1, so its order must follow the numbering of the accessor
  // kinds: kind 4 shows forms[3], "[VNUMR]". Adding a kind within 1 to 5 or renumbering them
  // requires changing both.
  if (k >= 1 && k <= 5) zlk_runerror(cctx, 618, getkindword(), forms[k - 1]);
  else if (k == t_accessor::k_fieldname) zlk_runerror(cctx, 616, getkindword(), acc->getFieldname());
  else zlk_iceerror(1017, "t_idcommon::Vsupport_extract", k);
  return false;
}
t_idcommon* t_idcommon::Vmakeelement(t_cctx*, t_accessor*) { return nullptr; }
bool t_idcommon::Vsupport_assignbracket1() const { return false; }
// The value is consumed even though the assignment fails: a temporary value is dropped here, and
// the caller must not release it again.
bool t_idcommon::Vassign(t_cctx* cctx, t_accessor*, int, t_idcommon* value, bool valuetemporary) {
  zlk_runerror(cctx, 624);
  zlk_id_drop(value, valuetemporary);
  return false;
}
bool t_idcommon::Vassignbracket1_multipledim(t_cctx*, const list_tabnum_borne*, t_idcommon* value,
                                             bool valuetemporary) {
  zlk_runerror(562, getkindword());
  zlk_id_drop(value, valuetemporary);
  return false;
}

// 10.
int t_idcommon::Vcoef_leading_totaldegree(t_cctx*) const {
  zlk_runerror(516, "__coef_leading_totaldegree__", getkindword());
  return -1;
}
void t_idcommon::Vfactorize(t_cctx*, t_idcommon*& factors, t_idcommon*& powers) const {
  zlk_runerror(516, "coef_factor", getkindword());
  factors = powers = nullptr;
}
// this + a*b; the object itself is consumed unless it is the result, also
// when the product fails, so that the caller keeps no dangling accumulator.
t_idcommon* t_idcommon::Vfmacleancoef(t_cctx* cctx, t_idcommon* a, int atemporary, t_idcommon* b, int btemporary) {
  // The multiplication takes over a and b when they are temporary, so neither may be used after
  // this call, whether or not it gives a product.
  t_idcommon* p = zlk_id_mul(cctx, a, atemporary, b, btemporary);
  if (!p) {
    Vdelete();
    return nullptr;
  }
  // Both operands are passed as temporary, so the addition consumes the accumulator and the
  // product. That is why the failure path below has no Vdelete(), and why no member of this object
  // may be used from here on. Callers must replace their pointer with the returned one.
  p = zlk_id_add(cctx, this, 1, p, 1);
  if (p) p = p->Vcleancoef(cctx);
  return p;
}
t_idcommon* t_idcommon::Vfmacleancoef_finalize(t_cctx*) { return this; }
t_idcommon* t_idcommon::Vinvertmatrix(t_cctx*) const {
  zlk_runerror(674);
  return nullptr;
}
t_idcommon* t_idcommon::Vtransposematrix(t_cctx*) const {
  zlk_runerror(673);
  return nullptr;
}
t_idcommon* t_idcommon::Vtracematrix(t_cctx*) const {
  zlk_runerror(675);
  return nullptr;
}
void t_idcommon::Vprimitive_cont(t_cctx*, t_idcommon*& prim, t_idcommon*& cont) const {
  zlk_runerror(516, "__coef_primitive_cont__", getkindword());
  prim = cont = nullptr;
}
t_idcommon* t_idcommon::Vselect(const t_idcommon*) const {
  zlk_runerror(550);
  return nullptr;
}
// Both oldv and newv are read for the message and must not be null. The receiver is kept, as there
// is no temporary flag, whereas Vsubstvar drops a temporary one.
t_idcommon* t_idcommon::Vsubst(t_cctx*, const t_idcommon* oldv, const t_idcommon* newv) {
  zlk_runerror(542, getkindword(), oldv->getkindword(), newv->getkindword());
  return nullptr;
}
t_idcommon* t_idcommon::Vsubstpow(t_cctx*, const t_idcommon* oldv, int, const t_idcommon* newv, int) {
  zlk_runerror(542, getkindword(), oldv->getkindword(), newv->getkindword());
  return nullptr;
}
t_idcommon* t_idcommon::Vsubstvar(t_cctx*, const couple*, int temporary) {
  zlk_runerror(40);
  zlk_id_drop(this, temporary);
  return nullptr;
}
t_idcommon* t_idcommon::Vroots_interval(t_cctx* cctx, bool, t_idcommon*&, double) const {
  zlk_runerror(cctx, 651);
  return nullptr;
}
t_idcommon* t_idcommon::Vsolve_interval(t_cctx* cctx, bool, t_idcommon*&, double, const couple*) const {
  zlk_runerror(cctx, 651);
  return nullptr;
}
t_idcommon* t_idcommon::Vroots_numeric(t_cctx* cctx, bool, int, t_idcommon*&, t_idcommon*&, t_idcommon*&) const {
  zlk_runerror(cctx, 597);
  return nullptr;
}
t_idcommon* t_idcommon::Vsolve_numeric(t_cctx* cctx, bool, int, t_idcommon*&, t_idcommon*&, t_idcommon*&,
                                       const couple*) const {
  zlk_runerror(cctx, 597);
  return nullptr;
}

// 11.
bool t_idcommon::Vsave(t_cctx*, const char* filename, const char* s1, const char*) {
  zlk_runerror(341, filename, s1, getkindword());
  return false;
}
bool t_idcommon::VsaveF(t_cctx*, const char* filename, const char* s1, const char*) {
  zlk_runerror(341, filename, s1, getkindword());
  return false;
}

// 12.
#define ZLK_COPYCOL_DEFAULT(SUFFIX, T) \
  int t_idcommon::Vcopytosinglecol_##SUFFIX(T*, unsigned long long, int) const { iceerror("Vcopytosinglecol_" #SUFFIX); }
// Defines one Vcopytosinglecol_ member for each element type in the list, with its own name in the
// error. The bodies have no return statement, so they depend on iceerror() not coming back.
ZLK_C_ELEMENT_TYPES(ZLK_COPYCOL_DEFAULT)
#undef ZLK_COPYCOL_DEFAULT

// 13.
void t_idcommon::Vupdatename(const char* name) { m_name = const_cast<char*>(name); }
// Accepts the exact flag only. A class that should also be recognised under another type's flag
// has to override this.
bool t_idcommon::Visderived(short flag) const { return m_flag == flag; }
void t_idcommon::Vdebug(FILE*) const { must_override(this, "t_idcommon::Vdebug()"); }
