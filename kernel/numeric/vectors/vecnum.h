// Numerical vectors: the base of every vector class. It holds the element
// block, its count and how it was allocated; the typed classes (numeric/vectors/vecnumt.h)
// own the elements. What is the same for every element kind lives here: script
// indices and ranges, assignment into a range, the conversion to the numeric
// mode when the vector is read as a value, sums, and display by element.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

class t_identificateur_syntaxe;
struct complexe;
struct zquad;

// The real C element types that vectors copy to and from plain C arrays.
#define ZLK_VECNUM_CREAL_TYPES(X) ZLK_C_ELEMENT_TYPES(X)

// The largest element count: counts are 32-bit.
constexpr uint64_t ZLK_VECNUM_MAXCOUNT = 0xffffffffu;
// True when n elements fit in a vector; otherwise run-time error 375 with n.
bool zlk_vecnum_countok(uint64_t n);
// A block of n elements of width bytes, aligned by align elements when align >
// 0 (else plain); large blocks are advised for huge pages, so that a fresh
// result of millions of elements is written without a page fault every 4 KiB.
void* zlk_vecnum_allocblock(uint64_t n, uint64_t width, int align);
// The bytes of the elements of a vector of n elements of the kind, which must
// create by number.
uint64_t zlk_vecnum_requestbytes(short flag, uint64_t n);
// The same for a count a script or a file chose: null after run-time error 375
// (a count or size that cannot be had) or 436 (the system refused the block).
void* zlk_vecnum_tryallocblock(uint64_t n, uint64_t width, int align);
// Large plain blocks are kept for the next request of about their size,
// whose pages then need no clearing by the system; a request that none fits
// releases them first. The elements of a kept block hold no defined value.
void zlk_vecnum_freeblock(void* p, int align);
// Releases the kept blocks to the system.
void zlk_vecnum_releasekept();
// Internal error 1010 naming who when idx[0 .. n-1] is not a permutation of
// 1 .. n.
void zlk_vecnum_checkpermutation(const unsigned* idx, uint32_t n, const char* who);

class t_vecnum : public t_idcommon {
 public:
  t_vecnum(char* name, short flag) : t_idcommon(name, flag) {}
  // The count is recorded only: the typed constructor allocates the elements.
  t_vecnum(short flag, const char* name, uint64_t n) : t_idcommon(name, flag), m_size((uint32_t)n) {}
  ~t_vecnum() override {}

  uint32_t getSize() const { return m_size; }
  // The element block, laid out by the vector's kind.
  const void* getData() const { return m_data; }
  int32_t& getmemalign() { return m_align; }
  int32_t cgetmemalign() const { return m_align; }
  // Stores the three fields as given; the previous block is not released.
  t_vecnum* setRaw(void* data, uint64_t n, int align) {
    m_data = data;
    m_size = (uint32_t)n;
    m_align = align;
    return this;
  }

