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

// fft(re, im, S, F, step, origin, turn, window).
void tree_fft_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {2, 3})) return;
  for (int k = 4; k <= 6; ++k) tree_cmd_tocoef(cctx, tag + k, value + k);
  const t_vecnum* re = vector_slot(tag[0], value[0]);
  const t_vecnum* im = vector_slot(tag[1], value[1]);
  t_vecnum *s = nullptr, *f = nullptr;
  if (!zlk_errorflag() && re && im &&
      zlk_fft(cctx, re, im, s, f, value[4].c, value[5].c, value[6].c, value[7].i))
    zlk_elt_assign(cctx, value[2].elt, s, value[3].elt, f, 265, "fft");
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
