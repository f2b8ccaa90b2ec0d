// The typed numerical vector: storage, element access, copies, element-wise
// functions and reductions written once over the element traits
// (numeric/vectors/vecnum_traits.h), with a real layer (order, positions, histograms,
// index vectors) and a complex layer (parts and moduli into the paired real
// kind). Only the leaf classes of numeric/vectors/vecnumdbl.h and numeric/vectors/vecnummp.h
// are ever built. Machine elements are plain values; multiprecision ones own
// their limbs (vnelt::live), so the block makes and releases every element and
// copies go through the element's own assignment.
#pragma once
#include <cstdlib>
#include <cstring>
#include <utility>
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_blocks.h"
#include "numeric/vectors/vecnum_carray.h"
#include "numeric/vectors/vecnum_traits.h"
#include "numeric/vectors/vecnum_fft.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnum_vmath.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

class t_cctx;

// Conversion of a coefficient into one element; false when the coefficient is
// not a number the kind holds (nothing written).
bool zlk_vecnum_coef2elt(const coef& c, double& r);
bool zlk_vecnum_coef2elt(const coef& c, complexe& r);
bool zlk_vecnum_coef2elt(const coef& c, zquad& r);
bool zlk_vecnum_coef2elt(const coef& c, t_dbiasinterval& r);
bool zlk_vecnum_coef2elt(const coef& c, __mpfr_struct& r);
bool zlk_vecnum_coef2elt(const coef& c, __mpc_struct& r);
// A numeric constant for an element extracted from a vector: in the current
// numeric mode.
t_idcommon* zlk_vecnum_coef2constante(coef c);
// The element count of a one-dimensional script array made from the vector.
t_idcommon* zlk_vecnum_todim1(const t_vecnum* v);
bool zlk_vecnum_isconstante(const t_idcommon* value, bool& iscplx, coef& c);

// A new vector of the leaf class V with n elements (zero when clear), for a
// count a script or a file chose: null after run-time error 375 or 436.
template <class V>
V* zlk_vecnum_new(const char* name, uint64_t n, int clear = 1) {
  V* v = new V(name, 0);
  if (!v->reset(n, clear, 0, true)) {
    v->Vdelete();
    return nullptr;
  }
  return v;
}

template <class T>
class t_vecnumt : public t_vecnum {
 public:
  typedef typename T::datatype datatype;
  typedef typename T::steptype steptype;

  // Sizes derived from existing values; a size a script chose goes through
  // reset, which refuses what cannot be had.
  t_vecnumt(short flag, const char* name, uint64_t n) : t_vecnum(flag, name, 0) {
    if (n && zlk_vecnum_countok(n)) {
      setRaw(allocatevector(n, 0), n, 0);
      set0();
    }
  }
  ~t_vecnumt() override { empty(); }
  t_vecnumt(const t_vecnumt&) = delete;
  t_vecnumt& operator=(const t_vecnumt&) = delete;

  // A new vector of the leaf class with n zero elements.
  virtual t_vecnumt* create(uint64_t n) const = 0;

