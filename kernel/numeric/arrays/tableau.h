// Script arrays (type flag 7) and variable arrays (8): a rectangular block of
// values of any kind over one or more dimensions, each with its own first
// index, last index and step. The element records are one allocation in
// row-major order (the last dimension varies fastest).
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "coef/coef_numtypes.h"
#include "runtime/records/records.h"

class t_cctx;
class t_vecnum;
struct list_indice;
struct couple;

// One dimension: its bounds, step and index count.
struct list_dim_tab {
  list_dim_tab* next;
  int32_t first;
  int32_t last;
  int32_t step;
  uint64_t count;
};

// A new record {first, last, step} in front of next; the caller has checked
// last >= first and step >= 1.
list_dim_tab* cree_dim_tab(int32_t first, int32_t last, int32_t step, list_dim_tab* next);
list_dim_tab* copy_dim_tab(const list_dim_tab* d);
void delete_dim_tab(list_dim_tab* d);
// 1 when index belongs to the dimension; otherwise error 29 (outside) or 565
// (between two steps) and 0.
int dim_tab_check(int32_t index, const list_dim_tab* d);

// The most dimensions an array may have.
enum { TABLEAU_MAXDIM = 10 };

class t_tableau : public t_idcommon {
 public:
  t_tableau(const char* name, short flag) : t_idcommon(name, flag) {}
  // Anonymous, one dimension 1..n.
  t_tableau(int32_t n, short flag);
  // Adopts the chain and allocates; without keepbounds every dimension is
  // renumbered 1..count.
  t_tableau(const char* name, short flag, int32_t ndim, list_dim_tab* dims, bool keepbounds = true);
  t_tableau(const t_tableau& other);
  ~t_tableau() override;

  static t_idcommon* Create(char* name);
  // The load entries of the series files (tableau_files.cpp): the stream stands
  // after the header and is closed in every case; null after an error.
  static t_idcommon* load(t_cctx* cctx, FILE* f, const char* filename, const char* version);
  static t_idcommon* loadF(t_cctx* cctx, FILE* f, const char* filename);

  int32_t getnbdim() const { return m_nbdim; }
  int32_t getndim() const { return m_nbdim; }
  const list_dim_tab* getdims() const { return m_dims; }
  // The element records; an array held compact gets them here, once.
  list_elt_tab* getelts() const {
    if (iscompact()) expand();
    return m_block;
  }
  list_dim_tab* getdims_owned() { return m_dims; }
  int32_t getSize() const { return m_size; }
  int32_t getdim1() const { return m_dims ? (int32_t)m_dims->count : 0; }
  int32_t getdim2() const { return (int32_t)m_dims->next->count; }
  int32_t getlowerbound1() const { return m_dims->first; }
  int32_t getupperbound1() const { return m_dims->last; }
  const list_dim_tab* findim(int d) const;
  // Forgets the dimensions and the element block (freed by the caller).
  void clearcontents() {
    m_dims = nullptr;
    m_block = nullptr;
    m_size = 0;
  }
  // Adopts the chain (no element block yet); init allocates.
  void setdims(int32_t ndim, list_dim_tab* dims) {
    m_nbdim = ndim;
    m_dims = dims;
  }
  // Allocates the element block for the dimension list (all elements empty)
  // and gives each record its indices. Checked (a shape a script chose): false
  // after run-time error 436, nothing kept; unchecked, running out is fatal.
  bool init(bool checked = false);
  void init(int32_t n);
  // Bounds of the other array (same shape); index lists rebuilt.
  void copy_dim(const t_tableau* other);
  // The value at storage position i (0-based, unchecked).
  t_idcommon* getid(int32_t i) { return getelts()[i].getData(); }
  const t_idcommon* getid(int32_t i) const { return getelts()[i].data; }
  list_elt_tab* getelt(int32_t i) { return &getelts()[i]; }

