// The machine vector kinds as plain functions: creation, copies and the
// conversions between the modes (the dispatch table's copy and conversion
// entries of these kinds), ranges, and the numerical integral.
#include <cmath>
#include <cstdlib>
#include "language/interp/arbreid.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

// Thin wrappers over the vector classes cast a t_vecnum to the kind in their name without checking
// it, so the caller must pass that kind. The creators take only a name and a count: their last
// pointer argument is not read. Conversions go through one element-by-element template, with a
// second form that also consumes the source. Ranges are counted first, then allocated and filled.
// The range by type name and the integral pick their code from g_zlk_vecnum_vtable by the vector
// flag, so that entry must be filled before they run.
t_vecnumdbl* cree_tabnum_reel(const char* name, uint32_t n, const double*) { return new t_vecnumdbl(name, n); }
t_vecnumzdbl* cree_tabnum_compl(const char* name, uint32_t n, const complexe*) { return new t_vecnumzdbl(name, n); }
t_vecnumquad* cree_tabnum_quad(const char* name, uint32_t n, const double*) { return new t_vecnumquad(name, n); }
t_vecnumzquad* cree_tabnum_zquad(const char* name, uint32_t n, const zquad*) { return new t_vecnumzquad(name, n); }
void delete_tabnum_reel(t_vecnumdbl* v) { v->Vdelete(); }
void delete_tabnum_compl(t_vecnumzdbl* v) { v->Vdelete(); }
void delete_tabnum_zquad(t_vecnumzquad* v) { v->Vdelete(); }
void settabnum_reel(t_vecnumdbl* v, uint32_t n, int clear) { v->reset(n, clear, 0); }
void settabnum_compl(t_vecnumzdbl* v, uint32_t n, int clear) { v->reset(n, clear, 0); }
void annultabnum_reel(t_vecnumdbl* v) { v->empty(); }
void annultabnum_compl(t_vecnumzdbl* v) { v->empty(); }

// d is a change of the count, not the new count. A count of 5 with d = -8 is clamped to 0, and a
// count that zlk_vecnum_countok refuses leaves the vector as it was.
void tabnum_reel_resizecopy(t_vecnumdbl* v, int32_t d) {
  const int64_t c = v->getSize(), n = std::max<int64_t>(c + d, 0);
  if (!zlk_vecnum_countok((uint64_t)n)) return;
  // The array, its count and its alignment are kept here because the vector is about to forget
  // them, and both the rollback and the final release need all three.
  double* old = v->getdata();
  const int32_t align = v->cgetmemalign();
  // Detaching the array first keeps reset from touching it, so its elements are still there to
  // copy or to put back.
  v->setRaw(nullptr, 0, 0);
  if (!v->reset((uint64_t)n, 1, 0, true)) {
    v->setRaw(old, (uint64_t)c, align);
    return;
  }
  // Growing 3 elements by 2 copies 3 and leaves the last 2 as the clearing reset made them;
  // shrinking 5 by 2 copies the first 3.
  for (int64_t i = 0; i < std::min(c, n); ++i) v->get(i) = old[i];
  t_vecnumdbl::deallocatevector(old, (uint64_t)c, align);
}

namespace {
// A new TO with the elements of S converted one by one.
template <class TO, class S>
t_vecnum* convertcopy(const t_vecnum* v) {
  const S* s = static_cast<const S*>(v);
  TO* r = new TO(nullptr, s->getSize());
  // The last index is inclusive, so an empty source must skip the call: its size minus 1 is no
  // valid index.
  if (s->getSize()) r->copyfrom(0, s, 0, s->getSize() - 1);
  return r;
}
// The source is released once the copy exists, so the caller must own v and not use it afterwards.
template <class TO, class S>
t_vecnum* convert(t_vecnum* v) {
  t_vecnum* r = convertcopy<TO, S>(v);
  v->Vdelete();
  return r;
}
}  // namespace

