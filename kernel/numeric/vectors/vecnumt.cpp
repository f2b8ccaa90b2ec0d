// Out-of-line members of the typed vector templates and their instances.
#include "numeric/vectors/vecnumt.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include <algorithm>
#include <type_traits>
#include "numbers/mpfr/mpfr.h"
#include "numbers/intervals/intervals.h"
#include "numbers/text/text.h"
#include "numbers/complex/complex.h"
#include "output/export_ser.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"

// ---- t_vecnumt ----

template <class T>
t_idcommon* t_vecnumt<T>::Vselect(const t_idcommon* cond) const {
  // The type test comes before the cast, so a value that is not a numeric vector never reaches it.
  // The mask may be of another kind than this vector, since it is read only through the virtual
  // Viszero.
  if (!zlk_id_isvecnum(cond)) {
    zlk_runerror(550);
    return nullptr;
  }
  const auto* mask = static_cast<const t_vecnum*>(cond);
  if (mask->getSize() != m_size) {
    zlk_runerror(243);
    return nullptr;
  }
  // A first pass counts the kept elements so that the result is allocated once at its final size.
  // Mask (0, 3, 0, 1) over (a, b, c, d) gives n = 2 and the result (b, d); an all-zero mask gives
  // an empty vector.
  uint64_t n = 0;
  for (uint32_t i = 0; i < m_size; ++i) n += !mask->Viszero(i);
  t_vecnumt* r = create(n);
  uint64_t k = 0;
  for (uint32_t i = 0; i < m_size; ++i)
    if (!mask->Viszero(i)) vnelt::assign(r->get(k++), get(i));
  return r;
}

// Sums the interior samples by their position within a panel of k intervals: s[m] gathers every
// x[j] with j % k == m and 0 < j < last. The two end samples are left to integ_newtoncotes, which
// weights them differently. The sums in s start from what the caller passes, and k may not exceed
// 6, the size of c.
template <class T>
bool t_vecnumt<T>::integ_newtoncotes_sum(vnelt::scratch<datatype>* s, int k, int& npoints,
                                         esum_method method) const {
  const uint32_t n = m_size;
  // One panel of k intervals needs k + 1 samples. This test also stops an empty vector before n -
  // 1 could wrap round.
  if (n <= (uint32_t)k) {
    zlk_runerror(430, k, k + 1);
    npoints = 0;
    return false;
  }
  if (method != esum_plain && method != esum_kahan) {
    // the interpreter passes 0 or 1 only
    zlk_iceerror(1017, "t_vecnumt<T>::integ_newtoncotes_sum", (int)method);
  }
  // Only whole panels are integrated, so last is the greatest multiple of k not above n - 1. With
  // n = 12 and k = 3 it is 11 / 3 * 3 = 9: samples 0 to 9 are used, npoints is 10, and the last
  // two samples are ignored.
  const uint32_t last = (n - 1) / k * k;
  vnelt::scratch<datatype> c[6], y, t;
  const datatype* x = getdata();
  // m follows j % k without a division per sample. The modulo matters for k = 1, where the only
  // class is 0.
  int m = 1 % k;
  for (uint32_t j = 1; j < last; ++j) {
    // Each class keeps its own Kahan compensation in c[m], because the classes are separate
    // running sums; y and t are only work space and can be shared.
    if (method == esum_kahan)
      vnelt::add_kahan(s[m].v, c[m].v, y.v, t.v, x[j]);
    else
      vnelt::add(s[m].v, s[m].v, x[j]);
    if (++m == k) m = 0;
  }
  npoints = (int)(last + 1);
  return true;
}

