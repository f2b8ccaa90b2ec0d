// Series (type flag 1, "SERIE"): a coefficient with its descriptor, and the
// variable that a dependence link makes stand for it. The value is converted
// to the numeric mode or reordered lazily, when it is read in a context whose
// modes differ from the ones the descriptor recorded.
#pragma once
#include <string>
#include <vector>
#include <cstddef>
#include "series/recpoly/descript.h"
#include "series/values/constante.h"
#include "series/values/idcoef.h"

class t_variable;
struct list_varval;

class t_serie : public t_idcoef {
 public:
  explicit t_serie(const char* name);
  explicit t_serie(std::nullptr_t) : t_serie(static_cast<const char*>(nullptr)) {}
  // descriptoronly: the descriptor is built from c as it is, otherwise c is
  // first put into the context's order; noconversion: c keeps its numbers.
  t_serie(const char* name, coef c, int descriptoronly, int noconversion);
  // c already in the context's order and mode, with the variables of its
  // polynomials and the count of its numbers known: no walk of c.
  t_serie(const char* name, coef c, const std::vector<t_variable*>& vars, long count);
  explicit t_serie(const t_serie* o);
  ~t_serie() override;
  static t_idcommon* Create(char* name);

  void copyfrom(const t_serie& o);
  void reset();
  // release: the value leaves the series (reset); otherwise a view it keeps.
  coef movecoef(int release);
  // Stores c without releasing the old value; the descriptor is rebuilt.
  void set(t_cctx* cctx, coef c);
  // As set, the descriptor only records the modes (accumulation loops).
  void set_fast(t_cctx* cctx, coef c);
  void resetandset(t_cctx* cctx, coef& c);
  // c held without being owned, its descriptor built as it is (t_serieview).
  void set_borrowed(coef c);
  void updatedescripteur(t_cctx* cctx);
  t_serie* create_or_use(bool temporary);

  t_descript* getdescripteur() { return &m_desc; }
  const t_descript* getdescripteur() const { return &m_desc; }
  int getcountvar() const { return m_desc.getcountvar(); }
  t_variable* getvar(int i) const { return m_desc.getvar(i); }
  t_variable* getfirstvar() const { return m_desc.getfirstvar(); }
  bool dependon(const t_variable* v) const { return m_desc.dependon(v); }
  bool dependon(const t_idcommon* v) const;
  bool isordonner(t_cctx* cctx) const { return m_desc.isordonner(cctx); }
  bool haveBH() const { return m_desc.havevarhomog(); }
  int cmp(t_cctx& cctx, const t_serie& o) const { return m_desc.cmp(cctx, o.m_desc); }
  t_variable* getlinkvar() const { return m_linkvar; }
  void setlinkvar(t_variable* v) { m_linkvar = v; }
  int puismin(t_cctx* cctx, const t_variable* x) const;
  int puismax(t_cctx* cctx, const t_variable* x) const;

  // A series whose value became a number continues as a constant of the same
  // name: the series is deleted and the constant returned.
  t_idcommon* convertid();
  void ordonner_nomodenum(t_cctx* cctx);
  void ordonner(t_cctx* cctx);
  // Brings the value in place to the context's modes when they differ.
  void checkcctx(t_cctx* cctx);
  // The summary line; a null name shows the value alone.
  int display_resume(t_cctx* cctx, FILE* f, const char* name) const;

  t_idcommon* Vcopy() const override;
  // homogene(s): the series in place in the block representation.
  t_idcommon* Vhomogene(t_cctx* cctx) override;
  // coef_ext(s, (x, n), ...): the coefficient of the listed powers, unnamed;
  // the list is taken over, a temporary operand becomes the result.
  t_idcommon* Vcoef_ext(t_cctx* cctx, list_varval* l, int temporary) override;
  t_idcommon* Vcoef_num(t_cctx* cctx, list_varcoef* l, int temporary) override;
  t_idcommon* Vinvhomogene(t_cctx* cctx) override;
  t_idcommon* Vhdal(t_cctx* cctx) override;
  t_idcommon* Vinvhdal(t_cctx* cctx) override;
  t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const override;
  t_idcommon* Vgetvalue(t_cctx* cctx, absrun_enum& tag) override;
  t_idcommon* Vupdatevalue(t_cctx* cctx, bool force) override;
  t_idcommon* Vexport_str_idc() const override { return export_str_idc_common(); }
  char* Vexport_str() const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  void Vstatopt(t_cctx* cctx, FILE* f, t_estatoption opt) const override;
  void Vstatall(t_cctx* cctx, FILE* f) const override { Vdisplay_resume(cctx, f); }
  void Vbilan_mem(FILE* f, const char* name, unsigned long long& bytes, unsigned long& count) const override;
  const char* Vgettypename() const override { return "SERIE"; }
  int Vinspect(const char** name, const char** typname, char** details) const override;
  int Vdeletevardep_check(const t_idcommon* v) const override;
  int Vdeletevardep(const t_idcommon* v) override;
  bool Vdependon(const t_idcommon* v) const override;
  void Vchgodval(const t_ordre* o) override { m_desc.chgodval(o); }
  int Vsize(int i, int j) const override;