// Here and below, the forms ending in _nocopy release their operand, while the others leave it
// untouched and return a new vector.
t_vecnum* tabnum_fpmp_copy(const t_vecnum* v) { return static_cast<const t_vecnumfpmp*>(v)->copy(); }
t_vecnum* tabnum_reel_to_fpmp(const t_vecnum* v) { return convertcopy<t_vecnumfpmp, t_vecnumdbl>(v); }
t_vecnum* tabnum_reel_to_fpmp_nocopy(t_vecnum* v) { return convert<t_vecnumfpmp, t_vecnumdbl>(v); }
t_vecnum* tabnum_quad_to_fpmp(const t_vecnum* v) { return convertcopy<t_vecnumfpmp, t_vecnumquad>(v); }
t_vecnum* tabnum_quad_to_fpmp_nocopy(t_vecnum* v) { return convert<t_vecnumfpmp, t_vecnumquad>(v); }
t_vecnum* tabnum_fpmp_to_reel(const t_vecnum* v) { return convertcopy<t_vecnumdbl, t_vecnumfpmp>(v); }
t_vecnum* tabnum_fpmp_to_reel_nocopy(t_vecnum* v) { return convert<t_vecnumdbl, t_vecnumfpmp>(v); }
t_vecnum* tabnum_fpmp_to_zfpmp(const t_vecnum* v) { return convertcopy<t_vecnumzfpmp, t_vecnumfpmp>(v); }
t_vecnum* tabnum_compl_to_zfpmp(const t_vecnum* v) { return convertcopy<t_vecnumzfpmp, t_vecnumzdbl>(v); }
t_vecnum* tabnum_compl_to_zfpmp_nocopy(t_vecnum* v) { return convert<t_vecnumzfpmp, t_vecnumzdbl>(v); }
t_vecnum* tabnum_zquad_to_zfpmp(const t_vecnum* v) { return convertcopy<t_vecnumzfpmp, t_vecnumzquad>(v); }
t_vecnum* tabnum_zquad_to_zfpmp_nocopy(t_vecnum* v) { return convert<t_vecnumzfpmp, t_vecnumzquad>(v); }
t_vecnum* tabnum_zfpmp_to_compl(const t_vecnum* v) { return convertcopy<t_vecnumzdbl, t_vecnumzfpmp>(v); }
t_vecnum* tabnum_zfpmp_to_compl_nocopy(t_vecnum* v) { return convert<t_vecnumzdbl, t_vecnumzfpmp>(v); }

t_vecnum* tabnum_reel_copy(const t_vecnum* v) { return static_cast<const t_vecnumdbl*>(v)->copy(); }
t_vecnum* tabnum_compl_copy(const t_vecnum* v) { return static_cast<const t_vecnumzdbl*>(v)->copy(); }
t_vecnum* tabnum_quad_copy(const t_vecnum* v) { return static_cast<const t_vecnumquad*>(v)->copy(); }
t_vecnum* tabnum_zquad_copy(const t_vecnum* v) { return static_cast<const t_vecnumzquad*>(v)->copy(); }
t_vecnum* tabnum_reel_to_compl(const t_vecnum* v) { return convertcopy<t_vecnumzdbl, t_vecnumdbl>(v); }
// Quads are held as doubles in this build of the kinds, so going between the two real machine
// kinds changes the vector's type rather than its precision.
t_vecnum* tabnum_reel_to_quad(const t_vecnum* v) { return convertcopy<t_vecnumquad, t_vecnumdbl>(v); }
t_vecnum* tabnum_reel_to_quad_nocopy(t_vecnum* v) { return convert<t_vecnumquad, t_vecnumdbl>(v); }
t_vecnum* tabnum_quad_to_zquad(const t_vecnum* v) { return convertcopy<t_vecnumzquad, t_vecnumquad>(v); }
t_vecnum* tabnum_quad_to_reel(const t_vecnum* v) { return convertcopy<t_vecnumdbl, t_vecnumquad>(v); }
t_vecnum* tabnum_quad_to_reel_nocopy(t_vecnum* v) { return convert<t_vecnumdbl, t_vecnumquad>(v); }
t_vecnum* tabnum_zquad_to_compl(const t_vecnum* v) { return convertcopy<t_vecnumzdbl, t_vecnumzquad>(v); }
t_vecnum* tabnum_zquad_to_compl_nocopy(t_vecnum* v) { return convert<t_vecnumzdbl, t_vecnumzquad>(v); }
t_vecnum* tabnum_compl_to_zquad(const t_vecnum* v) { return convertcopy<t_vecnumzquad, t_vecnumzdbl>(v); }
t_vecnum* tabnum_compl_to_zquad_nocopy(t_vecnum* v) { return convert<t_vecnumzquad, t_vecnumzdbl>(v); }