  // ---- compact storage ----
  // An array of machine numbers may hold them in one block in storage order
  // instead of element records: doubles, or complex doubles. Element k stands
  // for the constant doublcoef(x[k]) or complcoef(z[k]), so that 0.0 is the
  // zero kind and a complex number with no imaginary part a real one, as the
  // records would hold them. The records are made on the first call that
  // needs them (getelts, getelt, getid) and the array stays general from
  // then on; the block stays allocated, unused, until the array goes, so
  // that a reader that took it keeps valid numbers.
  bool iscompact() const { return m_compact.load(std::memory_order_acquire) != nullptr; }
  // Whether the block holds complex doubles (meaningful when compact).
  bool compactcplx() const { return m_compactcplx; }
  // The block, null for a general array.
  const void* compactdata() const { return m_compact.load(std::memory_order_acquire); }
  void* compactdata() { return m_compact.load(std::memory_order_acquire); }
  // Adopts a block of getSize() doubles or complex doubles (malloc'd) for an
  // array of dimensions and no records yet.
  void adoptcompact(void* block, bool cplx);
  // Makes the element records of a compact array.
  void expand() const;
  // Element k of a compact array takes value (a numeric constant), without
  // records: a double array becomes complex for a complex number. Declined
  // (records needed) when the array is not compact, when value is no number
  // the block can stand for, or inside a parallel region, whose per-element
  // write check lives in the records; failed after run-time error 375 or 436.
  enum class t_compactstore { declined, stored, failed };
  t_compactstore storecompact(int64_t k, const t_idcommon* value);
  // Frees the compact block, the current one or the one expand left (the
  // array's end).
  void releasecompact();
  // Becomes one-dimensional 1..(count + n), the old values first.
  void increasesize(int32_t n);
  // Unless keep, every dimension becomes 1..count step 1; values stay.
  void realigntobinf1(bool keep);
  bool havechaine() const;
  // Whether the coefficients of the series, variables and constants among the
  // elements hold only GMP integers and rationals (with their complex forms for
  // QI); false when no element has a coefficient.
  bool isringQ() const;
  bool isringQI() const;
  // Whether every element is a polynomial modulo the prime, and in the residue
  // width, of the first element (through the solvers' hook; false without it).
  bool isringZp() const;
  bool find(const t_idcommon* value, int32_t& position) const;
  bool isdim_compatible(const t_tableau* other) const;
  bool musthavestep1() const;
  t_idcommon* getandcopyvalue(t_cctx* cctx) const;
  t_idcommon* getvalue(t_cctx* cctx, absrun_enum& tag);
  // The summary without newline and name, in a new buffer.
  void display_resume(char*& text) const;
  template <class F>
  void applyall_elt_tab(t_cctx* cctx, F&& f) const {
    for (list_elt_tab* e = getelts(); e; e = e->next) f(cctx, this, e);
  }

  t_idcommon* Vcopy() const override;
  t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const override { return getandcopyvalue(cctx); }
  t_idcommon* Vgetvalue(t_cctx* cctx, absrun_enum& tag) override { return getvalue(cctx, tag); }
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  void Vstatopt(t_cctx* cctx, FILE* f, t_estatoption opt) const override;
  const char* Vgettypename() const override { return "TAB"; }
  void Vbilan_mem(FILE* f, const char* title, unsigned long long& bytes, unsigned long& count) const override;
  t_idcommon* Vcoef_tabvar(t_cctx* cctx) const override;
  t_idcommon* Vconvcf(t_cctx* cctx) override;
  t_idcommon* Vinvconvcf(t_cctx* cctx) override;
  int Vsize(int a, int d) const override;
  int Vinf(int d) const override;
  int Vsup(int d) const override;
  void Vafftab_std(t_cctx* cctx, FILE* f) const override;
  t_idcommon* Vextract_singlevalue(t_cctx* cctx, int index, bool& isnew) override;
  t_idcommon* Vextract_multiplevalues(t_cctx* cctx, tabnum_borne r, bool& isnew) override;
  t_idcommon* Vextract_multipledim(t_cctx* cctx, list_tabnum_borne* l, bool& isnew) override;
  // Copies of the elements of dimension 1 that the index vector lists, as a
  // new array 1..count (the constant 0 for no index).
  t_idcommon* Vextract(t_cctx* cctx, const t_idcommon* index, bool& isnew) override;
  using t_idcommon::Vextract;
  t_idcommon* Vgetandcopyvalue_accessor(t_cctx* cctx, t_accessor* acc, int n) override;
  bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const override;
  int Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                               int n) const override;
  bool Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool valuetemporary) override;
  // A compact array's element named by one step: its records made now.
  t_idcommon* Vmakeelement(t_cctx* cctx, t_accessor* acc) override;
  void Vupdatename(const char* name) override;
  void Vdebug(FILE* f) const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  int Vexport_mlfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const override;
  int Vdeletevardep_check(const t_idcommon* v) const override;
  int Vdeletevardep(const t_idcommon* v) override;
  // The elements whose condition element is the number 1, as a new array
  // 1..count (the constant 0 when none is); tableau_select.cpp.
  t_idcommon* Vselect(const t_idcommon* cond) const override;
  // Matrix algebra (matrix_lapack.cpp, matrix_ops.cpp, matrix_detcoef.cpp).
  t_idcommon* Veigenvalues(t_cctx* cctx, int temporary) override;
  bool Veigenvectors(t_cctx* cctx, t_idcommon** vectors, t_idcommon** values, int temporary) override;
  t_idcommon* Vtracematrix(t_cctx* cctx) const override;
  t_idcommon* Vdet(t_cctx* cctx, int temporary, const char* method) override;
  // The rank through the characteristic polynomial of a symmetric block
  // matrix; -1 after an error (280 when the array has not two dimensions).
  int compute_rank(t_cctx* cctx) const;
  // A system of polynomial equations (one per element) solved for the listed
  // variables, through the solvers the algebra registers (tableau_solvehooks);
  // until then the object model's errors 597 and 651.
  t_idcommon* Vsolve_numeric(t_cctx* cctx, bool realonly, int count, t_idcommon*& roots, t_idcommon*& radii,
                             t_idcommon*& flags, const couple* vars) const override;
  t_idcommon* Vsolve_interval(t_cctx* cctx, bool realonly, t_idcommon*& boxes, double width,
                              const couple* vars) const override;
  bool Vsave(t_cctx* cctx, const char* filename, const char* name, const char* comment) override;
  bool VsaveF(t_cctx* cctx, const char* filename, const char* name, const char* comment) override;

  // Element-wise operations (tableau_apply.cpp): each element by its own
  // operation.
