// Operand requirements: the coefficient, number, numerical vector, array and text
// operands that operations accept, each refused with its own numbered error.
#include "language/interp/tree_run_operands.h"
#include "coef/coefvtable.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_internal.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

using namespace tree_run_detail;

// ---------------------------------------------------------------- operand requirements

namespace {
// Numbers become coefficients, coefficients and objects pass; anything else is
// turned into an object or refused with the caller's error number.
void operation_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, int error) {
  // Each pass either settles the slot or replaces it by its converted form, which is then tested
  // again.
  for (;;) {
    switch (*tag) {
      case kr_coef:
      case kr_nd_coef:
      case kr_opaque:
      case kr_nd_opaque: return;
      case kr_double:
      case kr_entierlong:
      case kr_entier: number2coef(cctx, tag, value); return;
      // kr_end has its own error, 102, whatever number the caller passed, and no conversion is
      // tried on it.
      case kr_end: zlk_runerror(cctx, 102); return;
      default:
        if (!tree_default2opaque_run(cctx, tag, value)) return fallback_error(cctx, error);
        // The conversion has already reported its error here, so the caller's number is not added
        // to it.
        if (t_cctx::haveError()) return;
    }
  }
}
}  // namespace

// This and the next routine accept the same operands and differ only in the error for the rest: 19
// here, 17 there.
void tree_operation_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  operation_coef_run(cctx, tag, value, 19);
}

void tree_operation_tabnum_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  operation_coef_run(cctx, tag, value, 17);
}

namespace {
// A number coefficient or an object holding one, as a coefficient slot; series refused.
void coefnum(t_cctx* cctx, absrun_enum* tag, absrun_data* value, int err, const char* function) {
  // Expects a slot that operation_coef_run has accepted, which leaves only the four tags below;
  // any other one is an internal error.
  switch (*tag) {
    case kr_coef:
    case kr_nd_coef:
      if (coef_idflag(value->c) == IDF_SERIE) {
        clean1(tag, value);
        zlk_runerror(cctx, err);
      }
      return;
    case kr_opaque:
    case kr_nd_opaque: {
      t_idcommon* o = value->obj;
      // The flag is tested along with the value because idcoef2coef is meant to take the
      // coefficient out of a series or constant object; a vector or an array is refused here.
      if (!o || (o->getFlag() != IDF_SERIE && o->getFlag() != IDF_CONSTANTE) || !o->Visrealorcplx()) {
        clean1(tag, value);
        zlk_runerror(cctx, err);
        return;
      }
      idcoef2coef(tag, value);
      return;
    }
    default: tree_runiceerror(1, function, "eparam", *tag);
  }
}
}  // namespace

void tree_operation_coefnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  tree_operation_coef_run(cctx, tag, value);
  // Without this return a kr_end slot, already refused with 102, would reach coefnum and raise an
  // internal error as well.
  if (t_cctx::haveError()) return;
  coefnum(cctx, tag, value, 68, "tree_operation_coefnum_run");
}

void tree_operation_tabnum_coefnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  tree_operation_tabnum_coef_run(cctx, tag, value);
  if (t_cctx::haveError()) return;
  // Only a series held as a coefficient is refused, with error 287. Objects pass unexamined, so a
  // numerical vector stays usable by the caller.
  if ((*tag == kr_coef || *tag == kr_nd_coef) && coef_idflag(value->c) == IDF_SERIE) {
    clean1(tag, value);
    zlk_runerror(cctx, 287);
  }
}

namespace {
// Converts the slot until it holds an object, which `accept` must take; anything
// else is error err with the slot freed. `refused` reports the tags that fail
// before any conversion (true when it did).
template <class Accept, class Refused>
void require_object(t_cctx* cctx, absrun_enum* tag, absrun_data* value, int err, Accept accept, Refused refused) {
  for (;;) {
    // Asked again on every pass, since a conversion may produce a tag that the caller refuses.
    if (refused()) return;
    if (isobject(*tag)) {
      // A null object counts as refused, so accept can rely on a valid pointer.
      if (value->obj && accept(value->obj)) return;
      clean1(tag, value);
      return zlk_runerror(cctx, err);
    }
    // Either way of failing ends the loop, and the slot is freed so that the caller has nothing to
    // release.
    if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) {
      fallback_error(cctx, err);
      clean1(tag, value);
      return;
    }
  }
}
}  // namespace

// A real numerical vector, or a constant holding a real number.
void tree_operation_tabnum_coef_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  require_object(
      cctx, tag, value, 24,
      [](const t_idcommon* o) {
        // A vector is judged by its flag alone; a constant must in addition hold a real value, so
        // a complex constant is error 24.
        return idflag_isrealvec(o->getFlag()) || (o->getFlag() == IDF_CONSTANTE && o->Visreal());
      },
      [] { return false; });
}