  // ---- storage ----
  // Multiprecision elements are made zero at the calling thread's precision.
  // Checked: null after a run-time error when the block cannot be had (else
  // running out of memory is fatal).
  static datatype* allocatevector(uint64_t n, int align, bool checked = false) {
    datatype* p = allocateblock(n, align, checked);
    if (!p) return nullptr;
    if constexpr (vnelt::live<datatype>)
      for (uint64_t i = 0; i < n; ++i) vnelt::init(p[i]);
    return p;
  }
  static void deallocatevector(datatype* p, uint64_t n, int align) {
    if (!p) return;
    if constexpr (vnelt::live<datatype>)
      for (uint64_t i = 0; i < n; ++i) vnelt::clear(p[i]);
    freeblock(p, align);
  }
  // The block alone: its elements are neither made nor released.
  static datatype* allocateblock(uint64_t n, int align, bool checked = false) {
    return static_cast<datatype*>(checked ? zlk_vecnum_tryallocblock(n, sizeof(datatype), align)
                                          : zlk_vecnum_allocblock(n, sizeof(datatype), align));
  }
  static void freeblock(datatype* p, int align) { zlk_vecnum_freeblock(p, align); }
  void empty() {
    deallocatevector(getdata(), m_size, m_align);
    setRaw(nullptr, 0, 0);
  }
  // False after a refused count, or, checked (a count a script or a file
  // chose), a refused block: the vector is then left as it was. Unchecked,
  // running out of memory is fatal.
  bool reset(uint64_t n, int clear, int align, bool checked = false) {
    if (!zlk_vecnum_countok(n)) return false;
    // a checked block is had before the old one goes, so that a refusal keeps it
    datatype* p = checked && n ? allocatevector(n, align, true) : nullptr;
    if (checked && n && !p) return false;
    empty();
    if (n == 0) return true;
    setRaw(p ? p : allocatevector(n, align), n, align);
    if (clear) set0();
    return true;
  }
  bool Vreset(uint64_t n, int clear, int align, bool checked = false) override { return reset(n, clear, align, checked); }
  // Grows by k elements keeping the first ones; the new ones hold no defined value.
  bool increasesize(uint64_t k) {
    if (k == 0) return true;
    if (!zlk_vecnum_countok((uint64_t)m_size + k)) return false;
    const uint64_t n = m_size + k;
    // the elements move bytewise: an MPFR record may change its address
    datatype* p = allocateblock(n, 0, true);
    if (!p) return false;
    if (m_size) std::memcpy(static_cast<void*>(p), getdata(), m_size * sizeof(datatype));
    if constexpr (vnelt::live<datatype>)
      for (uint64_t i = m_size; i < n; ++i) vnelt::init(p[i]);
    freeblock(getdata(), m_align);
    setRaw(p, n, 0);
    return true;
  }
  void setvectordata(uint64_t n, datatype* p, int align) {
    empty();
    setRaw(p, n, align);
  }
  void movedata(t_vecnumt& src) {
    setvectordata(src.m_size, src.getdata(), src.m_align);
    src.setRaw(nullptr, 0, 0);
  }
  // This vector when reuse, else a new zero vector of the same kind and count.
  t_vecnumt* create_or_use(bool reuse) { return reuse ? this : create(m_size); }