  // ---- operations of every identifier ----
  t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const override;
  t_idcommon* Vgetvalue(t_cctx* cctx, absrun_enum& tag) override;
  t_idcommon* Vupdatevalue(t_cctx* cctx, bool b) override;
  int Vwritefile_getlinemax() const override { return (int)m_size; }
  int Vwritefmtfile_line(FILE* f, filenum_write_format*& fmt, unsigned long long line) const override;
  int Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                               int ndim) const override;
  int Vsize(int dim, int) const override;
  t_idcommon* Vsum(t_cctx* cctx, esum_method method, bool temporary) override;
  void Vresize(unsigned long long n) override;
  void Vafftab_std(t_cctx* cctx, FILE* f) const override;
  // TeX: the one-column array of Vexport_texfile_fact written with the
  // factorized display style, and the same between "$$\\left(" and "\\right)$$".
  int Vexport_texfile(t_cctx* cctx, FILE* f) const override;
  void Vafftab_tex(t_cctx* cctx, FILE* f) const override;
  // The elements as a script array of strings ("" for an empty vector); a
  // complex vector has no string form (error 582).
  t_idcommon* Vexport_strfmt_idc(const char* format) const override;
  t_idcommon* Vexport_str_idc() const override;
  int Vinf(int dim) const override;
  int Vsup(int dim) const override;
  t_idcommon* Vextract_singlevalue(t_cctx* cctx, int index, bool& isnew) override;
  t_idcommon* Vextract_multiplevalues(t_cctx* cctx, tabnum_borne r, bool& isnew) override;
  t_idcommon* Vextract(t_cctx* cctx, const t_idcommon* index, bool& isnew) override;
  t_idcommon* Vextract_multipledim(t_cctx* cctx, list_tabnum_borne* l, bool& isnew) override;
  bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const override;
  bool Vsupport_assignbracket1() const override { return true; }
  bool Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool valuetemporary) override;

  // ---- operations of vectors; a kind without one reports run-time error 209
  // where a script reaches it, an internal error where none can ----
  // The elements as a TeX one-column array.
  virtual int Vexport_texfile_fact(t_cctx* cctx, FILE* f) const;
  // this[pos ..] = src[first .. last] of a vector of the same kind.
  virtual void VcopyFrom(uint64_t pos, const t_vecnum* src, uint64_t first, uint64_t last);
  virtual void Vset(uint64_t i, int value);
  virtual void Vset0();
  virtual bool Viszero(uint64_t i) const;
  // The coefficient kind of the elements.
  virtual int VgeteBHType() const;
  // The vector as a one-dimensional script array; empty is error 424.
  virtual t_idcommon* Vvnum2dim1() const;
  // New storage of n elements (zero when clear), aligned by align elements when
  // align > 0; false after a refused count, and, checked (a count a script or
  // a file chose), after a refused block, the vector then left as it was.
  virtual bool Vreset(uint64_t n, int clear, int align, bool checked = false);
  virtual bool Vvecnumiscplx() const;
  // Element i of a numerical file line with the user formats (the second, for
  // an imaginary part, may be null); zero beyond the count.
  virtual int Vwritefmtfile_line_vecnum(FILE* f, const char* fmt, const char* fmt2, uint64_t i) const;
  // Element i as the display writes it.
  virtual int Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const;
  virtual t_vecnum* Vhisto(const t_vecnum* bounds) const;
  // 1-based position of the first smallest / largest element.
  virtual int Vimin() const;
  virtual int Vimax() const;
  // idx[0 .. count-1] = the 1-based positions in increasing order of value.
  virtual bool Vqsort_index(unsigned* idx) const;
  // Reorders the elements: element k becomes the former element idx[k] - 1.
  virtual void Vsort(const unsigned* idx);
  virtual t_vecnum* Vcmpand(bool thistemporary, t_vecnum* other, bool othertemporary);
  virtual t_vecnum* Vcmpor(bool thistemporary, t_vecnum* other, bool othertemporary);
  virtual bool Vcmpeq2bool(const t_vecnum* other) const;
  virtual bool Vcmpne2bool(const t_vecnum* other) const;
  // The elements of a resolved range (first >= 1, last <= count, step >= 1).
  virtual t_vecnum* Vextract_borne(tabnum_borne r) const;
  // The elements at the 1-based positions held in idx.
  virtual t_vecnum* Vextract_indices(const t_vecnum* idx) const;
  // Index vectors: every element finite and in 1..n, or in the range r.
  virtual bool Vcheck_indices(unsigned n) const;
  virtual bool Vcheck_indices(const tabnum_borne& r) const;
  // In-place Fourier transforms of the elements, unnormalised (numeric/fft/fft.h):
  // of the first n (a power of two), and over ndim dimensions of the sizes
  // given. Only the complex kinds have them.
  virtual void Vfft(uint64_t n);
  virtual void Vifft(uint64_t n);
  virtual void Vfftn(int ndim, const int* sizes);
  virtual void Vifftn(int ndim, const int* sizes);
  // A new vector of the same kind and count, all zero.
  virtual t_vecnum* Vcreate() const;
  // Element i as an index: false when it is not finite. Real kinds truncate
  // machine numbers and round multiprecision ones; index vectors are always
  // read through their own kind.
  virtual bool Vgetindex(uint64_t i, int64_t& v) const;

  // ---- plain C arrays (0-based; counts and indices are the caller's to check) ----
  // Vcopyto_X: dst[k] = element k for k < n; Vcopyfrom_X: element k = src[k];
  // Vcopytosingle_X: *dst = element i. Real vectors copy the real C types,
  // complex ones doubleComplex, the quad kinds their own float128 forms; a
  // kind asked for another type reports run-time error 516.