  t_idcommon* Vabs(t_cctx* cctx, int t) override;
  t_idcommon* Vacos(t_cctx* cctx, int t) override;
  t_idcommon* Vasin(t_cctx* cctx, int t) override;
  t_idcommon* Vatan(t_cctx* cctx, int t) override;
  t_idcommon* Vcos(t_cctx* cctx, int t) override;
  t_idcommon* Vsin(t_cctx* cctx, int t) override;
  t_idcommon* Vtan(t_cctx* cctx, int t) override;
  t_idcommon* Vcosh(t_cctx* cctx, int t) override;
  t_idcommon* Vsinh(t_cctx* cctx, int t) override;
  t_idcommon* Vtanh(t_cctx* cctx, int t) override;
  t_idcommon* Varg(t_cctx* cctx, int t) override;
  t_idcommon* Vconj(t_cctx* cctx, int t) override;
  t_idcommon* Vexp(t_cctx* cctx, int t) override;
  t_idcommon* Vimag(t_cctx* cctx, int t) override;
  t_idcommon* Vlog(t_cctx* cctx, int t) override;
  t_idcommon* Vlog10(t_cctx* cctx, int t) override;
  t_idcommon* Vpent(t_cctx* cctx, int t) override;
  t_idcommon* Vreal(t_cctx* cctx, int t) override;
  t_idcommon* Vsqrt(t_cctx* cctx, int t) override;
  t_idcommon* Verf(t_cctx* cctx, int t) override;
  t_idcommon* Verfc(t_cctx* cctx, int t) override;
  t_idcommon* Vsign(t_cctx* cctx, int t) override;
  t_idcommon* Vneg(t_cctx* cctx, int t) override;
  t_idcommon* Vnint(t_cctx* cctx, int t) override;
  // The derivative by v, unnamed; a temporary operand becomes the result.
  t_idcommon* Vderiv(t_cctx* cctx, t_variable* v, int t) override;
  t_idcommon* Vinteg(t_cctx* cctx, t_variable* v, int t) override;
  t_idcommon* Vpuismin(t_cctx* cctx, const t_variable* v) const override;
  t_idcommon* Vpuismax(t_cctx* cctx, const t_variable* v) const override;
  // The inverse series in v of a series in its first variable (error 328 and
  // null when that variable is not truncated or the series has a constant).
  t_idcommon* Vreverse(t_cctx* cctx, const t_variable* v) const override;
  t_idcommon* Vcleancoef(t_cctx* cctx) override;
  t_idcommon* Vconvcf(t_cctx* cctx) override;
  t_idcommon* Vinvconvcf(t_cctx* cctx) override;
  // this += a*b, the descriptor left provisional until the finalize step.
  t_idcommon* Vfmacleancoef(t_cctx* cctx, t_idcommon* a, int atemporary, t_idcommon* b, int btemporary) override;
  t_idcommon* Vfmacleancoef_finalize(t_cctx* cctx) override;
  int Vexport_texfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_mlfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_fortranfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_cfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const override;
  t_idcommon* Vord(t_cctx* cctx) override;
  bool Vswitchcase(const t_idcommon* v) const override;
  void Vdebug(FILE* f) const override;
  void Vsetcoef(t_cctx* cctx, coef& c) override { resetandset(cctx, c); }
  t_idcommon* Vordvar(t_cctx* cctx) override;
  // The numbers rewritten by powers of eps with the ratio |x|, or folded back.
  t_idcommon* Vsereps(t_cctx* cctx, t_variable* eps, double x, int t) override;
  t_idcommon* Vinvsereps(t_cctx* cctx, t_variable* eps, double x, int t) override;
  // The variable v when the series is exactly v, else null.
  t_variable* check_monomial_x1(t_cctx* cctx) const;
  t_idcommon* Vsubst(t_cctx* cctx, const t_idcommon* x, const t_idcommon* e) override;
  // One variable: the factors and their multiplicities as two arrays, by the
  // factorization the algebra registers; otherwise error 669, both null.
  void Vfactorize(t_cctx* cctx, t_idcommon*& factors, t_idcommon*& powers) const override;
  // A new array of the series' variables in the descriptor's order.
  t_idcommon* Vcoef_tabvar(t_cctx* cctx) const override;
  // x^a replaced by e; b keeps the terms below x^a (negative powers included).
  t_idcommon* Vsubstpow(t_cctx* cctx, const t_idcommon* x, int a, const t_idcommon* e, int b) override;
  // Variables replaced by variables, pairs (x, y) of the list; the result is
  // put back in the context's order.
  t_idcommon* Vsubstvar(t_cctx* cctx, const couple* pairs, int temporary) override;
  t_idcommon* Vroots_interval(t_cctx* cctx, bool b, t_idcommon*& roots, double eps) const override;
  t_idcommon* Vsolve_interval(t_cctx* cctx, bool b, t_idcommon*& roots, double eps, const couple* vars) const override;
  t_idcommon* Vroots_numeric(t_cctx* cctx, bool b, int n, t_idcommon*& r1, t_idcommon*& r2,
                             t_idcommon*& r3) const override;
  t_idcommon* Vsolve_numeric(t_cctx* cctx, bool b, int n, t_idcommon*& r1, t_idcommon*& r2, t_idcommon*& r3,
                             const couple* vars) const override;