#define ZLK_TAB_UNARY(NAME) t_idcommon* NAME(t_cctx* cctx, int temporary) override;
  ZLK_TAB_UNARY(Vabs) ZLK_TAB_UNARY(Vaccum) ZLK_TAB_UNARY(Vacos) ZLK_TAB_UNARY(Vasin) ZLK_TAB_UNARY(Vatan)
  ZLK_TAB_UNARY(Vcos) ZLK_TAB_UNARY(Vsin) ZLK_TAB_UNARY(Vtan) ZLK_TAB_UNARY(Vcosh) ZLK_TAB_UNARY(Vsinh)
  ZLK_TAB_UNARY(Vtanh) ZLK_TAB_UNARY(Vacosh) ZLK_TAB_UNARY(Vasinh) ZLK_TAB_UNARY(Vatanh) ZLK_TAB_UNARY(Varg)
  ZLK_TAB_UNARY(Vconj) ZLK_TAB_UNARY(Vexp) ZLK_TAB_UNARY(Vfac) ZLK_TAB_UNARY(Vimag) ZLK_TAB_UNARY(Vlog)
  ZLK_TAB_UNARY(Vlog10) ZLK_TAB_UNARY(Vnint) ZLK_TAB_UNARY(Vpent) ZLK_TAB_UNARY(Vreal) ZLK_TAB_UNARY(Vsqrt)
  ZLK_TAB_UNARY(Verf) ZLK_TAB_UNARY(Verfc) ZLK_TAB_UNARY(Vsign) ZLK_TAB_UNARY(Vneg) ZLK_TAB_UNARY(Vreversevnum)