#define ZLK_VECNUM_COPY_DECL(NAME, T)                                      \
  virtual void Vcopyto_##NAME(T* dst, unsigned long long n) const;         \
  virtual void Vcopyfrom_##NAME(const T* src, unsigned long long n);       \
  virtual void Vcopytosingle_##NAME(T* dst, unsigned long long i) const;   \
  int Vcopytosinglecol_##NAME(T* dst, unsigned long long i, int col) const override;
  ZLK_VECNUM_CREAL_TYPES(ZLK_VECNUM_COPY_DECL)
#undef ZLK_VECNUM_COPY_DECL
  virtual void Vcopyto_doubleComplex(complexe* dst, unsigned long long n) const;
  virtual void Vcopyfrom_doubleComplex(const complexe* src, unsigned long long n);
  virtual void Vcopytosingle_doubleComplex(complexe* dst, unsigned long long i) const;
  // the quad kind computes in double: its float128 values are doubles
  virtual void Vcopyto_float128(double* dst, unsigned long long n) const;
  virtual void Vcopyfrom_float128(const double* src, unsigned long long n);
  virtual void Vcopyto_float128Complex(zquad* dst, unsigned long long n) const;
  virtual void Vcopyfrom_float128Complex(const zquad* src, unsigned long long n);

 protected:
  void* m_data = nullptr;
  uint32_t m_size = 0;
  int32_t m_align = 0;
};

// Whether value may be stored into n positions of the target: a numerical
// vector of n elements (else error sizeerr) or a constant, neither complex into
// a real target (129, 127); any other value is error 131.
bool zlk_vecnum_valuefits(const t_vecnum* target, const t_idcommon* value, int64_t n, int sizeerr);

// Index from 1 of the smallest or largest element (the first of equal ones);
// an empty vector is a run-time error and gives 0.
int zlk_vecnum_indexmin(const t_vecnum* v);
int zlk_vecnum_indexmax(const t_vecnum* v);
// The product of the elements, 0 for an empty vector.
// The machine vectors (real and complex, double and quad kinds) with every
// element exact, for a peer that rebuilds them: an application of
// zelk_kernel "vector" holding the count, then each element's real part and,
// for a complex kind, its imaginary part, as floats. 0 after a failed write,
// or after run-time error 516 for a vector of another kind.
int vecnum_export_openmath_values(t_cctx* cctx, SCSCP_stFileclient** stream, const t_vecnum* v);
// Reads that form at the cursor (moving it past the application) into a new
// vector of kind flag; null after run-time error 516 for a form or a kind it
// does not hold, nothing kept.
t_vecnum* vecnum_import_openmath_values(t_cctx* cctx, int flag, SCSCP_stFileclient** stream,
                                        SCSCP_omnode_t*& cursor);
coef zlk_vecnum_prod(const t_vecnum* v);

// A new double vector converted from v; null after a run-time error.
t_vecnum* zlk_vecnum_todbl(const t_vecnum* v);
// Stores c (taken over) at every 1-based position listed by the index vector vind.
void zlk_vecnum_affect_coef_vind(t_vecnum* v, coef c, const t_vecnum* vind);
// Stores the elements of value, in order, at the positions listed by vind.
void zlk_vecnum_affect_vind(t_vecnum* v, const t_vecnum* value, const t_vecnum* vind);
// Stores the value at the positions of the identifier's vector listed by the
// index vector: a vector of the same size element-wise, a constant at every
// position; consume gives the value up.
bool affect_indicetabnum_bison(t_identificateur_syntaxe& ids, t_idcommon* indices, t_idcommon* value, bool consume);