// Computes h * factor * (sum of weights[m] * s[m] + ends * (y0 + yn)). For order 2, h = 1 and
// samples 0, 1, 4, the sums are s[0] = 0 and s[1] = 1, so r goes 4, then 8 with the ends, then 8 /
// 3.
template <class T>
void t_vecnumt<T>::integ_newtoncotes(datatype& r, const steptype& h, int& npoints, esum_method method,
                                     int order) const {
  // Both outputs are set before any check, so an error return leaves a zero integral and no points
  // used.
  vnelt::setzero(r);
  npoints = 0;
  // The order indexes the tables below and sizes the use of s[6], so it must be within 1 to 6
  // before either is touched.
  if (order < 1 || order > 6) {
    zlk_runerror(469);
    return;
  }
  vnelt::scratch<datatype> s[6];
  if (!integ_newtoncotes_sum(s, order, npoints, method)) return;
  const datatype& y0 = get(0);
  // The last sample used, which is not the vector's last one when the count does not fill whole
  // panels.
  const datatype& yn = get(npoints - 1);
  // Row = order, column = position in the panel. Column 0 is twice the matching entry of ends,
  // since an interior panel boundary belongs to two panels: 14 against 7 for order 4.
  static const int weights[7][6] = {{}, {}, {2, 4}, {2, 3, 3}, {14, 32, 12, 32}, {38, 75, 50, 50, 75},
                                    {82, 216, 27, 272, 27, 216}};
  static const int ends[7] = {0, 0, 1, 1, 7, 19, 41};
  static const int factor[7][2] = {{1, 1}, {1, 1}, {1, 3}, {3, 8}, {2, 45}, {5, 288}, {1, 140}};
  // The trapezoid rule has no row of weights, so it must return before the weighted loop, which
  // would multiply its sum by zero. It halves each end sample on its own and adds them to the
  // interior sum.
  if (order == 1) {
    vnelt::scratch<datatype> q;
    vnelt::assign(r, s[0].v);
    vnelt::assign(q.v, y0);
    vnelt::divint(q.v, 2);
    vnelt::add(r, r, q.v);
    vnelt::assign(q.v, yn);
    vnelt::divint(q.v, 2);
    vnelt::add(r, r, q.v);
    vnelt::scale(r, r, h);
    return;
  }
  vnelt::scratch<steptype> w;
  for (int m = 0; m < order; ++m) {
    vnelt::steptoint(w.v, weights[order][m]);
    vnelt::fminc(r, w.v, s[m].v);
  }
  // Orders 2 and 3 have end weight 1, so the end samples are added without a product.
  if (order <= 3) {
    vnelt::add(r, r, y0);
    vnelt::add(r, r, yn);
  } else {
    vnelt::steptoint(w.v, ends[order]);
    vnelt::fminc(r, w.v, y0);
    vnelt::fminc(r, w.v, yn);
  }
  // The step and the rational factor are applied once, to the finished sum. Numerator and
  // denominator stay integers, so a factor such as 2/45 is never itself rounded.
  vnelt::scale(r, r, h);
  if (factor[order][0] != 1) {
    vnelt::steptoint(w.v, factor[order][0]);
    vnelt::scale(r, r, w.v);
  }
  vnelt::divint(r, factor[order][1]);
}

template <class T>
int t_vecnumt<T>::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  if (getName())
    r->Vformat(zlk_getmsginfo(T::msg_named), getName(), m_size);
  else
    r->Vformat(zlk_getmsginfo(T::msg_unnamed), m_size);
  return 1;
}

template <class T>
void t_vecnumt<T>::Vstat(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  // The message takes a string and a count, so an unnamed vector passes an empty string instead of
  // a null pointer. Vinspect fills the same format.
  r->Vformat(zlk_getmsginfo(T::msg_stat), getName() ? getName() : "", m_size);
  r->Vline_break();
  if (m_size) r->Vformat(zlk_getmsginfo(12), (unsigned long long)getMemsize());
}

template <class T>
int t_vecnumt<T>::Vinspect(const char** name, const char** typname, char** details) const {
  const char* fmt = zlk_getmsginfo(T::msg_stat);
  *name = getName();
  *typname = Vgettypename();
  // The name is passed empty, so the count, at most ten digits, is the only text added to the
  // format. The block is handed to the caller through details, which must release it.
  const size_t size = strlen(fmt) + 50;
  *details = static_cast<char*>(zlk_malloc(size, "SYSCHECKMALLOCSIZE"));
  snprintf(*details, size, fmt, "", m_size);
  return 1;
}

