// Numbers in slots: literals turned into coefficients under the numeric mode, the
// checks that bring an operand to an integer, a double or a real coefficient, and
// the index ranges built from an integer.
#include "language/interp/tree_run_numbers.h"
#include <cstdint>
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_internal.h"
#include "language/interp/tree_run_operands.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

using namespace tree_run_detail;

// ---------------------------------------------------------------- numbers to coefficients

// The multiprecision modes can be chosen before their number kinds are in the
// kernel: a literal then reports that it cannot take the mode instead of
// reaching the missing constructor.
bool tree_literal_kind_missing(t_cctx* cctx) {
  const t_eModeNum m = cctx->getModenum();
  // Only NUMRATMP and NUMFPMP can lack their kind here; any other mode answers false at once.
  if ((m != NUMRATMP && m != NUMFPMP) || coef_creenum_available(m)) return false;
  // The error is raised here, so a caller that gets true has only to leave a valid value in the
  // slot.
  zlk_runerror(cctx, ZLK_ERR_MODENUM_CONVERT, coef_kindword(BH_DBL),
               modenum_getname(m));
  return true;
}

void tree_entier2coef_run(absrun_enum* tag, absrun_data* value) {
  // When the kind is missing the slot still becomes a coefficient, zero, so that the kr_coef tag
  // set below holds true after the error too.
  value->c = tree_literal_kind_missing(t_cctx::getLocalCctx()) ? coef_zero() : coef_creenum_init0(value->i);
  *tag = kr_coef;
}

void tree_entierlong2coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  value->c = tree_literal_kind_missing(cctx) ? coef_zero() : coef_creenumlong_init0(cctx, value->l);
  *tag = kr_coef;
}

void tree_dbl2coef_run(absrun_enum* tag, absrun_data* value) {
  // A double first becomes a double coefficient, then modenum_convert brings the local copy to the
  // current numeric mode in place; the slot is written only with the converted result.
  coef c = doublcoef(value->d);
  modenum_convert(t_cctx::getLocalCctx(), &c);
  value->c = c;
  *tag = kr_coef;
}

// ---------------------------------------------------------------- number checks

namespace {

// A double converts only when it holds exactly an integer of that width; the range
// is checked before the cast, which is undefined outside it.
bool dbl2int32(double d, int32_t& out) {
  // Written as a negated conjunction so that NaN, which fails both comparisons, is refused as
  // well.
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) return false;
  const int32_t i = int32_t(d);
  // The round trip rejects fractions: 2.5 is cast to 2, and 2.0 differs from 2.5, so the result is
  // false and out stays untouched.
  if (double(i) != d) return false;
  out = i;
  return true;
}
bool dbl2int64(double d, int64_t& out) {
  // The upper bound is strict because INT64_MAX has no exact double: the nearest one is 2^63
  // itself, which the cast could not hold.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
  const int64_t i = int64_t(d);
  if (double(i) != d) return false;
  out = i;
  return true;
}

// The wanted result; it selects both the conversion and the error number in check_number.
enum e_check { CHECK_ENTIER, CHECK_ENTIERLONG, CHECK_DOUBLE };

// The integer and double checks share one walk over the tags.
void check_number(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc, e_check kind) {
  const int err = kind == CHECK_DOUBLE ? 5 : 3;
  // Every case but the default returns. The default turns the slot into another form and goes
  // round again, so that the new tag is judged by the cases above it.
  for (;;) {
    switch (*tag) {
      case kr_double:
        if (kind == CHECK_ENTIER) {
          int32_t i;
          if (!dbl2int32(value->d, i)) return locerror(cctx, loc, err);
          value->i = i;
          *tag = kr_entier;
        } else if (kind == CHECK_ENTIERLONG) {
          int64_t l;
          if (!dbl2int64(value->d, l)) return locerror(cctx, loc, err);
          value->l = l;
          *tag = kr_entierlong;
        }
        return;
      case kr_entierlong:
        if (kind == CHECK_ENTIER) {
          // For example 3000000000 is a valid 64-bit integer but exceeds 2147483647, so it is
          // refused and the slot keeps its tag and value.
          if (value->l < INT32_MIN || value->l > INT32_MAX) return locerror(cctx, loc, err);
          value->i = int32_t(value->l);
          *tag = kr_entier;
        } else if (kind == CHECK_DOUBLE) {
          // Beyond 2^53 the conversion may round: 9007199254740993 becomes 9007199254740992. No
          // error is raised for it.
          value->d = double(value->l);
          *tag = kr_double;
        }
        return;
      case kr_entier:
        if (kind == CHECK_ENTIERLONG) {
          value->l = value->i;
          *tag = kr_entierlong;
        } else if (kind == CHECK_DOUBLE) {
          value->d = double(value->i);
          *tag = kr_double;
        }
        return;
      case kr_coef:
      case kr_nd_coef: {
        // kr_coef belongs to the slot, kr_nd_coef is borrowed; after a successful read only the
        // owned one is freed.
        const bool owned = *tag == kr_coef;
        coef c = value->c;
        if (kind == CHECK_DOUBLE) {
          if (!iscoefadbl(c)) {
            clean1(tag, value);
            return locerror(cctx, loc, err);
          }
          // The number is read out before annulcoef releases the coefficient it comes from.
          const double d = coef2dbl(c);
          if (owned) annulcoef(&c);
          value->d = d;
          *tag = kr_double;
          return;
        }
        if (!iscoefentier(cctx, &c)) {
          clean1(tag, value);
          return locerror(cctx, loc, err);
        }
        // Both integer widths read the coefficient as 64 bits; the 32-bit check then narrows it
        // under its own range test.
        const int64_t l = coef2entier(&c);
        if (kind == CHECK_ENTIER && (l < INT32_MIN || l > INT32_MAX)) return locerror(cctx, loc, err);
        if (owned) annulcoef(&c);
        if (kind == CHECK_ENTIER) {
          value->i = int32_t(l);
          *tag = kr_entier;
        } else {
          value->l = l;
          *tag = kr_entierlong;
        }
        return;
      }
      // This tag is refused outright, with no attempt to convert it into an object.
      case kr_id_elt_tab_nom: clean1(tag, value); return locerror(cctx, loc, err);
      case kr_opaque:
      case kr_nd_opaque: {
        t_idcommon* o = value->obj;
        const bool owned = *tag == kr_opaque;
        if (kind == CHECK_ENTIER) {
          if (!o || !o->Visinteger()) {
            if (owned) clean1(tag, value);
            return locerror(cctx, loc, err);
          }
          // The integer is copied out before Vdelete, since the object may be gone afterwards.
          const int32_t i = o->Vgetinteger();
          if (owned) o->Vdelete();
          value->i = i;
          *tag = kr_entier;
        } else if (kind == CHECK_ENTIERLONG) {
          if (!o || !o->Vislonginteger()) {
            clean1(tag, value);
            return locerror(cctx, loc, err);
          }
          const int64_t l = o->Vgetlonginteger();
          if (owned) o->Vdelete();
          value->l = l;
          *tag = kr_entierlong;
        } else {
          if (!o || !o->Visreal()) {
            clean1(tag, value);
            return locerror(cctx, loc, err);
          }
          const double d = o->Vgetdbl();
          // clean1 works from the tag and the object pointer, so it has to run before the slot is
          // overwritten with the double.
          clean1(tag, value);
          value->d = d;
          *tag = kr_double;
        }
        return;
      }
      default:
        // A conversion can return true and still leave an error pending; testing haveError too
        // keeps the loop from working on such a slot.
        if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) {
          locfallback(cctx, loc, err);
          clean1(tag, value);
          return;
        }
    }
  }
}

}  // namespace