void tree_operation_tabnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  // The callback raises its own errors and returns true to stop require_object, which would
  // otherwise go on to convert the slot.
  require_object(cctx, tag, value, 36, zlk_id_isvecnum, [&] {
    if (*tag == kr_end) {
      zlk_runerror(cctx, 102);
      return true;
    }
    if (*tag != kr_id_elt_tab_nom) return false;
    clean1(tag, value);
    zlk_runerror(cctx, 36);
    return true;
  });
}

void tree_operation_tabnum_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  require_object(
      cctx, tag, value, 45, [](const t_idcommon* o) { return zlk_id_isrealvecnum(o); }, [] { return false; });
}

void tree_operation_tabnum_compl_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  require_object(
      cctx, tag, value, 53, [](const t_idcommon* o) { return idflag_iscplxvec(o->getFlag()); }, [] { return false; });
}

void tree_operation_tabnum_reel_nd_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  // The tag has to change before the walk starts, because the conversion chooses by tag how the
  // name's value is taken. Slots with other tags follow the ordinary path.
  if (*tag == kr_id_elt_tab) *tag = kr_id_elt_tab_val_nd;
  tree_operation_tabnum_reel_run(cctx, tag, value);
}

void tree_operation_tabnum_compl_nd_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_id_elt_tab) *tag = kr_id_elt_tab_val_nd;
  tree_operation_tabnum_compl_run(cctx, tag, value);
}

bool tree_try_operation_tab_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  // On false the slot is not freed and may hold a converted form; it remains the caller's to clean
  // or to try as something else.
  for (;;) {
    // This form is built into an array object directly, so the answer is true without looking at a
    // flag.
    if (*tag == kr_dettableau) {
      dettab2object(tag, value);
      return true;
    }
    if (isobject(*tag)) return value->obj && value->obj->getFlag() == IDF_TABLEAU;
    if (!tree_default2opaque_run(cctx, tag, value)) return false;
  }
}

void tree_operation_tab_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    if (*tag == kr_id_elt_tab_nom) {
      // The name for the message is built from value->elt, so this must come before clean1
      // releases the slot.
      zlk_runerror(cctx, 52, value->elt->buildnameinternal());
      clean1(tag, value);
      return;
    }
    if (isobject(*tag)) {
      if (value->obj && value->obj->getFlag() == IDF_TABLEAU) return;
      clean1(tag, value);
      return zlk_runerror(cctx, 51);
    }
    if (*tag == kr_dettableau) {
      // The result is ignored because the call turns kr_dettableau into an object, which the next
      // pass checks like any other.
      tree_try_operation_tab_run(cctx, tag, value);
      continue;
    }
    if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) {
      fallback_error(cctx, 51);
      clean1(tag, value);
      return;
    }
  }
}

void tree_operation_tab_or_tabnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    if (*tag == kr_id_elt_tab_nom) {
      clean1(tag, value);
      return zlk_runerror(cctx, 62);
    }
    if (isobject(*tag)) {
      // Arrays and numerical vectors both pass unchanged; the caller tells them apart by the
      // object's flag.
      if (value->obj && (value->obj->getFlag() == IDF_TABLEAU || zlk_id_isvecnum(value->obj))) return;
      return zlk_runerror(cctx, 62);
    }
    if (*tag == kr_dettableau) {
      // As in tree_operation_tab_run, the slot becomes an array object and the next pass accepts
      // it.
      tree_try_operation_tab_run(cctx, tag, value);
      continue;
    }
    if (!tree_default2opaque_run(cctx, tag, value) || t_cctx::haveError()) return fallback_error(cctx, 62);
  }
}

// A false result may leave the slot converted, and may come with an error pending from the
// conversion, so callers check haveError before trying another reading.
bool tree_try_operation_tabnum_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    if (isobject(*tag)) return value->obj && idflag_isrealvec(value->obj->getFlag());
    if (!tree_default2opaque_run(cctx, tag, value)) return false;
  }
}

bool tree_try_operation_chaine_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  for (;;) {
    // Only the ability to become text is tested; the object stays in the slot and is not turned
    // into text here.
    if (isobject(*tag)) return value->obj && value->obj->Visconvertibletochar();
    if (!tree_default2opaque_run(cctx, tag, value)) return false;
  }
}

void tree_operation_chaine_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc) {
  // On success the slot is guaranteed to hold a non-null object; otherwise it is freed and error 1
  // is reported at loc.
  if (tree_try_operation_chaine_run(cctx, tag, value)) return;
  clean1(tag, value);
  locerror(cctx, loc, 1);
}
