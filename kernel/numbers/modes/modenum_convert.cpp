#include "numbers/modes/modenum_convert.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/modes/modenum.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "numbers/modes/modes.h"
#include "numbers/common/gmpcoef_shared.h"

namespace {

// Whether the mode leaves numbers of this kind as they are: a machine number in
// its own mode, a double's also in the exact modes (exact numbers meet doubles
// in doubles).
bool unchanged(int kind, t_eModeNum m) {
  if (kind == BH_ZERO) return true;
  if (!coefkind_ismachine(kind)) return false;
  const t_eModeNum own = coefkind_mode(kind);
  return own == m || (own == NUMDBL && coefkind_isexact(coefkind_modekind(m)));
}

void nomode(int kind, t_eModeNum m) {
  zlk_runerror(ZLK_ERR_MODENUM_CONVERT, coef_kindword(kind),
               modenum_getname(m));
}

void convert(t_eModeNum m, coef* c) {
  const int kind = (unsigned char)c->flag;
  if (unchanged(kind, m)) return;
  // A kind without an entry for the mode keeps its value: the caller hears of it.
  auto f = coef_kindrec(kind).convertmodenum[m];
  if (f && f != coefvtable_default_convertmodenum) return f(c);
  nomode(kind, m);
}

coef convertcopy(t_eModeNum m, const coef& c) {
  const int kind = (unsigned char)c.flag;
  if (unchanged(kind, m)) return copycoef(c);
  auto f = coef_kindrec(kind).convertmodenumcopy[m];
  if (f && f != coefvtable_default_convertmodenumcopy) return f(c);
  nomode(kind, m);
  return copycoef(c);
}

t_eModeNum checked_mode(const t_cctx* ctx, const char* who) {
  const t_eModeNum m = ctx ? ctx->getModenum() : NUMDBL;
  if ((int)m < 0 || (int)m > 7) zlk_iceerror(1042, who, (int)m);
  return m;
}

}  // namespace

bool modenum_converts(int kind, t_eModeNum m) {
  if (unchanged(kind, m)) return true;
  auto f = coef_kindrec(kind).convertmodenumcopy[m];
  return f && f != coefvtable_default_convertmodenumcopy;
}

bool modenum_keeps(int kind, t_eModeNum m) {
  if ((int)m < 0 || (int)m > 7) return false;
  return unchanged(kind, m) || coef_kindrec(kind).convertmodenum[m] == gmpcoef::convert_nothing;
}

void modenum_convert(t_cctx* ctx, coef* c) { convert(checked_mode(ctx, "modenum_convert"), c); }
void modenum_convert(coef* c) { modenum_convert(t_cctx::getLocalCctx(), c); }

// The object model and the coefficient layer convert through this, from start-up on.
coef modenum_convertcopy(t_cctx* ctx, coef c) { return convertcopy(checked_mode(ctx, "modenum_convertcopy"), c); }
coef modenum_convertcopy(coef c) { return modenum_convertcopy(t_cctx::getLocalCctx(), c); }
void modenum_convert(t_eModeNum m, coef* c) { convert(m, c); }
coef modenum_convertcopy(t_eModeNum m, const coef& c) { return convertcopy(m, c); }

void modenum_convert_register() {
  zlk_register_coef_modenum([](t_cctx* x, coef* c) { modenum_convert(x, c); });
}