#undef ZLK_TAB_UNARY
  t_idcommon* Vderiv(t_cctx* cctx, t_variable* v, int temporary) override;
  t_idcommon* Vinteg(t_cctx* cctx, t_variable* v, int temporary) override;
  t_idcommon* Vupdatevalue(t_cctx* cctx, bool force) override;
  t_idcommon* Vsubst(t_cctx* cctx, const t_idcommon* oldv, const t_idcommon* newv) override;
  t_idcommon* Vsubstpow(t_cctx* cctx, const t_idcommon* oldv, int n, const t_idcommon* newv, int m) override;
  t_idcommon* Vsubstvar(t_cctx* cctx, const couple* pairs, int temporary) override;
  t_idcommon* Vcoef_ext(t_cctx* cctx, list_varval* l, int temporary) override;
  t_idcommon* Vcoef_num(t_cctx* cctx, list_varcoef* l, int temporary) override;
  t_idcommon* Vcleancoef(t_cctx* cctx) override;
  t_idcommon* Vpuismax(t_cctx* cctx, const t_variable* v) const override;
  t_idcommon* Vpuismin(t_cctx* cctx, const t_variable* v) const override;
  t_idcommon* Vreverse(t_cctx* cctx, const t_variable* v) const override;
  t_idcommon* Vhomogene(t_cctx* cctx) override;
  t_idcommon* Vhdal(t_cctx* cctx) override;
  t_idcommon* Vinvhomogene(t_cctx* cctx) override;
  t_idcommon* Vinvhdal(t_cctx* cctx) override;
  t_idcommon* Vord(t_cctx* cctx) override;
  void Vresize(unsigned long long n) override;
  void Vresizecst(unsigned long long n, const t_idcommon* value) override;
  void Vchgodval(const t_ordre* order) override;
  void VclearDataRaceAccess() override;
  t_idcommon* Vmin(int temporary) override;
  t_idcommon* Vmax(int temporary) override;
  t_idcommon* VMINTERME(t_idcommon*& best, int temporary) override;
  t_idcommon* VMAXTERME(t_idcommon*& best, int temporary) override;
  bool Vdependon(const t_idcommon* v) const override;
  bool Vdependontype(int flag) const override;
  void Vstatall(t_cctx* cctx, FILE* f) const override { Vdisplay_resume(cctx, f); }
  bool Vsupport_assignbracket1() const override { return true; }
  // Numerical text files (filenum_write.cpp): the columns of the elements side
  // by side, or, when an element has no columns of its own, one column whose
  // line L is element L.
  int Vwritefile_getlinemax() const override;
  int Vwritefile_getcolmax() const override;
  int Vwritefile_line(FILE* f, unsigned long long line) const override;
  int Vwritefmtfile_line(FILE* f, filenum_write_format*& fmt, unsigned long long line) const override;
#define ZLK_TAB_COLCOPY(SUFFIX, T) \
  int Vcopytosinglecol_##SUFFIX(T* p, unsigned long long line, int col) const override;
  ZLK_C_ELEMENT_TYPES(ZLK_TAB_COLCOPY)
#undef ZLK_TAB_COLCOPY

  // The statistics listing: the dimensions, then each element's indices and
  // its own statistics.
  void statab(t_cctx* cctx, FILE* f, t_estatoption opt) const;
  // Prints one element as its name, " = " and its value.
  void afftab(t_cctx* cctx, FILE* f, const list_elt_tab& elt) const;

 protected:
  int32_t m_nbdim = 0;
  list_dim_tab* m_dims = nullptr;
  int32_t m_size = 0;
  // The element records (null while compact: getelts makes them).
  mutable list_elt_tab* m_block = nullptr;

 private:
  void rebuildindices();
  mutable std::atomic<void*> m_compact{nullptr};
  mutable void* m_retired = nullptr;
  bool m_compactcplx = false;
};

// The solvers of polynomial systems, which the algebra above this layer owns
// and sets at start-up; a null cell keeps the object model's default error.
struct t_tableau_solvehooks {
  t_idcommon* (*numeric)(t_cctx* cctx, const t_tableau* system, bool realonly, int count, t_idcommon*& roots,
                         t_idcommon*& radii, t_idcommon*& flags, const couple* vars);
  t_idcommon* (*interval)(t_cctx* cctx, const t_tableau* system, bool realonly, t_idcommon*& boxes, double width,
                          const couple* vars);
  // whether b is a polynomial modulo a prime of the same width and prime as a
  bool (*samemodulus)(const t_idcommon* a, const t_idcommon* b);
};
t_tableau_solvehooks& tableau_solvehooks();

// One bound on a one-dimensional array, its omitted ends completed in out;
// error 30, 29, 565, 58 or 390 and false when it does not fit.
bool tableau_check_one(const t_tableau* a, tabnum_borne b, tabnum_borne& out);
// Checks a list of bounds against the dimensions, completing omitted ends in
// place; the index list of the one element it denotes when every bound is a
// single index (the caller frees it), else null; bad is 1 after an error or
// when the count of bounds differs from the count of dimensions.
list_indice* tableau_check_borne_ndim_nelt(const t_tableau* a, list_tabnum_borne* l, int* bad);
// A new array of the kind (7 or 8) holding copies of the elements a checked
// list selects; null after an error.
t_tableau* tableau_extract(t_cctx* cctx, t_tableau* a, list_tabnum_borne* l, short kind);

// The element record of an index tuple (one index per dimension), unchecked.
list_elt_tab* calcul_adr_elt_tab(const t_tableau* array, const list_indice* indices);
// Its storage position.
int64_t tableau_indexposition(const t_tableau* array, const list_indice* indices);
list_elt_tab* Mcalcul_adr_elt_tab(const t_tableau* array, int32_t first, ...);
// The storage position of an index tuple, unchecked.
int64_t tableau_position(const t_tableau* array, const int32_t* indices);