// Nothing is returned: callers test t_cctx::haveError() before they read value->i, as
// tree_bornetabisole_run does.
void tree_check_entier_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  check_number(cctx, tag, value, loc, CHECK_ENTIER);
}
void tree_check_entierlong_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  check_number(cctx, tag, value, loc, CHECK_ENTIERLONG);
}
void tree_check_double_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  check_number(cctx, tag, value, loc, CHECK_DOUBLE);
}

// Unlike the checks above, the operand is left as a coefficient rather than reduced to a machine
// number, so its number kind is kept.
void tree_check_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  for (;;) {
    switch (*tag) {
      case kr_double:
      case kr_entierlong:
      case kr_entier: number2coef(cctx, tag, value); return;
      case kr_coef:
      case kr_nd_coef:
        // A coefficient that passes is left as it is, borrowed or owned; the double is only a test
        // and is not stored.
        if (iscoefadbl(value->c)) return;
        clean1(tag, value);
        return locerror(cctx, loc, 5);
      case kr_id_elt_tab_nom: clean1(tag, value); return locerror(cctx, loc, 5);
      case kr_opaque:
      case kr_nd_opaque: {
        t_idcommon* o = value->obj;
        // Being real is not enough: the object must also be flagged as a series or a constant
        // before idcoef2coef takes its coefficient.
        if (!o || !o->Visreal() || (o->getFlag() != IDF_SERIE && o->getFlag() != IDF_CONSTANTE)) {
          clean1(tag, value);
          return locerror(cctx, loc, 5);
        }
        idcoef2coef(tag, value);
        return;
      }
      default:
        if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) {
          clean1(tag, value);
          locfallback(cctx, loc, 5);
          return;
        }
    }
  }
}

// ---------------------------------------------------------------- index ranges

void tree_bornetabisole_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  // A real numerical vector is accepted as the index and stays in the slot. On false the slot may
  // already have been converted, and the integer check goes on from that form.
  if (tree_try_operation_tabnum_reel_run(cctx, tag, value)) return;
  // False can mean either that the operand is no real vector or that its conversion failed; only
  // the first may go on.
  if (t_cctx::haveError()) return;
  tree_check_entier_locrun(cctx, tag, value, loc);
  if (t_cctx::haveError()) return;
  const int32_t i = value->i;
  // A lone index is a range of one element: 7 gives first 7, last 7, step 1. Its sign is not
  // checked here.
  value->borne = tabnum_borne{i, i, 1, 0};
  *tag = kr_tabnum_borne;
}

void tree_file_action_borne_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  tabnum_borne& b = value->borne;
  // INT32_MIN marks a bound that was not given and gets its default below. A given bound must be
  // at least 1, so 0 or -3 leads to error 122, as does a step of 0 or less.
  const bool firstok = b.first == INT32_MIN || b.first > 0;
  const bool lastok = b.last == INT32_MIN || b.last > 0;
  // The order of a range is looked at only once its parts are valid: 5 to 3 is error 123, but 0 to
  // -1 is error 122.
  if (!firstok || !lastok || b.step <= 0)
    zlk_runerror(cctx, 122);
  else if (b.last != INT32_MIN && b.last < b.first)
    zlk_runerror(cctx, 123);
  // The defaults come after the tests because the -1 stored for a missing last bound would itself
  // fail them. With both bounds missing the range becomes first 1, last -1, even if an error was
  // raised.
  if (b.first == INT32_MIN) b.first = 1;
  if (b.last == INT32_MIN) b.last = -1;
}