  // ---- elements (0-based, not checked) ----
  uint32_t begin() const { return 0; }
  uint32_t end() const { return m_size - 1; }
  datatype& get(uint64_t i) { return getdata()[i]; }
  const datatype& get(uint64_t i) const { return getdata()[i]; }
  datatype* getdata() { return static_cast<datatype*>(m_data); }
  const datatype* getdata() const { return static_cast<const datatype*>(m_data); }
  void set(uint64_t i, const datatype& v) { vnelt::assign(get(i), v); }
  template <class X>
  void set(uint64_t i, const X& v) {
    vnelt::convert(get(i), v);
  }
  void Vset(uint64_t i, int v) override { vnelt::setint(get(i), v); }
  void set0(uint64_t first, uint64_t last, uint64_t step) {
    for (uint64_t i = first; i <= last; i += step) vnelt::setzero(get(i));
  }
  void set0() {
    for (uint32_t i = 0; i < m_size; ++i) vnelt::setzero(get(i));
  }
  void Vset0() override { set0(); }
  void setall(const datatype& v) {
    for (uint32_t i = 0; i < m_size; ++i) vnelt::assign(get(i), v);
  }
  // v at the 1-based positions first, first + step, ... up to last.
  void set(const tabnum_borne& r, const datatype& v) {
    for (int64_t i = (int64_t)r.first - 1; i < r.last; i += r.step) vnelt::assign(get(i), v);
  }
  // v at every 1-based position held in the index vector.
  void set_vind(const t_vecnum* positions, const datatype& v) {
    int64_t k;
    for (uint32_t i = 0; i < positions->getSize(); ++i)
      if (positions->Vgetindex(i, k)) vnelt::assign(get((int32_t)k - 1), v);
  }
  // values[i] at the i-th position held in the index vector.
  template <class S>
  void set_vind(const t_vecnum* positions, const t_vecnumt<S>* values) {
    int64_t k;
    for (uint32_t i = 0; i < positions->getSize(); ++i)
      if (positions->Vgetindex(i, k)) vnelt::convert(get((int32_t)k - 1), values->get(i));
  }
  // Scatter: the k-th element of src to the k-th position of the range.
  template <class S>
  void copyfrom(const t_vecnumt<S>* src, const tabnum_borne& r) {
    uint64_t k = 0;
    for (int64_t j = (int64_t)r.first - 1; j < r.last; j += r.step) vnelt::convert(get(j), src->get(k++));
  }
  // this[d + k] = src[a + k] for k = 0 .. b - a.
  template <class S>
  void copyfrom(uint64_t d, const t_vecnumt<S>* src, uint64_t a, uint64_t b) {
    for (uint64_t k = 0; a + k <= b; ++k) vnelt::convert(get(d + k), src->get(a + k));
  }
  template <class X>
  void copyfrom(const X* array, uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) set(i, array[i]);
  }
  void VcopyFrom(uint64_t pos, const t_vecnum* src, uint64_t first, uint64_t last) override {
    // the caller has matched the kinds: no script reaches another one
    if (src->getFlag() != getFlag()) zlk_iceerror(1010, "t_vecnumt::VcopyFrom", (int)getFlag());
    if (first > last) return;
    const datatype* from = static_cast<const datatype*>(src->getData()) + first;
    if constexpr (vnelt::live<datatype>)
      for (uint64_t k = 0; k <= last - first; ++k) vnelt::assign(get(pos + k), from[k]);
    else
      std::memcpy(getdata() + pos, from, (last - first + 1) * sizeof(datatype));
  }
  void VcopyFromRawData(uint64_t d, const datatype* raw, uint64_t a, uint64_t b) {
    for (uint64_t k = 0; a + k <= b; ++k) vnelt::assign(get(d + k), raw[a + k]);
  }
  void VcopyToRawData(uint64_t a, uint64_t b, datatype* raw, uint64_t d) const {
    for (uint64_t k = 0; a + k <= b; ++k) vnelt::assign(raw[d + k], get(a + k));
  }

  // n copies of a numeric constant: another value is error 626, a complex
  // constant into a real vector error 627; the vector is then unchanged.
  void Vresizecst(unsigned long long n, const t_idcommon* value) override {
    bool cplx;
    coef c;
    if (!zlk_vecnum_isconstante(value, cplx, c)) return zlk_runerror(626);
    if (cplx && !Vvecnumiscplx()) return zlk_runerror(627);
    vnelt::scratch<datatype> x;
    if (!zlk_vecnum_coef2elt(c, x.v)) return zlk_runerror(626);
    // a refused count keeps the vector as it was
    if (!reset(n, 0, 0, true)) return;
    setall(x.v);
  }

  // ---- element-wise functions ----
  // f over every element: into the operand itself when it is handed over, else
  // into a new vector of the same kind.
  template <class F>
  t_vecnumt* applyall(F f, int temporary) {
    const uint32_t n = m_size;
    t_vecnumt* r = temporary ? this : createunset(n);
    datatype* out = r->getdata();
    const datatype* in = getdata();
    for (uint32_t i = 0; i < n; ++i) f(out[i], in[i]);
    return r;
  }
  // The same for the functions of one element: doubles and complex doubles
  // go in blocks over the workers (the element function inlined in each
  // block's loop); the other kinds take applyall.
  template <class F>
  t_vecnumt* mapall(F f, int temporary) {
    if constexpr (std::is_same_v<datatype, double> || std::is_same_v<datatype, complexe>) {
      const uint32_t n = m_size;
      t_vecnumt* r = temporary ? this : createunset(n);
      datatype* out = r->getdata();
      const datatype* in = getdata();
      auto block = [out, in, &f](uint64_t b, uint64_t e) {
        for (uint64_t i = b; i < e; ++i) f(out[i], in[i]);
      };
      zlk_vecnum_blocks(n, block);
      return r;
    } else {
      return applyall(f, temporary);
    }
  }
  // A new vector of the kind whose n elements the caller writes all.
  t_vecnumt* createunset(uint64_t n) const {
    t_vecnumt* r = create(0);
    try {
      r->reset(n, 0, 0);
    } catch (...) {
      // memory refused (error 436): the vector without its elements goes
      r->Vdelete();
      throw;
    }
    return r;
  }
  // f over every element of a vector of doubles on the vector units
  // (numeric/vectors/vecnum_vmath.h), in blocks over the workers.
  template <class D = datatype>
    requires std::is_same_v<D, double>
  t_vecnumt* vmapall(t_vmath_fn f, int temporary) {
    t_vecnumt* r = temporary ? this : createunset(m_size);
    zlk_vmath_dbl(f, r->getdata(), getdata(), m_size);
    return r;
  }