template <class T>
void t_vecnumt<T>::Vbilan_mem(FILE* f, const char* name, unsigned long long& bytes, unsigned long& count) const {
  // Adds to the caller's running totals. The byte figure covers the element records alone, not the
  // limbs that multiprecision elements own elsewhere.
  bytes += getMemsize();
  count += m_size;
  t_cctx* cctx = t_cctx::getLocalCctx();
  t_render* r = cctx ? cctx->getRender() : nullptr;
  // These renderer kinds get a table row of name, bytes and count, and f is then not written
  // directly. Without a context or renderer, or with another kind, a fixed-width text line goes to
  // f.
  if (r && (r->getkind() == 1 || r->getkind() == 4)) {
    r->Vtabular_line_begin(t_render::ealign_left);
    r->Vrender_unsafe(name);
    r->Vtabular_col_end();
    r->Vtabular_col_begin(t_render::ealign_right);
    r->Vinteger_lu(getMemsize());
    r->Vtabular_col_end();
    r->Vtabular_col_begin(t_render::ealign_right);
    r->Vinteger_u((int)m_size);
    r->Vtabular_line_end();
  } else {
    fprintf(f, "%20s\t\t%20lu\t\t%20u\n", name, (unsigned long)getMemsize(), m_size);
  }
}

namespace {
// One element as MathML and as TeX: the quad kind writes as the double it holds.
// A real element is written exactly: in an interval mode the vector read back
// holds the same doubles, not the midpoints of their decimals' enclosures.
int ml_out(FILE* f, double x) { return export_mlfile_exact(x, f); }
int ml_out(FILE* f, const complexe& x) { return export_mlfile(x, f); }
int ml_out(FILE* f, const zquad& x) { return export_mlfile(x, f); }
int ml_out(FILE* f, const t_dbiasinterval& x) { return export_mlfile(x, f); }
void tex_out(t_cctx* c, FILE* f, double x) { tex_out_coef(c, f, x, 0); }
void tex_out(t_cctx* c, FILE* f, const complexe& x) { tex_out_coef(c, f, x, 0); }
// x is a by-value copy, so the pointer passed on is valid only during the call.
void tex_out(t_cctx* c, FILE* f, zquad x) { tex_out_coef(c, f, &x, 0); }
void tex_out(t_cctx* c, FILE* f, t_dbiasinterval x) { tex_out_coef(c, f, &x, 0); }
// the cell forms point at the element itself
void tex_out(t_cctx* c, FILE* f, const __mpfr_struct& x) {
  tex_out_coef(c, f, reinterpret_cast<t_fpmpcell>(const_cast<__mpfr_struct*>(&x)), 0);
}
void tex_out(t_cctx* c, FILE* f, const __mpc_struct& x) {
  tex_out_coef(c, f, reinterpret_cast<t_zfpmpcell>(const_cast<__mpc_struct*>(&x)), 0);
}
}  // namespace

template <class T>
int t_vecnumt<T>::Vexport_mlfile(t_cctx* cctx, FILE* f) const {
  const char* eol = export_mlgeteol();
  bool ok = fputs("<vector>", f) >= 0 && fputs(eol, f) >= 0;
  // A failed write clears ok, which ends the loop and skips the closing tag, so the result is 0.
  for (uint32_t i = 0; ok && i < m_size; ++i) {
    if constexpr (vnelt::live<datatype>) {
      // a multiprecision element writes as the number it holds
      t_constante k(nullptr, zlk_vecnum_data2coef(this, i));
      ok = k.Vexport_mlfile(cctx, f) && fputs(eol, f) >= 0;
    } else {
      ok = ml_out(f, get(i)) && fputs(eol, f) >= 0;
    }
  }
  return ok && fputs("</vector>", f) >= 0 && fputs(eol, f) >= 0;
}

