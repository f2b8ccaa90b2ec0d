/*
 * Switches polynomial coefficients between dense and sparse form according to the representation
 * mode, and answers which pair of conversion functions serves a polynomial kind in a numeric mode.
 * The form switches work directly on the caller's cell and its keep flag. The numeric-mode lookup
 * converts nothing itself: it reads a constant grid of template instantiations and hands back two
 * function pointers, one working in place and one returning a copy.
 */
#include "polynomials/polr_convert.h"
#include "series/recpoly/recpoly.h"

// In modes 3, 4 and 5 both the cell and keep stay untouched, so an operand the caller must
// preserve is still marked as such. In another mode, say 2, the cell is replaced by its sparse
// form.
void polrdimm_modeconvert_coef(coef* c, int& keep, int mode) {
  if (mode == 3 || mode == 4 || mode == 5) return;
  pleintocreu(c, keep);
  // Cleared only after the conversion has been given the caller's value; from here on the cell
  // holds a new result that the running operation may consume.
  keep = 0;
}

// Mirror of the dense slot with a disjoint list of modes: 5 leaves dense cells alone and converts
// sparse ones, 6 does the opposite. This agrees with polr_slotresult, which returns the numeric
// polynomial itself in exactly these two modes.
void polrsimm_modeconvert_coef(coef* c, int& keep, int mode) {
  if (mode == 2 || mode == 6) return;
  creutoplein(c, keep);
  keep = 0;
}

