// The commands fft and ifft: the two results go to their names together, only
// after a transform that succeeded, and never both to one name (error 265).
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/tree_int.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

const t_vecnum* vector_slot(absrun_enum tag, const absrun_data& value) {
  return tree_cmd_isobject(tag) ? static_cast<const t_vecnum*>(value.obj) : nullptr;
}

// The vector a result's name holds, which the transform may overwrite when
// the assignment would replace it anyway: a plain name whose assignment no
// veto refuses, of the results' count, read by nothing else in the statement.
// A veto reports its error here, before anything is made (out: the statement
// stops). Null when the name holds no such vector.
t_vecnum* replaced_vector(t_cctx* cctx, t_id_elt* ref, const t_vecnum* re, const t_vecnum* im, uint64_t count,
                          bool& out) {
  if (!ref || ref->getcountaccessor() != 0 || !ref->getSyntax().getNode()) return nullptr;
  t_idcommon* cur = ref->getSyntax().getNode()->getData();
  if (!cur || cur == re || cur == im || !zlk_id_isvecnum(cur)) return nullptr;
  auto* v = static_cast<t_vecnum*>(cur);
  if (v->getSize() != count || v->Vdependobject()) return nullptr;
  if (!functions_registered_canaffect(cctx, ref)) {
    out = true;
    return nullptr;
  }
  return v;
}

// fft(re, im, S, F, step, origin, turn, window). The results are written into
// the vectors S and F hold when they fit (the statement repeated in a loop
// makes nothing); a value is never shared between names, so no other name
// sees it change.
void tree_fft_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {2, 3})) return;
  for (int k = 4; k <= 6; ++k) tree_cmd_tocoef(cctx, tag + k, value + k);
  const t_vecnum* re = vector_slot(tag[0], value[0]);
  const t_vecnum* im = vector_slot(tag[1], value[1]);
  t_vecnum *s = nullptr, *f = nullptr;
  t_id_elt* rs = value[2].elt;
  t_id_elt* rf = value[3].elt;
  bool out = zlk_errorflag() || !re || !im;
  // both names first: overlapping ones are refused with nothing written
  if (!out && !zlk_ids_cmpeq(*rs, *rf)) {
    const uint64_t count = zlk_fft_count(re, im, value[7].i);
    if (count) {
      s = replaced_vector(cctx, rs, re, im, count, out);
      if (!out) f = replaced_vector(cctx, rf, re, im, count, out);
    }
  }
  const t_vecnum *held_s = s, *held_f = f;
  // Both results written into the vectors their names hold, whose veto was
  // asked above: the names hold them already, nothing is left to assign.
  if (!out && zlk_fft(cctx, re, im, s, f, value[4].c, value[5].c, value[6].c, value[7].i) &&
      !(held_s && held_f && s == held_s && f == held_f))
    zlk_elt_assign(cctx, rs, s, rf, f, 265, "fft");
  tree_cmd_setresult(tag, value, 8, nullptr);
}

// ifft(S, re, im, step, origin).
void tree_ifft_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {1, 2})) return;
  for (int k = 3; k <= 4; ++k) tree_cmd_tocoef(cctx, tag + k, value + k);
  const t_vecnum* spectrum = vector_slot(tag[0], value[0]);
  t_vecnum *re = nullptr, *im = nullptr;
  if (!zlk_errorflag() && spectrum && zlk_ifft(cctx, spectrum, re, im, value[3].c, value[4].c))
    zlk_elt_assign(cctx, value[1].elt, re, value[2].elt, im, 265, "ifft");
  tree_cmd_setresult(tag, value, 5, nullptr);
}

}  // namespace

void vecnum_fft_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_fft.inc"
  };
  tree_int_sethandlers(rows);
}