  // Readers of binary and formatted series files (the file is closed); null after an error.
  static t_idcommon* load(t_cctx* cctx, FILE* f, const char* filename, const char* version);
  static t_idcommon* loadF(t_cctx* cctx, FILE* f, const char* filename);
  bool Vsave(t_cctx* cctx, const char* filename, const char* name, const char* comment) override;
  bool VsaveF(t_cctx* cctx, const char* filename, const char* name, const char* comment) override;

 private:
  t_variable* m_linkvar = nullptr;
  t_descript m_desc;
};

// A series over a value it only borrows, to read the value's variables and
// degrees: the value is its owner's again when the view ends, and a refusal
// (error 436) while the descriptor is built never frees it.
class t_serieview {
 public:
  explicit t_serieview(coef c) : m_s(nullptr) {
    m_s.set_borrowed(c);
  }
  ~t_serieview() { m_s.movecoef(1); }
  t_serieview(const t_serieview&) = delete;
  t_serieview& operator=(const t_serieview&) = delete;
  t_serie& operator*() { return m_s; }
  t_serie* operator->() { return &m_s; }

 private:
  t_serie m_s;
};

// The variable section of binary series files: N, the names, H, then the
// declared homogeneous count and maximal degree (bytes up to version 5).
// With angles (version 7) the exponentials among them follow (t_angle_record).
int descript_save(const t_descript& d, FILE* f, int32_t declared, int32_t maxdegree, bool angles = false);
// An exponential of a series file: its column, its angle's name, its
// frequency and phase as texts (varang_number_text).
struct t_angle_record {
  int32_t index;
  std::string base, argument, phase;
};
std::vector<t_angle_record> angle_records(const t_descript& d);
// The exponentials of a file read whole into s declared again; one that the
// session's exponentials of its angle hold as a power is replaced by it in s
// (the series returned, s itself or a new one; null after an error); warning
// 1580 names those the session does not take.
t_serie* angle_restore(t_cctx* c, t_variable** table, int32_t count, const std::vector<t_angle_record>& angles,
                       t_serie* s);
// Numbers the variables 0, 1, ... in list order: their column in a series file.
void descript_numbervars(const t_descript& d);
// table (malloc'ed, the caller frees it) receives the count variables by
// file position; 0 when the section cannot be read.
int descript_load(t_cctx* c, FILE* f, const char* version, t_variable**& table, int32_t& count,
                  std::vector<t_angle_record>* angles = nullptr);
// The same for formatted files: the count, then one name a line.
int descript_loadF(t_cctx* c, FILE* f, t_variable**& table, int32_t& count,
                   std::vector<t_angle_record>* angles = nullptr);

// A new series taking c, its descriptor built, without numeric conversion.
t_serie* cree_serie(const char* name, coef c);
t_serie* cree_serie0(const char* name);