// The product of the dimension counts, or -1 when it passes the signed 32-bit
// element count.
int64_t tableau_countelements(const list_dim_tab* dims);
// The bytes one element of an array of ndim dimensions takes: its record and
// its indices.
uint64_t tableau_eltbytes(int32_t ndim);
t_tableau* cree_tab(const char* name);
// An array of the kind's row (so kind 8 gives a variable array) over the chain,
// all elements empty; null (error given) when there are too many elements.
// The whole request is checked before anything is made: each element's record
// and indices, and the extra bytes per element that the caller then stores in
// it (vectors, variables); what cannot be had is run-time error 375 or 436.
t_tableau* creeinit_tab(short kind, const char* name, int32_t ndim, list_dim_tab* dims, uint64_t extra = 0);
// A new one-dimensional array 1..length, or first..last, of empty elements.
t_tableau* creeinit_tab(int32_t length);
t_tableau* creeinit_tab(int32_t first, int32_t last);
// A new two-dimensional array [first1..last1, first2..last2] of empty elements.
t_tableau* creeinit_tab2D(int32_t first1, int32_t last1, int32_t first2, int32_t last2);
// A compact array of doubles or complex doubles over the chain (adopted):
// with block null a new uninitialised block, null after run-time error 375
// or 436 (the chain freed); otherwise it adopts block (malloc'd, as many
// numbers as the chain counts).
t_tableau* tableau_newcompact(const char* name, int32_t ndim, list_dim_tab* dims, bool cplx, void* block = nullptr);
// Makes each number of a compact block the one its element reads back: a
// zero of either sign is +0.0, and a complex number with a zero imaginary
// part has +0.0 there (and in its real part when that is zero).
void tableau_compactcanonical(t_tableau* array);
// Whether the constant c can stand in a compact block of doubles (cplx
// false) or complex doubles (true) and come back as the same coefficient:
// the zero kind, a non-zero double, or for the complex block a complex
// double with a non-zero imaginary part. The number in x.
bool tableau_compactnumber(const coef& c, bool cplx, complexe& x);
// The element value of compact element k: a new constant.
coef tableau_compactcoef(const t_tableau* array, int64_t k);
// The same read safely while another thread may make the records: false
// when the array is (no longer) compact.
bool tableau_compactelement(const t_tableau* array, int64_t k, coef& c);
t_tableau* tableau_copy(const t_tableau* array);
// One dimension as the files and messages carry it: bounds and index count.
struct t_tableau_dimrecord {
  int64_t first, last, count;
};
// The dimension list of the records, or null when they describe no array
// this system can hold: 1 to TABLEAU_MAXDIM dimensions, each with last >=
// first and a count that gives a whole step of at least 1 (a single index
// when the count is 1), and nelts elements in all.
list_dim_tab* tableau_dims_fromrecords(const std::vector<t_tableau_dimrecord>& recs, int64_t nelts);

// The array with its shape, for a peer that rebuilds it as it was: an
// application of zelk_kernel "array" holding the dimension count, each
// dimension's first index, last index and index count, then per element in
// storage order its type flag and, unless it is empty, its value written by
// write (the same form for nested arrays is the writer's). 0 on a failed
// write.
using t_tableau_omwriter = int (*)(t_cctx* cctx, SCSCP_stFileclient** stream, const t_idcommon* value);
int tableau_export_openmath_shape(t_cctx* cctx, SCSCP_stFileclient** stream, const t_tableau* array,
                                  t_tableau_omwriter write);
// Reads that form at the cursor (moving it past the application): each
// element value through read (type flag, stream, cursor; null after an
// error). A new array, or null after run-time error 516 for a form that is
// not one, or after read's own error; nothing is kept then.
using t_tableau_omreader = t_idcommon* (*)(t_cctx* cctx, int flag, SCSCP_stFileclient** stream,
                                           SCSCP_omnode_t*& cursor);
t_tableau* tableau_import_openmath_shape(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                                         t_tableau_omreader read);
void delete_tab(t_tableau* array);
// Releases a non-empty old value through the array type's reset entry, then
// stores value, which takes the array's name.
void init_elt_tab_idc(t_tableau* array, t_idcommon* value, list_elt_tab* elt);
void init_elt_tab_idc(t_tableau* array, t_idcommon* value, int32_t position);
// Moves the value out of the record; with take the element becomes empty.
t_idcommon* tableau_movedata(list_elt_tab* elt, bool take);
// First and last element records covered by the ranges.
void tableau_getfirstlast(t_tableau* array, const list_tabnum_borne* ranges, list_elt_tab*& first,
                          list_elt_tab*& last);
