// The commands of the frequency analysis: naf on a data file, and naftab and
// naftab2 on vectors, with the residual vectors and the windows optional; and
// the argument check that declares an output vector of them; the frequency and
// resonance searches freqa and freqareson.
#include "language/commands/cmd_naf.h"
#include <cstring>
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"
#include "numbers/modes/modes.h"
#include "numeric/frequency/frequency.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"

namespace {

// naf(n, data file, result name, h, t0, terms, column x, column y)
void tree_naf_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  naf_process(*cctx->getNAF(), value[0].i, tree_cmd_slotfilename(tag[1], value[1]),
              tree_cmd_slotfilename(tag[2], value[2]), value[3].d, value[4].d, value[5].i, value[6].i, value[7].i,
              tree_cmd_slotfilename_given(tag[1], value[1]), tree_cmd_slotfilename_given(tag[2], value[2]));
  tree_run_ncleanres(tag, value, 8);
}

bool isreference(absrun_enum tag) {
  return tag == kr_id_elt_tab || tag == kr_id_elt_tab_val_nd || tag == kr_id_elt_tab_nom;
}

// An output vector named by the script: a double vector already there is
// emptied and kept, anything else is replaced by a new empty one; the slot
// borrows it. The name's own lookup does not count as a use of it, or a
// name that holds another value could never be replaced.
void tree_check_tabnum_reel_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  if (!isreference(*tag)) {
    tree_run_ncleanres(tag, value, 1);
    return zlk_runerror(cctx, 51);
  }
  t_id_elt* ref = value->elt;
  t_idcommon* v = ref->getidc();
  if (v && v->getFlag() == IDF_VECDBL) {
    static_cast<t_vecnumdbl*>(v)->empty();
  } else if (!affect_elt_idcommon_dispose(cctx, ref, new t_vecnumdbl(nullptr, 0))) {
    return tree_run_ncleanres(tag, value, 1);
  } else {
    // the vector just stored: its value read in another numeric mode would be
    // a converted copy, refused below and left behind
    v = ref->getidc();
    if (!v) {
      absrun_enum t = kr_end;
      v = ref->getvalue(cctx, t);
      if (v && v->getFlag() != IDF_VECDBL) {
        v->Vdelete();
        v = nullptr;
      }
    }
  }
  tree_run_ncleanres(tag, value, 1);
  if (!v || v->getFlag() != IDF_VECDBL) return zlk_runerror(cctx, 51);
  value->obj = v;
  *tag = kr_nd_opaque;
}

// The signal vectors as double vectors: a mode whose real vectors are not
// doubles is told so (warning 15) and the vectors are converted.
bool double_inputs(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  const bool convert = modenum_gettabnumreel(cctx) != IDF_VECDBL;
  if (convert) zlk_runwarning(cctx, 15);
  for (int k = 0; k < 2; ++k) {
    if (!value[k].obj) return false;
    if (value[k].obj->getFlag() == IDF_VECDBL) continue;
    t_vecnum* d = zlk_vecnum_todbl(static_cast<const t_vecnum*>(value[k].obj));
    if (!d) return false;
    tree_run_ncleanres(tag + k, value + k, 1);
    value[k].obj = d;
    tag[k] = kr_opaque;
  }
  return true;
}

// Whether the amplitudes' name is that of an output vector: stored there, the
// amplitudes would replace it (the vectors carry their identifier's name).
bool sharesname(t_id_elt* amp, const t_vecnumdbl* freq, const t_vecnumdbl* resre, const t_vecnumdbl* resim) {
  const char* name = amp->getSyntax().getName();
  if (!name) return false;
  for (const t_vecnumdbl* v : {freq, resre, resim})
    if (v && v->getName() && std::strcmp(v->getName(), name) == 0) return true;
  return false;
}