template <class T>
int t_vecnumt<T>::Vexport_texfile_fact(t_cctx* cctx, FILE* f) const {
  bool ok = fputs("\\begin{array}{c}\n", f) >= 0;
  for (uint32_t i = 0; ok && i < m_size; ++i) {
    tex_out(cctx, f, get(i));
    // The literal writes two backslashes and a newline, the end of a TeX array row.
    ok = fputs("\\\\\n", f) >= 0;
  }
  return ok && fputs("\\end{array}\n", f) >= 0;
}

// ---- t_vecnumtreal ----

template <class T>
t_idcommon* t_vecnumtreal<T>::Verf(t_cctx* c, int temporary) {
  // The kind is chosen at compile time: doubles use the vector units, MPFR elements go one by one,
  // and the other kinds fall back on the base class. Discarded branches are not instantiated, so
  // those kinds need no f_erf.
  if constexpr (std::is_same_v<datatype, double>)
    return this->vmapall(VMATH_ERF, temporary);
  else if constexpr (std::is_same_v<datatype, __mpfr_struct>)
    return this->applyall([](datatype& r, const datatype& x) { vnelt::f_erf(r, x); }, temporary);
  else
    return t_idcommon::Verf(c, temporary);
}
template <class T>
t_idcommon* t_vecnumtreal<T>::Verfc(t_cctx* c, int temporary) {
  if constexpr (std::is_same_v<datatype, double>)
    return this->vmapall(VMATH_ERFC, temporary);
  else if constexpr (std::is_same_v<datatype, __mpfr_struct>)
    return this->applyall([](datatype& r, const datatype& x) { vnelt::f_erfc(r, x); }, temporary);
  else
    return t_idcommon::Verfc(c, temporary);
}

// Returns the extreme element as a constant, or null after error err on an empty vector. The
// operand is dropped last, on both paths, because the constant is built from one of its elements.
template <class T>
t_idcommon* t_vecnumtreal<T>::opminmax(bool max, int temporary, int err) {
  t_idcommon* r = nullptr;
  if (getSize() == 0)
    zlk_runerror(err);
  else
    r = zlk_vecnum_coef2constante(zlk_vecnum_data2coef(this, findindice(max)));
  zlk_id_drop(this, temporary);
  return r;
}

// One step of an element-wise minimum or maximum over a series of vectors, with acc holding the
// result so far. For max, acc (1, 5) and this (3, 2) give (3, 5).
template <class T>
t_idcommon* t_vecnumtreal<T>::opterme(bool max, t_idcommon*& acc, int temporary) {
  // The first term becomes the accumulator: a handed-over vector is adopted as it is, and so must
  // not be dropped, while another is copied because later terms overwrite acc in place.
  if (!acc) {
    acc = temporary ? static_cast<t_idcommon*>(this) : this->Vcopy();
    return acc;
  }
  // an accumulator of another kind is brought to this one's kind by the caller
  if (acc->getFlag() != this->getFlag() || static_cast<t_vecnum*>(acc)->getSize() != getSize()) {
    // On a mismatch of kind or size the accumulator is left unchanged and still returned. The kind
    // must match before the cast below.
    zlk_runerror(acc->getFlag() != this->getFlag() ? 485 : 150);
  } else {
    auto* a = static_cast<t_vecnumtreal*>(acc);
    for (uint32_t i = 0; i < getSize(); ++i)
      if (max ? vnelt::cmpgt(get(i), a->get(i)) : vnelt::cmplt(get(i), a->get(i))) vnelt::assign(a->get(i), get(i));
  }
  zlk_id_drop(this, temporary);
  return acc;
}

// Gives a 1-based position, which leaves 0 free for the error case. Ties go to the first: the
// maximum of (5, 9, 9) is at 2.
template <class T>
int t_vecnumtreal<T>::position(bool max, int err) const {
  if (getSize() == 0) {
    zlk_runerror(err);
    return 0;
  }
  return (int)findindice(max) + 1;
}