namespace {

// No change of class, yet the pair is non-null, so the lookup reports the mode as supported.
#define SAME(P) t_polr_modenum_slots{&polr_self, &polr_copycoef<P>}
// Source class first, target second. P must be the class stored under the row's kind, because the
// instantiated functions read the cell's payload as a P without checking.
#define CONV(P, Q) t_polr_modenum_slots{&polrdimm_convertmodenum_coef<P, Q>, &polrdimm_convertmodenumcopy_coef<P, Q>}
// The null pair makes the lookup return false, as for a kind with no row.
#define NONE t_polr_modenum_slots{nullptr, nullptr}

// By kind, the numeric modes NUMDBL, NUMRAT, NUMRATMP, NUMQUAD, NUMFPMP and
// NUMDBLINT. A kind whose numbers have no polynomial class in a mode keeps the
// class the mode's numbers become as coefficients: the doubles under NUMRAT
// (the interval kinds by their midpoints, also under NUMRATMP), MPC for the
// complex doubles under NUMFPMP, enclosing double intervals for the GMP
// rationals. There is no complex interval polynomial: the complex kinds are
// refused under NUMDBLINT.
struct t_row {
  int kind;
  // Indexed directly by the numeric mode, so the order of entries in a row matters, and the size
  // must agree with the bound tested in polr_convertmodenum_slots.
  t_polr_modenum_slots mode[6];
};
// For example, kind 27 in mode 0 selects the conversion from t_polrdintmp to t_polrddbl, while in
// mode 2 it keeps its class. Each kind has a single row; rows may stand in any order, as 54 among
// the dense kinds shows.
const t_row kGrid[] = {
    {25, {SAME(t_polrddbl), SAME(t_polrddbl), SAME(t_polrddbl), CONV(t_polrddbl, t_polrdquad), CONV(t_polrddbl, t_polrdfpmp), CONV(t_polrddbl, t_polrdintdbl)}},
    {26, {SAME(t_polrdzdbl), SAME(t_polrdzdbl), SAME(t_polrdzdbl), CONV(t_polrdzdbl, t_polrdzquad), CONV(t_polrdzdbl, t_polrdzfpmp), NONE}},
    {27, {CONV(t_polrdintmp, t_polrddbl), CONV(t_polrdintmp, t_polrddbl), SAME(t_polrdintmp), CONV(t_polrdintmp, t_polrdquad), CONV(t_polrdintmp, t_polrdfpmp), CONV(t_polrdintmp, t_polrdintdbl)}},
    {28, {CONV(t_polrdzintmp, t_polrdzdbl), CONV(t_polrdzintmp, t_polrdzdbl), SAME(t_polrdzintmp), CONV(t_polrdzintmp, t_polrdzquad), CONV(t_polrdzintmp, t_polrdzfpmp), NONE}},
    {29, {CONV(t_polrdzratmp, t_polrdzdbl), CONV(t_polrdzratmp, t_polrdzdbl), SAME(t_polrdzratmp), CONV(t_polrdzratmp, t_polrdzquad), CONV(t_polrdzratmp, t_polrdzfpmp), NONE}},
    {30, {CONV(t_polrdfpmp, t_polrddbl), CONV(t_polrdfpmp, t_polrddbl), CONV(t_polrdfpmp, t_polrddbl), CONV(t_polrdfpmp, t_polrdquad), SAME(t_polrdfpmp), CONV(t_polrdfpmp, t_polrdintdbl)}},
    {31, {CONV(t_polrdzfpmp, t_polrdzdbl), CONV(t_polrdzfpmp, t_polrdzdbl), CONV(t_polrdzfpmp, t_polrdzdbl), CONV(t_polrdzfpmp, t_polrdzquad), SAME(t_polrdzfpmp), NONE}},
    {32, {CONV(t_polrdquad, t_polrddbl), CONV(t_polrdquad, t_polrddbl), CONV(t_polrdquad, t_polrddbl), SAME(t_polrdquad), CONV(t_polrdquad, t_polrdfpmp), CONV(t_polrdquad, t_polrdintdbl)}},
    {33, {CONV(t_polrdzquad, t_polrdzdbl), CONV(t_polrdzquad, t_polrdzdbl), CONV(t_polrdzquad, t_polrdzdbl), SAME(t_polrdzquad), CONV(t_polrdzquad, t_polrdzfpmp), NONE}},
    {34, {CONV(t_polrdratmp, t_polrddbl), CONV(t_polrdratmp, t_polrddbl), SAME(t_polrdratmp), CONV(t_polrdratmp, t_polrdquad), CONV(t_polrdratmp, t_polrdfpmp), CONV(t_polrdratmp, t_polrdintdbl)}},
    {54, {CONV(t_polrdintdbl, t_polrddbl), CONV(t_polrdintdbl, t_polrddbl), CONV(t_polrdintdbl, t_polrddbl), NONE, CONV(t_polrdintdbl, t_polrdfpmp), SAME(t_polrdintdbl)}},
    {35, {SAME(t_polrsdbl), SAME(t_polrsdbl), SAME(t_polrsdbl), CONV(t_polrsdbl, t_polrsquad), CONV(t_polrsdbl, t_polrsfpmp), CONV(t_polrsdbl, t_polrsintdbl)}},
    {36, {SAME(t_polrszdbl), SAME(t_polrszdbl), SAME(t_polrszdbl), NONE, CONV(t_polrszdbl, t_polrszfpmp), NONE}},
    {37, {CONV(t_polrsintmp, t_polrsdbl), CONV(t_polrsintmp, t_polrsdbl), SAME(t_polrsintmp), CONV(t_polrsintmp, t_polrsquad), CONV(t_polrsintmp, t_polrsfpmp), CONV(t_polrsintmp, t_polrsintdbl)}},
    {38, {CONV(t_polrszintmp, t_polrszdbl), CONV(t_polrszintmp, t_polrszdbl), SAME(t_polrszintmp), CONV(t_polrszintmp, t_polrszquad), CONV(t_polrszintmp, t_polrszfpmp), NONE}},
    {39, {CONV(t_polrsratmp, t_polrsdbl), CONV(t_polrsratmp, t_polrsdbl), SAME(t_polrsratmp), CONV(t_polrsratmp, t_polrsquad), CONV(t_polrsratmp, t_polrsfpmp), CONV(t_polrsratmp, t_polrsintdbl)}},
    {40, {CONV(t_polrszratmp, t_polrszdbl), CONV(t_polrszratmp, t_polrszdbl), SAME(t_polrszratmp), CONV(t_polrszratmp, t_polrszquad), CONV(t_polrszratmp, t_polrszfpmp), NONE}},
    {41, {CONV(t_polrsfpmp, t_polrsdbl), CONV(t_polrsfpmp, t_polrsdbl), CONV(t_polrsfpmp, t_polrsdbl), CONV(t_polrsfpmp, t_polrsquad), SAME(t_polrsfpmp), CONV(t_polrsfpmp, t_polrsintdbl)}},
    {42, {CONV(t_polrszfpmp, t_polrszdbl), CONV(t_polrszfpmp, t_polrszdbl), CONV(t_polrszfpmp, t_polrszdbl), CONV(t_polrszfpmp, t_polrszquad), SAME(t_polrszfpmp), NONE}},
    {43, {CONV(t_polrsquad, t_polrsdbl), CONV(t_polrsquad, t_polrsdbl), CONV(t_polrsquad, t_polrsdbl), SAME(t_polrsquad), CONV(t_polrsquad, t_polrsfpmp), CONV(t_polrsquad, t_polrsintdbl)}},
    {44, {CONV(t_polrszquad, t_polrszdbl), CONV(t_polrszquad, t_polrszdbl), CONV(t_polrszquad, t_polrszdbl), SAME(t_polrszquad), CONV(t_polrszquad, t_polrszfpmp), NONE}},
    {45, {CONV(t_polrsintdbl, t_polrsdbl), CONV(t_polrsintdbl, t_polrsdbl), CONV(t_polrsintdbl, t_polrsdbl), NONE, CONV(t_polrsintdbl, t_polrsfpmp), SAME(t_polrsintdbl)}},
};

#undef SAME
#undef CONV
#undef NONE

}  // namespace

bool polr_convertmodenum_slots(int kind, int mode, t_polr_modenum_slots& out) {
  // Set before the range test, so a false return always leaves both pointers null rather than
  // stale.
  out = t_polr_modenum_slots{nullptr, nullptr};
  // none under NUMQUADINT; the modular ones come with the modular polynomials
  if (mode < 0 || mode >= 6) return false;
  // The scan runs to the end without a break; since kinds are not repeated, at most one row writes
  // out.
  for (const t_row& r : kGrid)
    if (r.kind == kind) out = r.mode[mode];
  // Testing one pointer is enough, because the grid's macros set both or neither.
  return out.inplace != nullptr;
}