// The eight forms: RES takes the residual vectors in slots 8 and 9, FEN the
// window list in the last slot; SECOND runs the second variant always.
template <bool SECOND, bool RES, bool FEN>
class t_tree_naftab : public t_tree_generic {
 public:
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    const int nslots = RES ? 10 : 8;
    const int fen = RES ? 10 : 8;
    list_fenetre_naf* windows = nullptr;
    if (FEN) {
      windows = static_cast<list_fenetre_naf*>(value[fen].p);
      absrun_setend(tag[fen], value[fen]);
    }
    // the amplitudes' name: a procedure's argument by value names no place
    if (!tree_cmd_slotref(tag[2], value[2])) {
      delete_list_fenetre_naf(windows);
      zlk_runerror(cctx, 99);
      return tree_run_ncleanres(tag, value, nslots);
    }
    auto* freq = static_cast<t_vecnumdbl*>(value[3].obj);
    t_vecnumdbl* resre = RES ? static_cast<t_vecnumdbl*>(value[8].obj) : nullptr;
    t_vecnumdbl* resim = RES ? static_cast<t_vecnumdbl*>(value[9].obj) : nullptr;
    if ((RES && (resre == resim || resre == freq || resim == freq)) ||
        sharesname(value[2].elt, freq, resre, resim)) {
      delete_list_fenetre_naf(windows);
      zlk_runerror(cctx, 265, SECOND ? "naftab2" : "naftab");
      return tree_run_ncleanres(tag, value, nslots);
    }
    if (!double_inputs(cctx, tag, value)) {
      delete_list_fenetre_naf(windows);
      return tree_run_ncleanres(tag, value, nslots);
    }
    stnaf& s = *cctx->getNAF();
    const auto* re = static_cast<const t_vecnumdbl*>(value[0].obj);
    const auto* im = static_cast<const t_vecnumdbl*>(value[1].obj);
    t_idcommon* result = nullptr;
    const int ok = (SECOND ? naf2_process_tabnumreel : nafg_process_tabnumreel)(
        s, value[4].i, re, im, &result, freq, resre, resim, windows, value[5].d, value[6].d, value[7].i);
    if (ok && result && !zlk_errorflag())
      affect_elt_idcommon_dispose(cctx, value[2].elt, result);
    else if (result)
      result->Vdelete();
    tree_run_ncleanres(tag, value, nslots);
  }
};

template <bool SECOND, bool RES, bool FEN>
void naftab_int(t_cctx* cctx, int index, treeabs* node) {
  tree_generic_codeid_int<t_tree_naftab<SECOND, RES, FEN>>(cctx, index, node);
}

}  // namespace

void naf_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_naf.inc"
  };
  tree_int_sethandlers(rows);
}

namespace {

// A real vector slot as a double vector: itself, or (another mode's kind) a
// converted copy held in owned, after the warning.
const t_vecnumdbl* double_slot(t_cctx* ctx, absrun_enum tag, const absrun_data& value, t_vecnum*& owned,
                               int warning) {
  owned = nullptr;
  if (!tree_cmd_isobject(tag)) return nullptr;
  const auto* v = static_cast<const t_vecnum*>(value.obj);
  if (v->getFlag() == IDF_VECDBL) return static_cast<const t_vecnumdbl*>(v);
  if (warning) zlk_runwarning(ctx, warning);
  owned = g_zlk_vecnum_vtable[IDF_VECDBL].modenum_convertcopy[v->getFlag()](v);
  return static_cast<const t_vecnumdbl*>(owned);
}

// freqa(freqs, w, K, FL, maxorder, tol, D).
void tree_freqa_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {2, 3, 6})) return;
  const bool warn = modenum_gettabnumreel(cctx) != IDF_VECDBL;
  t_vecnum *o0 = nullptr, *o1 = nullptr;
  const t_vecnumdbl* freqs = zlk_errorflag() ? nullptr : double_slot(cctx, tag[0], value[0], o0, warn ? 16 : 0);
  const t_vecnumdbl* w = freqs ? double_slot(cctx, tag[1], value[1], o1, 0) : nullptr;
  if (freqs && w) freqa_is(cctx, freqs, w, value[5].d, value[4].i, value[2].elt, value[3].elt, value[6].elt);
  if (o0) o0->Vdelete();
  if (o1) o1->Vdelete();
  tree_cmd_setresult(tag, value, 7, nullptr);
}

// freqareson(f, w, K, maxorder, tol, D).
void tree_freqareson_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {2, 5})) return;
  t_vecnum* owned = nullptr;
  const int warning = modenum_gettabnumreel(cctx) != IDF_VECDBL ? 17 : 0;
  const t_vecnumdbl* w = zlk_errorflag() ? nullptr : double_slot(cctx, tag[1], value[1], owned, warning);
  t_tableau* k = nullptr;
  t_vecnumdbl* d = nullptr;
  if (w && freqareson_is(cctx, value[0].d, w, value[4].d, value[3].i, k, d) && !zlk_errorflag())
    zlk_elt_assign(cctx, value[2].elt, k, value[5].elt, d, 265, "freqareson");
  if (owned) owned->Vdelete();
  tree_cmd_setresult(tag, value, 6, nullptr);
}

}  // namespace

void freqa_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_freqa.inc"
  };
  tree_int_sethandlers(rows);
}