// The element function f_F of the kind as the identifier operation V; the real
// layer uses it too.
#define ZLK_VECNUMT_FUNC(F, V)                                                                  \
  t_idcommon* V(t_cctx*, int temporary) override {                                              \
    return this->mapall([](datatype& r, const datatype& x) { vnelt::f_##F(r, x); }, temporary); \
  }
// The same, on the vector units for the elements that are doubles.
#define ZLK_VECNUMT_VFUNC(F, V, VM)                                                              \
  t_idcommon* V(t_cctx*, int temporary) override {                                               \
    if constexpr (std::is_same_v<datatype, double>)                                              \
      return this->vmapall(VM, temporary);                                                       \
    else                                                                                         \
      return this->mapall([](datatype& r, const datatype& x) { vnelt::f_##F(r, x); }, temporary); \
  }
  ZLK_VECNUMT_VFUNC(cos, Vcos, VMATH_COS)
  ZLK_VECNUMT_VFUNC(sin, Vsin, VMATH_SIN)
  ZLK_VECNUMT_VFUNC(tan, Vtan, VMATH_TAN)
  ZLK_VECNUMT_VFUNC(acos, Vacos, VMATH_ACOS)
  ZLK_VECNUMT_VFUNC(asin, Vasin, VMATH_ASIN)
  ZLK_VECNUMT_VFUNC(atan, Vatan, VMATH_ATAN)
  ZLK_VECNUMT_VFUNC(cosh, Vcosh, VMATH_COSH)
  ZLK_VECNUMT_VFUNC(sinh, Vsinh, VMATH_SINH)
  ZLK_VECNUMT_VFUNC(tanh, Vtanh, VMATH_TANH)
  ZLK_VECNUMT_VFUNC(acosh, Vacosh, VMATH_ACOSH)
  ZLK_VECNUMT_VFUNC(asinh, Vasinh, VMATH_ASINH)
  ZLK_VECNUMT_VFUNC(atanh, Vatanh, VMATH_ATANH)
  ZLK_VECNUMT_VFUNC(exp, Vexp, VMATH_EXP)
  ZLK_VECNUMT_VFUNC(log, Vlog, VMATH_LOG)
  ZLK_VECNUMT_VFUNC(log10, Vlog10, VMATH_LOG10)
#undef ZLK_VECNUMT_VFUNC
  t_idcommon* Vsqrt(t_cctx*, int temporary) override {
    if constexpr (std::is_same_v<datatype, double>) {
      // the roots of a whole block at once, as the processor gives them
      t_vecnumt* r = temporary ? this : createunset(m_size);
      zlk_vecnum_sqrt_dbl(r->getdata(), getdata(), m_size);
      return r;
    } else {
      return this->mapall([](datatype& r, const datatype& x) { vnelt::f_sqrt(r, x); }, temporary);
    }
  }
  ZLK_VECNUMT_FUNC(conj, Vconj)

  // ---- whole-vector operations; a handed-over operand is the result ----
  // -x of every element: +0 becomes -0.
  t_idcommon* Vneg(t_cctx*, int temporary) override {
    return applyall([](datatype& r, const datatype& x) { vnelt::neg(r, x); }, temporary);
  }
  // Element i is the sum of elements 0 .. i, accumulated from the left and
  // rounded where it is stored.
  t_idcommon* Vaccum(t_cctx*, int temporary) override {
    vnelt::scratch<datatype> s;
    return applyall(
        [&s](datatype& r, const datatype& x) {
          vnelt::add(r, x, s.v);
          vnelt::assign(s.v, r);
        },
        temporary);
  }
  t_idcommon* Vreversevnum(t_cctx*, int temporary) override {
    const uint32_t n = m_size;
    if (temporary) {
      for (uint32_t j = 0; j < n / 2; ++j) std::swap(get(j), get(n - 1 - j));
      return this;
    }
    t_vecnumt* r = createunset(n);
    for (uint32_t i = 0; i < n; ++i) vnelt::assign(r->get(n - 1 - i), get(i));
    return r;
  }

  // ---- copies, extraction, tests ----
  // Null after a run-time error when the block cannot be had: a copy of a
  // large vector is the one request that a script repeats at will.
  t_vecnumt* copy() const {
    t_vecnumt* r = create(0);
    if (!r->reset(m_size, 0, 0, true)) {
      r->Vdelete();
      return nullptr;
    }
    if constexpr (vnelt::live<datatype>)
      for (uint32_t i = 0; i < m_size; ++i) vnelt::assign(r->get(i), get(i));
    else if (m_size)
      std::memcpy(r->getdata(), getdata(), m_size * sizeof(datatype));
    return r;
  }
  t_idcommon* Vcopy() const override { return copy(); }
  t_vecnum* Vcreate() const override { return create(m_size); }
  t_vecnum* Vextract_borne(tabnum_borne r) const override {
    const uint64_t n = r.last >= r.first ? (uint64_t)(r.last - r.first) / r.step + 1 : 0;
    t_vecnumt* v = create(n);
    for (uint64_t k = 0; k < n; ++k) vnelt::assign(v->get(k), get(r.first - 1 + k * r.step));
    return v;
  }
  // The number of elements that differ from zero (NaN does, -0 does not).
  uint64_t countnonzero() const {
    uint64_t k = 0;
    for (uint32_t i = 0; i < m_size; ++i) k += !vnelt::iszero(get(i));
    return k;
  }
  t_idcommon* Vselect(const t_idcommon* cond) const override;
  bool Viszero(uint64_t i) const override { return vnelt::iszero(get(i)); }
  bool Vcmpeq2bool(const t_vecnum* other) const override {
    if (other->getFlag() != getFlag() || other->getSize() != m_size) return false;
    const auto* o = static_cast<const t_vecnumt*>(other);
    for (uint32_t i = 0; i < m_size; ++i)
      if (!vnelt::cmpeq(get(i), o->get(i))) return false;
    return true;
  }
  bool Vcmpne2bool(const t_vecnum* other) const override {
    if (other->getFlag() != getFlag() || other->getSize() != m_size) return true;
    const auto* o = static_cast<const t_vecnumt*>(other);
    for (uint32_t i = 0; i < m_size; ++i)
      if (vnelt::cmpne(get(i), o->get(i))) return true;
    return false;
  }
  int VgeteBHType() const override { return T::kind; }
  // idx must be a permutation of 1 .. count: each element moves bytewise once,
  // and a repeated position would release an element twice. The index sorts
  // make the permutation; debug builds check it.
  void Vsort(const unsigned* idx) override {
    if (m_size == 0) return;
#ifndef NDEBUG
    zlk_vecnum_checkpermutation(idx, m_size, "t_vecnumt::Vsort");
#endif
    datatype* p = allocateblock(m_size, 0);
    for (uint32_t k = 0; k < m_size; ++k) std::memcpy(static_cast<void*>(p + k), &get(idx[k] - 1), sizeof(datatype));
    freeblock(getdata(), m_align);
    setRaw(p, m_size, 0);
  }

  // ---- figures and display ----
  // The bytes of the element records.
  uint64_t getMemsize() const { return (uint64_t)m_size * sizeof(datatype); }
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override { return Vdisplay_resume(cctx, f); }
  void Vstat(t_cctx* cctx, FILE* f) const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  void Vbilan_mem(FILE* f, const char* name, unsigned long long& bytes, unsigned long& count) const override;
  // MathML content markup: "<vector>", each element's number on a line of its
  // own, "</vector>"; TeX: a one-column array of the element numbers. Whether
  // every write succeeded.
  int Vexport_mlfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_texfile_fact(t_cctx* cctx, FILE* f) const override;
  // The machine elements are plain numbers: their debug dump has nothing to add.
  void Vdebug(FILE*) const override {}
  t_idcommon* Vvnum2dim1() const override { return zlk_vecnum_todim1(this); }

  // ---- reductions: an empty vector gives zero for all of them ----
  // r is a live element.
  void sum(datatype& r) const {
    if constexpr (std::is_same_v<datatype, double>) {
      r = zlk_vecnum_sum_dbl(getdata(), m_size);
      return;
    }
    vnelt::setzero(r);
    for (uint32_t i = 0; i < m_size; ++i) vnelt::add(r, r, get(i));
  }
  void sum_kahan(datatype& r) const {
    vnelt::scratch<datatype> c, y, t;
    vnelt::setzero(r);
    for (uint32_t i = 0; i < m_size; ++i) vnelt::add_kahan(r, c.v, y.v, t.v, get(i));
  }
  void prod(datatype& r) const {
    vnelt::setzero(r);
    if (m_size == 0) return;
    vnelt::assign(r, get(0));
    for (uint32_t i = 1; i < m_size; ++i) vnelt::mul(r, r, get(i));
  }
  // The closed Newton-Cotes integral of the samples with step h; npoints the
  // samples used (0 after an error, with r zero). method 0 plain, 1 Kahan.
  void integ_newtoncotes(datatype& r, const steptype& h, int& npoints, esum_method method, int order) const;

 protected:
  bool integ_newtoncotes_sum(vnelt::scratch<datatype>* s, int k, int& npoints, esum_method method) const;
};

// ---- the real layer: double, quad and double-interval elements ----
template <class T>
class t_vecnumtreal : public t_vecnumt<T> {
 public:
  typedef typename T::datatype datatype;
  using t_vecnumt<T>::get;
  using t_vecnumt<T>::getSize;

  t_vecnumtreal(short flag, const char* name, uint64_t n) : t_vecnumt<T>(flag, name, n) {}

  const char* Vgettypename() const override { return "VNUMR"; }
  bool Vvecnumiscplx() const override { return false; }
  int Vwritefile_getcolmax() const override { return 1; }

  ZLK_VECNUMT_FUNC(abs, Vabs)
  ZLK_VECNUMT_FUNC(arg, Varg)
  ZLK_VECNUMT_FUNC(nint, Vnint)
  ZLK_VECNUMT_FUNC(pent, Vpent)
  ZLK_VECNUMT_FUNC(sign, Vsign)
#undef ZLK_VECNUMT_FUNC
  t_idcommon* Vreal(t_cctx*, int temporary) override {
    return this->applyall([](datatype& r, const datatype& x) { vnelt::assign(r, x); }, temporary);
  }
  t_idcommon* Vimag(t_cctx*, int temporary) override {
    return this->applyall([](datatype& r, const datatype&) { vnelt::setzero(r); }, temporary);
  }
  t_idcommon* Verf(t_cctx* c, int temporary) override;
  t_idcommon* Verfc(t_cctx* c, int temporary) override;
  // n! of every element n (truncated toward zero; an interval by its
  // midpoint); NaN for a negative or unconvertible n.
  t_idcommon* Vfac(t_cctx*, int temporary) override {
    return this->applyall([](datatype& r, const datatype& x) { vnelt::fac(r, x); }, temporary);
  }

  t_idcommon* Vmin(int temporary) override { return opminmax(false, temporary, 148); }
  t_idcommon* Vmax(int temporary) override { return opminmax(true, temporary, 147); }
  t_idcommon* VMINTERME(t_idcommon*& acc, int temporary) override { return opterme(false, acc, temporary); }
  t_idcommon* VMAXTERME(t_idcommon*& acc, int temporary) override { return opterme(true, acc, temporary); }
  int Vimin() const override { return position(false, 146); }
  int Vimax() const override { return position(true, 149); }
  // 0-based position of the first largest (max) or smallest element.
  uint64_t findindice(bool max) const {
    uint64_t best = 0;
    for (uint32_t i = 1; i < getSize(); ++i)
      if (max ? vnelt::cmpgt(get(i), get(best)) : vnelt::cmplt(get(i), get(best))) best = i;
    return best;
  }
  t_vecnum* Vhisto(const t_vecnum* bounds) const override;
  bool Vqsort_index(unsigned* idx) const override;
  t_vecnum* Vcmpand(bool thistemporary, t_vecnum* other, bool othertemporary) override {
    return cmplogic(false, thistemporary, other, othertemporary);
  }
  t_vecnum* Vcmpor(bool thistemporary, t_vecnum* other, bool othertemporary) override {
    return cmplogic(true, thistemporary, other, othertemporary);
  }
  bool Vcheck_indices(unsigned n) const override;
  bool Vcheck_indices(const tabnum_borne& r) const override;
  t_vecnum* Vextract_indices(const t_vecnum* idx) const override;
  bool Vgetindex(uint64_t i, int64_t& v) const override {
    if (!vnelt::finite(get(i))) return false;
    v = vnelt::toindex(get(i));
    return true;
  }

  // ---- plain C arrays ----
  template <class X>
  void copyto(X* dst, unsigned long long n) const {
    for (unsigned long long k = 0; k < n; ++k) zlk_carray::store(dst[k], get(k));
  }
  template <class X>
  void copytosingle(X* dst, unsigned long long i) const {
    zlk_carray::store(*dst, get(i));
  }
  template <class X>
  void loadfrom(const X* src, unsigned long long n) {
    for (unsigned long long k = 0; k < n; ++k) zlk_carray::load(get(k), src[k]);
  }
#define ZLK_VECNUMTREAL_COPY(NAME, T)                                                                     \
  void Vcopyto_##NAME(T* dst, unsigned long long n) const override { copyto(dst, n); }                    \
  void Vcopyfrom_##NAME(const T* src, unsigned long long n) override { loadfrom(src, n); }                \
  void Vcopytosingle_##NAME(T* dst, unsigned long long i) const override { copytosingle(dst, i); }        \
  int Vcopytosinglecol_##NAME(T* dst, unsigned long long i, int) const override {                         \
    copytosingle(dst, i);                                                                                 \
    return 1;                                                                                             \
  }
  ZLK_VECNUM_CREAL_TYPES(ZLK_VECNUMTREAL_COPY)
#undef ZLK_VECNUMTREAL_COPY
  // the float128 forms belong to the quad kind alone
  void Vcopyto_float128(double* dst, unsigned long long n) const override {
    if constexpr (std::is_same_v<T, t_quadtype>)
      copyto(dst, n);
    else
      t_vecnum::Vcopyto_float128(dst, n);
  }
  void Vcopyfrom_float128(const double* src, unsigned long long n) override {
    if constexpr (std::is_same_v<T, t_quadtype>)
      loadfrom(src, n);
    else
      t_vecnum::Vcopyfrom_float128(src, n);
  }

 private:
  t_idcommon* opminmax(bool max, int temporary, int err);
  t_idcommon* opterme(bool max, t_idcommon*& acc, int temporary);
  int position(bool max, int err) const;
  t_vecnum* cmplogic(bool isor, bool thistemporary, t_vecnum* other, bool othertemporary);
};

// ---- the complex layer: R is the real class of the same precision ----
template <class T, class R>
class t_vecnumtcplx : public t_vecnumt<T> {
 public:
  typedef typename T::datatype datatype;
  typedef typename R::datatype realtype;
  using t_vecnumt<T>::get;
  using t_vecnumt<T>::getSize;

  t_vecnumtcplx(short flag, const char* name, uint64_t n) : t_vecnumt<T>(flag, name, n) {}

  const char* Vgettypename() const override { return "VNUMC"; }
  bool Vvecnumiscplx() const override { return true; }
  int Vwritefile_getcolmax() const override { return 2; }

  // f of every element into a new real vector; a handed-over operand is released.
  template <class F>
  R* applyall_to_real(F f, int temporary) {
    const uint32_t n = getSize();
    R* r = new R(nullptr, n);
    for (uint32_t i = 0; i < n; ++i) f(r->get(i), get(i));
    zlk_id_drop(this, temporary);
    return r;
  }
#define ZLK_VECNUMTCPLX_FUNC(F, V)                                                                      \
  t_idcommon* V(t_cctx*, int temporary) override {                                                      \
    return applyall_to_real([](realtype& r, const datatype& x) { vnelt::f_##F(r, x); }, temporary); \
  }
  ZLK_VECNUMTCPLX_FUNC(abs, Vabs)
  ZLK_VECNUMTCPLX_FUNC(arg, Varg)
  ZLK_VECNUMTCPLX_FUNC(real, Vreal)
  ZLK_VECNUMTCPLX_FUNC(imag, Vimag)
#undef ZLK_VECNUMTCPLX_FUNC

  void setri(uint64_t i, const realtype& re, const realtype& im) {
    if constexpr (vnelt::live<datatype>) {
      mpfr_set(mpc_realref(&get(i)), &re, MPFR_RNDN);
      mpfr_set(mpc_imagref(&get(i)), &im, MPFR_RNDN);
    } else {
      get(i).re = re;
      get(i).im = im;
    }
  }
  using t_vecnumt<T>::setall;
  void setall(const realtype& x) {
    for (uint32_t i = 0; i < getSize(); ++i) this->set(i, x);
  }
  t_vecnumtcplx& operator+=(const datatype& v) {
    for (uint32_t i = 0; i < getSize(); ++i) vnelt::add(get(i), get(i), v);
    return *this;
  }
  t_vecnumtcplx& operator+=(const realtype& x) {
    for (uint32_t i = 0; i < getSize(); ++i) {
      if constexpr (vnelt::live<datatype>)
        vnelt::add(get(i), get(i), x);
      else
        get(i).re += x;
    }
    return *this;
  }
  t_vecnum* Vextract_indices(const t_vecnum* idx) const override;
  void Vfft(uint64_t n) override { vecnum_fft_elts(this->getdata(), n, -1); }
  void Vifft(uint64_t n) override { vecnum_fft_elts(this->getdata(), n, +1); }
  void Vfftn(int ndim, const int* sizes) override { vecnum_fftn_elts(this->getdata(), ndim, sizes, -1); }
  void Vifftn(int ndim, const int* sizes) override { vecnum_fftn_elts(this->getdata(), ndim, sizes, +1); }

  // ---- plain C arrays ----
  template <class X>
  void copyto(X* dst, unsigned long long n) const {
    for (unsigned long long k = 0; k < n; ++k) zlk_carray::storecplx(dst[k], get(k));
  }
  template <class X>
  void copytosinglecol(X* dst, unsigned long long i, int c) const {
    zlk_carray::storepart(*dst, get(i), c);
  }
  template <class X>
  void loadfrom(const X* src, unsigned long long n) {
    for (unsigned long long k = 0; k < n; ++k) vnelt::convert(get(k), src[k]);
  }
  void Vcopyto_doubleComplex(complexe* dst, unsigned long long n) const override { copyto(dst, n); }
  void Vcopyfrom_doubleComplex(const complexe* src, unsigned long long n) override { loadfrom(src, n); }
  void Vcopytosingle_doubleComplex(complexe* dst, unsigned long long i) const override {
    zlk_carray::storecplx(*dst, get(i));
  }
#define ZLK_VECNUMTCPLX_COPY(NAME, T)                                        \
  int Vcopytosinglecol_##NAME(T* dst, unsigned long long i, int c) const override { \
    copytosinglecol(dst, i, c);                                              \
    return 1;                                                                \
  }
  ZLK_VECNUM_CREAL_TYPES(ZLK_VECNUMTCPLX_COPY)
#undef ZLK_VECNUMTCPLX_COPY
  // the float128Complex forms belong to the complex quad kind alone
  void Vcopyto_float128Complex(zquad* dst, unsigned long long n) const override {
    if constexpr (std::is_same_v<T, t_zquadtype>)
      for (unsigned long long k = 0; k < n; ++k) dst[k] = get(k);
    else
      t_vecnum::Vcopyto_float128Complex(dst, n);
  }
  void Vcopyfrom_float128Complex(const zquad* src, unsigned long long n) override {
    if constexpr (std::is_same_v<T, t_zquadtype>)
      loadfrom(src, n);
    else
      t_vecnum::Vcopyfrom_float128Complex(src, n);
  }
};