namespace {
// The count of a range, 0 after an error; quad counts trunc(q) + 1.
uint64_t range_count(double a, double b, double s, bool quad) {
  // Tested first because s divides below. Equal bounds pass the two direction tests with either
  // sign of s and give one value.
  if (s == 0.0) {
    zlk_runerror(246);
    return 0;
  }
  if (s < 0 && a < b) {
    zlk_runerror(245);
    return 0;
  }
  if (s > 0 && a > b) {
    zlk_runerror(244);
    return 0;
  }
  // From 0 to 1 by 0.3, q is about 3.33 and the count 4: 0, 0.3, 0.6 and 0.9. From 5 to 1 by -2, q
  // is 2 and the count 3.
  const double q = (b - a) / s;
  // The two kinds can differ by one when 1 + q rounds up: for q = 1 - 2^-53 the sum rounds to 2,
  // so doubles count 2 values, while quads truncate q to 0 and count 1.
  const double y = quad ? q : 1.0 + q;
  // The limits differ by one because y does; both kinds thus allow at most 2147483646 values.
  const double limit = quad ? 2147483646.0 : 2147483647.0;
  // A NaN bound or step fails every comparison above and is caught only here.
  if (std::isnan(y) || y >= limit) {
    // Converting NaN or a value outside the 64-bit range to an integer is undefined, so those are
    // reported as INT64_MAX.
    zlk_runerror(375, std::isnan(y) || y >= 0x1p62 ? (long long)INT64_MAX : (long long)y);
    return 0;
  }
  return quad ? (uint64_t)std::trunc(q) + 1 : (uint64_t)std::trunc(y);
}
template <class V>
V* range(double a, double b, double s, bool quad) {
  const uint64_t n = range_count(a, b, s, quad);
  // A valid range has at least one value, so 0 can only mean that the error has already been
  // raised.
  if (n == 0) return nullptr;
  V* v = zlk_vecnum_new<V>(nullptr, n, 0);
  if (!v) return nullptr;
  // Each value is computed from its index rather than from the one before, so rounding errors do
  // not add up along the vector.
  for (uint64_t i = 0; i < n; ++i) v->get(i) = (double)i * s + a;
  return v;
}
}  // namespace

t_vecnumdbl* tabnum_reel_init(double first, double last, double step) {
  return range<t_vecnumdbl>(first, last, step, false);
}
t_vecnumquad* tabnum_quad_init(double first, double last, double step) {
  return range<t_vecnumquad>(first, last, step, true);
}

t_vecnum* tabnum_vnumr_init(t_cctx* cctx, const char* type_name, const coef& first, const coef& last,
                            const coef& step) {
  // Without a type name, the real vector kind of the current numeric mode is used.
  const int flag = type_name ? zlk_declaretype_getflag(cctx, type_name) : modenum_gettabnumreel(cctx);
  // a declared type that is no vector kind, or a vector kind without ranges
  if (!zlk_vecnum_caninit(flag)) {
    zlk_runerror(cctx, 516, "vnumR", type_name ? type_name : modenum_getname(cctx->getModenum()));
    return nullptr;
  }
  return g_zlk_vecnum_vtable[flag].init_vnumr(first, last, step);
}

// The integral is the return value; the number of points goes into r as an integer constant. After
// an error r is not assigned, so callers must check the error flag before reading it.
coef zlk_integral(t_cctx* cctx, const t_vecnum* v, const coef& h, t_idcommon::esum_method method, int order,
                  t_id_elt* r) {
  int npoints = 0;
  coef c = g_zlk_vecnum_vtable[v->getFlag()].integral(v, h, npoints, method, order);
  if (!zlk_errorflag()) affect_elt_idcommon_dispose(cctx, r, new t_constante(nullptr, npoints));
  return c;
}