// Counts elements into the m - 1 classes between m bounds. A class includes its lower bound but
// not its upper one, except the last, which includes both. Bounds (0, 1, 2) and values (1, 2, 5)
// give (0, 2): 1 and 2 fall in the second class and 5 is outside.
template <class T>
t_vecnum* t_vecnumtreal<T>::Vhisto(const t_vecnum* bounds) const {
  if (bounds->getFlag() != this->getFlag()) {
    zlk_runerror(485);
    return nullptr;
  }
  const auto* b = static_cast<const t_vecnumtreal*>(bounds);
  const uint32_t m = b->getSize();
  if (m < 2) {
    zlk_runerror(76);
    return nullptr;
  }
  // The binary search needs ascending bounds; equal neighbours are accepted.
  for (uint32_t i = 1; i < m; ++i)
    if (vnelt::cmpgt(b->get(i - 1), b->get(i))) {
      zlk_runerror(77);
      return nullptr;
    }
  // The counts are elements of this vector's own kind, and create makes them zero, which the
  // additions below depend on.
  t_vecnumt<T>* r = this->create(m - 1);
  vnelt::scratch<datatype> unit;
  const datatype& one = unit.v;
  vnelt::setint(unit.v, 1);
  for (uint32_t k = 0; k < getSize(); ++k) {
    const datatype& x = get(k);
    // Written as negated tests so that an element that does not compare with an outer bound is
    // skipped too. Passing both establishes b[lo] <= x <= b[hi], which the search keeps.
    if (!vnelt::cmple(b->get(0), x) || !vnelt::cmple(x, b->get(m - 1))) continue;
    uint32_t lo = 0, hi = m - 1;
    // an element that compares with no bound (an overlapping interval) stops
    // the search where it is
    while (lo + 1 != hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      if (vnelt::cmplt(x, b->get(mid)))
        hi = mid;
      else if (vnelt::cmple(b->get(mid), x))
        lo = mid;
      else
        break;
    }
    vnelt::add(r->get(lo), r->get(lo), one);
  }
  return r;
}

// The shared index sort of doubles, NaN first; intervals rank by their
// midpoints, which keeps the certain order of intervals that do not overlap
// (overlapping ones have no place of their own in it).
template <class T>
bool t_vecnumtreal<T>::Vqsort_index(unsigned* out) const {
  const uint32_t n = getSize();
  if constexpr (std::is_same_v<datatype, double>) {
    return qsort_index_nanfirst((int)n, this->getdata(), out) != 0;
  } else if constexpr (vnelt::live<datatype>) {
    // multiprecision values keep their own order: NaN first, then ascending,
    // equal values in their order of position
    for (uint32_t i = 0; i < n; ++i) out[i] = i + 1;
    const datatype* x = this->getdata();
    std::stable_sort(out, out + n, [x](unsigned a, unsigned b) {
      const bool na = mpfr_nan_p(&x[a - 1]), nb = mpfr_nan_p(&x[b - 1]);
      // A NaN goes before a number, and two NaNs count as equal. The sort needs such a consistent
      // order, which plain comparisons with NaN would not give.
      if (na || nb) return na && !nb;
      return vnelt::cmplt(x[a - 1], x[b - 1]);
    });
    return true;
  } else {
    // At least one double is requested, so an empty vector does not depend on what a zero-byte
    // allocation returns.
    double* mid = static_cast<double*>(zlk_malloc((n ? n : 1) * sizeof(double), "SYSCHECKMALLOCSIZE"));
    for (uint32_t i = 0; i < n; ++i) vnelt::convert(mid[i], get(i));
    const bool done = qsort_index_nanfirst((int)n, mid, out) != 0;
    free(mid);
    return done;
  }
}

// Element-wise AND or OR of "differs from zero", stored as 1 or 0. The result reuses this when it
// is handed over, else the other, else a new vector, so its kind can be that of the other operand.
template <class T>
t_vecnum* t_vecnumtreal<T>::cmplogic(bool isor, bool thistemporary, t_vecnum* other, bool othertemporary) {
  t_vecnum* r = nullptr;
  if (other->getSize() != getSize()) {
    zlk_runerror(143);
  } else {
    t_vecnum* res = thistemporary ? static_cast<t_vecnum*>(this)
                    : othertemporary ? other
                                     : this->create(getSize());
    // Both flags are read before element i is written, which is what allows the result to
    // overwrite an operand.
    for (uint32_t i = 0; i < getSize(); ++i) {
      // the other is read through its own kind
      const bool a = !this->Viszero(i), b = !other->Viszero(i);
      res->Vset(i, isor ? (a || b) : (a && b));
    }
    r = res;
  }
  // A handed-over operand that did not become the result is released here, including after a size
  // error, when r is null.
  if (thistemporary && r != this) this->Vdelete();
  if (othertemporary && r != other) other->Vdelete();
  return r;
}