// The value a search (coef_ext, coef_num) finds on x, as a new unnamed value;
// a temporary x goes whatever happens, memory refused (error 436) included.
template <class S>
t_idcommon* zlk_serie_searched(t_serie* x, int temporary, S search) {
  coef r;
  try {
    r = search();
  } catch (...) {
    zlk_id_drop(x, temporary);
    throw;
  }
  zlk_id_drop(x, temporary);
  return zlk_idcoef_createid(r);
}
// The same on the constant k's own value, lent to a series for the search
// (t_constante::lendtoserie) and taken back; droplist frees what the search
// would have taken when no series could be lent.
template <class S, class D>
t_idcommon* zlk_constante_searched(t_cctx* cctx, t_constante* k, int temporary, S search, D droplist) {
  t_serie* s;
  try {
    s = k->lendtoserie(cctx);
  } catch (...) {
    droplist();
    zlk_id_drop(k, temporary);
    throw;
  }
  coef r;
  try {
    r = search(s);
  } catch (...) {
    s->movecoef(1);
    s->Vdelete();
    zlk_id_drop(k, temporary);
    throw;
  }
  s->movecoef(1);
  s->Vdelete();
  zlk_id_drop(k, temporary);
  return zlk_idcoef_createid(r);
}

// Euclidean division and gcd cells of the identifier table for series.
bool t_serie_div_euclid_cste(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable* x, t_idcommon*& q,
                             t_idcommon*& r);
bool t_cste_div_euclid_serie(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable* x, t_idcommon*& q,
                             t_idcommon*& r);
bool t_constante_div_euclid(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable* x, t_idcommon*& q,
                            t_idcommon*& r);
bool t_serie_div_euclid_serie(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable* x, t_idcommon*& q,
                              t_idcommon*& r);
t_idcommon* serie_gcd_serie(t_cctx* cctx, t_idcommon* a, int ta, t_idcommon* b, int tb);
void serie_algebra_init();

// The variable when the series is exactly one variable to the power 1, else null.
t_variable* tree_serie_monomial_x1(t_cctx* cctx, t_idcommon* serie);

// How series and constants take the Fourier form, which the Fourier blocks
// above them register at start-up. Without a registrant (a test world without
// start-up) no context has Fourier variables and the Fourier form leaves values
// as they are; the getter lets start-up be checked.
struct t_serie_fourier {
  // The Fourier variables declared in ctx, null when there are none.
  const void* (*getvardeg)(t_cctx* ctx);
  // c (consumed) in the Fourier form of ctx's Fourier variables.
  coef (*coef2cf)(t_cctx* ctx, coef c);
  coef (*convcste)(t_cctx* ctx, coef c);
  // c (consumed) with every Fourier block expanded.
  coef (*cf2coef)(t_cctx* ctx, coef c);
};
void zlk_serie_setfourier(const t_serie_fourier& f);
// The process-wide homogeneous setting as series files hold it, which the
// blocks above register at start-up: its number of variables and maximal
// degree (0 and 0 when none is declared), and its declaration from a file's
// (false after run-time error 231 when an active setting does not fit).
struct t_serie_homogsetting {
  void (*get)(int32_t* nvar, int32_t* degmax);
  bool (*declare)(t_cctx* ctx, int32_t nvar, int32_t degmax);
};
void zlk_serie_sethomogsetting(const t_serie_homogsetting& s);
const t_serie_homogsetting& zlk_serie_gethomogsetting();
// The conversion of a series to the block representation, which the blocks
// above register at start-up.
void zlk_serie_sethomogene(void (*convert)(t_cctx* ctx, t_serie* s));
// The extraction by exponents, registered the same way: the coefficient of the
// listed powers in s, the list taken over.
void zlk_serie_setcoefext(coef (*extract)(t_cctx* ctx, const t_serie* s, list_varval* l));
// The factorization of a polynomial in one variable, which the algebra above
// registers at start-up: two arrays (factors, multiplicities), or null ones
// after a run-time error.
typedef void (*t_serie_factorize_fn)(t_cctx* ctx, const coef* c, t_idcommon*& factors, t_idcommon*& powers);
void zlk_serie_setfactorize(t_serie_factorize_fn f);
// A new array of the n variables, which the arrays above register at start-up.
typedef t_idcommon* (*t_serie_tabvar_fn)(t_variable* const* vars, int32_t n);
void zlk_serie_settabvar(t_serie_tabvar_fn f);
// The way back to the recursive representation, registered the same way.
void zlk_serie_setinvhomogene(void (*convert)(t_cctx* ctx, t_serie* s));
// The ways into and out of the d'Alembert blocks, registered the same way.
void zlk_serie_sethdal(void (*hdal)(t_cctx* ctx, t_serie* s), void (*invhdal)(t_cctx* ctx, t_serie* s));
const t_serie_fourier& zlk_serie_getfourier();

// Writes a series, under its name, as TeX (0), MathML (1), Fortran (2) or C (3):
// the printing layer registers its exporter at start-up.
typedef int (*t_serie_export_fn)(t_cctx* cctx, const t_serie* s, FILE* f, int format);
void zlk_serie_setexporter(t_serie_export_fn f);