// Whether the element's indices lie inside the ranges.
bool elt_isintabelts(const list_elt_tab* elt, const list_tabnum_borne* ranges);
// One element copied (moved) from src into the empty or reset record elt; a
// general array never keeps a variable, only its value.
void tableau_eltcopy(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, const list_elt_tab* src);
void tableau_eltnocopy(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, list_elt_tab* src);
// The element entries of the general arrays' row.
void tabser_delete_elt(list_elt_tab* elt);
void tabser_reset_elt(list_elt_tab* elt);
// The element entries of the array's own row (a general array's are known
// without the table).
void tableau_delete_elt(const t_tableau* array, list_elt_tab* elt);
void tableau_reset_elt(const t_tableau* array, list_elt_tab* elt);
// Frees the dimensions and the element records (their values through the
// array type's delete entry) and leaves the array empty.
void annultab(t_tableau* array);
// Gives each element record its indices, row by row. Checked: false after
// run-time error 436, the indices made so far released.
bool init_ldim_elts(t_tableau* array, bool checked = false);
// Same number of dimensions and the same index count in each.
bool tableau_check_size(const t_tableau* a, const t_tableau* b);
// The same, and whether every dimension also has the same bounds and step.
bool tableau_check_size(const t_tableau* a, const t_tableau* b, bool& samebounds);
// Same number of dimensions, and the same count and step in each.
bool tableau_dimcompatible(const t_tableau* a, const t_tableau* b);

// The values of a list, taken when it owns them and copied otherwise, as a new
// one-dimensional array 1..n; the list is freed.
class t_detidcommon;
template <class T>
class t_vectorptr;
t_idcommon* cree_tab_from(t_vectorptr<t_detidcommon*>* values);
// The matrix whose column i holds the numbers of vector i of a one-dimensional
// array of vectors of one length; null after errors 256 to 259.
t_tableau* vnum2dimn(t_cctx* cctx, const t_tableau* array);
// A copy of an array of equations (series and constants) whose floating
// numbers are exact rationals; when every element is then rational, each is
// multiplied by the least common multiple of its own denominators, which
// keeps the solutions. Always an array, the error flag set after an error.
t_tableau* tableau_float2intmp(t_cctx* cctx, const t_tableau* array);

// The coefficients of c in the listed variables and their monomials, as two
// new arrays 1..n, the last monomial of the walk first; a zero c gives (0) and
// (1). 0 after an error, both null.
int coeffs_tab2(t_cctx* cctx, coef* c, const couple* vars, t_idcommon*& coefs, t_idcommon*& monos);

// The array file and the files of its elements (path followed by each
// element's indices); error 340 (binary) or 338 (formatted) when the array
// file could not be written.
bool savetab(t_cctx* cctx, t_tableau* array, const char* path, const char* name, const char* comment);
bool savetabF(t_cctx* cctx, t_tableau* array, const char* path, const char* name, const char* comment);
// One element saving itself to path under name.
bool saveelttab(t_cctx* cctx, list_elt_tab* elt, const char* path, const char* name, const char* comment);
bool saveelttabF(t_cctx* cctx, list_elt_tab* elt, const char* path, const char* name, const char* comment);

// Assignment called by the arrays' own assignment. With consume clear the value
// stays with the caller.
bool affect_elttab_valeur_wcheck(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, t_idcommon* value,
                                 bool consume);
// Whether the array value has, in order, one dimension of the same count for
// each range of the list; error 166 or 167 otherwise.
bool tableau_rangeshape_check(const t_tableau* array, const list_tabnum_borne* ranges, const t_tableau* value);
bool affect_tabelts_bison(t_cctx* cctx, t_tableau* array, list_tabnum_borne* ranges, t_idcommon* value,
                          bool consume);
// The value stored at the positions of dimension 1 that the index vector lists,
// in its order: a one-dimensional array of as many elements gives one element
// to each (error 539 or 259 otherwise), any other value is copied to each. An
// empty index vector stores nothing and gives false.
bool affect_tabelts_vnumindice(t_cctx* cctx, t_tableau* array, const t_vecnum* indices, t_idcommon* value,
                               bool consume);