namespace vecnumt_detail {
// Checks the index vector's elements one by one through its own kind: 574 with
// the position for one not finite, 300 with the value for one outside [lo, hi]
// or off the step.
inline bool check_indices(const t_vecnum* idx, int64_t lo, int64_t hi, int64_t step) {
  int64_t v;
  for (uint32_t i = 0; i < idx->getSize(); ++i) {
    if (!idx->Vgetindex(i, v)) {
      zlk_runerror(574, (int)(i + 1));
      return false;
    }
    // The range test comes first, so v - lo is not negative in the remainder. With lo = 2, hi = 10
    // and step = 3, the values 2, 5 and 8 pass, while 9 fails because 7 % 3 is 1.
    if (v < lo || v > hi || (step != 1 && (v - lo) % step != 0)) {
      zlk_runerror(300, (int)v);
      return false;
    }
  }
  return true;
}
// result[i] = src[idx[i] - 1]; null after error 574 or 300, as check_indices.
template <class V>
t_vecnum* extract_indices(const V* src, const t_vecnum* idx) {
  // The elements may start unset because each is written before the vector is returned. Indices
  // may repeat and come in any order: (3, 1, 3) on (a, b, c) gives (c, a, c).
  auto* r = src->createunset(idx->getSize());
  const int64_t n = src->getSize();
  int64_t v;
  for (uint32_t i = 0; i < idx->getSize(); ++i) {
    // Checking and copying share one pass, and v is read only if Vgetindex succeeded. On a fault
    // the partial result is released and a second pass raises the error.
    if (!idx->Vgetindex(i, v) || v < 1 || v > n) {
      r->Vdelete();
      check_indices(idx, 1, n, 1);  // reports the first fault
      return nullptr;
    }
    vnelt::assign(r->get(i), src->get(v - 1));
  }
  return r;
}
}  // namespace vecnumt_detail

template <class T>
bool t_vecnumtreal<T>::Vcheck_indices(unsigned n) const {
  return vecnumt_detail::check_indices(this, 1, n, 1);
}
template <class T>
bool t_vecnumtreal<T>::Vcheck_indices(const tabnum_borne& r) const {
  return vecnumt_detail::check_indices(this, r.first, r.last, r.step);
}
template <class T>
t_vecnum* t_vecnumtreal<T>::Vextract_indices(const t_vecnum* idx) const {
  return vecnumt_detail::extract_indices(this, idx);
}
template <class T, class R>
t_vecnum* t_vecnumtcplx<T, R>::Vextract_indices(const t_vecnum* idx) const {
  return vecnumt_detail::extract_indices(this, idx);
}

// The template bodies are in this source file, so other files can link only against the kinds
// instantiated here. A new element kind needs its t_vecnumt line and the line of its real or
// complex layer.
template class t_vecnumt<t_dbltype>;
template class t_vecnumt<t_quadtype>;
template class t_vecnumt<t_intdbltype>;
template class t_vecnumt<t_zdbltype>;
template class t_vecnumt<t_zquadtype>;
template class t_vecnumtreal<t_dbltype>;
template class t_vecnumtreal<t_quadtype>;
template class t_vecnumtreal<t_intdbltype>;
template class t_vecnumtcplx<t_zdbltype, t_vecnumdbl>;
template class t_vecnumtcplx<t_zquadtype, t_vecnumquad>;
template class t_vecnumt<t_fpmptype>;
template class t_vecnumt<t_zfpmptype>;
template class t_vecnumtreal<t_fpmptype>;
template class t_vecnumtcplx<t_zfpmptype, t_vecnumfpmp>;
