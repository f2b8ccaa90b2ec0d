#include "numbers/modes/modenum.h"
#include "coef/coefkind.h"
#include "coef/coefvtable.h"
#include "coef/coefcree.h"
#include "coef/coef_cctxsettings.h"  // renderer kind
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "runtime/errors/errors.h"
#include "numbers/modes/modes.h"

coef gc_1[8];
coef gc_0;

namespace {

struct t_modeinfo {
  const char* name;
  int16_t vecreel;
  int16_t veccompl;
};
// index: the mode; a mode's kind comes from the table of kinds, mode 7's from
// the modular setting
const t_modeinfo g_modes[8] = {
    {"NUMDBL", 9, 10},  {"NUMRAT", 9, 10},    {"NUMRATMP", 9, 10},   {"NUMQUAD", 13, 12},
    {"NUMFPMP", 14, 15}, {"NUMDBLINT", 9, 10}, {"NUMQUADINT", 13, 12}, {nullptr, 9, 10},
};

bool inrange(int m) { return m >= 0 && m <= 7; }

}  // namespace

// Kind of the residues of the calling thread's modular setting, told by the
// owner of the residue kinds when they register; until then the modular mode
// has no kind of its own.
static eBHTypeCoef (*s_modularkind)(t_cctx*) = nullptr;
static eBHTypeCoef modenum_getmodularkind() {
  return s_modularkind ? s_modularkind(t_cctx::getLocalCctx()) : BH_ZERO;
}
void modenum_register_modularkind(eBHTypeCoef (*kind)(t_cctx*)) { s_modularkind = kind; }


bool modenum_isavailable(t_eModeNum m) { return m != NUMQUAD && m != NUMQUADINT; }

bool modenum_set(t_cctx* ctx, t_eModeNum m) {
  // the grammar and the peers' readers take only the script's modes: any
  // other fails the statement, the mode in force stays
  if (!modenum_isscriptmode(m)) {
    zlk_runerror(473, "modenum_set");
    return false;
  }
  t_eModeNum stored = m;
  bool taken = true;
  if (m == NUMQUAD || m == NUMQUADINT) {
    zlk_runinfoid(0, 53);
    stored = m == NUMQUAD ? NUMDBL : NUMDBLINT;
    taken = false;
  } else if (m == NUMRATMP && !modenum_isavailable(m)) {
    zlk_runinfoid(0, 63);
    stored = NUMDBL;
    taken = false;
  } else if (m == NUMFPMP && !modenum_isavailable(m)) {
    zlk_runinfoid(0, 64);
    stored = NUMDBL;
    taken = false;
  }
  // also drops the context's cached constants, made again in the new mode
  ctx->setModenum(stored);
  // the variables are shared by every context: only the root one remakes them
  if (!ctx->getParent())
    for (int32_t i = 0; i < ctx->getVariableCount(); ++i) ctx->getVariable(i)->remakeunit();
  return taken;
}

eBHTypeCoef modenum_getcoefflag(t_eModeNum m) {
  if (!inrange(m)) zlk_iceerror(1042, "modenum_getcoefflag", (int)m);
  if (m == NUMINTMOD) return modenum_getmodularkind();
  return coefkind_modekind(m);
}

int16_t modenum_gettabnumreel(t_cctx* ctx) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  t_eModeNum m = ctx->getModenum();
  if (!inrange(m)) zlk_iceerror(1042, "modenum_gettabnumreel", (int)m);
  return g_modes[m].vecreel;
}

int16_t modenum_gettabnumcompl(t_cctx* ctx) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  t_eModeNum m = ctx->getModenum();
  if (!inrange(m)) zlk_iceerror(1042, "modenum_gettabnumcompl", (int)m);
  return g_modes[m].veccompl;
}

const char* modenum_getname(t_eModeNum m) {
  if (!inrange(m)) zlk_iceerror(1042, "modenum_display", (int)m);
  // the modular mode has no setting's name; messages name it by the word
  // that makes its values
  if (m == NUMINTMOD) return "Mod";
  return g_modes[m].name;
}

void modenum_runerror_exact(t_cctx* ctx, int n) {
  const t_eModeNum m = ctx->getModenum();
  if (m == NUMRATMP || m == NUMINTMOD) zlk_runerror(ctx, n);
  else zlk_runerror(ctx, 1032, zlk_getmsgerror(n), modenum_getname(m));
}

// Literals are made in the kind of the mode from start-up on.

void modenum_init(t_cctx* ctx) {
  t_eModeNum saved = ctx->getModenum();
  gc_0 = coef_zero();
  for (int m = 0; m <= 7; ++m) {
    gc_1[m] = coef_zero();
    if (!modenum_isavailable((t_eModeNum)m)) continue;
    // a residue's one depends on the prime: the context makes it in the mode
    if (m == NUMINTMOD) continue;
    if (m != NUMINTMOD && !coef_creenum_available((t_eModeNum)m)) continue;
    ctx->setModenum((t_eModeNum)m);
    gc_1[m] = coef_creenum_init(1);
  }
  ctx->setModenum(saved);
}

namespace {
void writesetting(t_cctx* ctx, FILE* f, e_varzelk_form form, bool standalone) {
  // the modular mode is no setting: only the modular algorithms' own contexts hold it
  if (ctx->getModenum() == NUMINTMOD) zlk_iceerror(1042, "modenum_display", (int)NUMINTMOD);
  const char* name = modenum_getname(ctx->getModenum());
  if (form == VARZELK_FORM_TEX)
    varzelk_tex_ouput(f, "\\_modenum", name, standalone);
  else if (form == VARZELK_FORM_ML)
    varzelk_ml_ouput(f, "_modenum", name, standalone);
  else
    fprintf(f, "\t\t_modenum   =    %s\n", name);
}

// The numeric mode's line of the settings listing.
void listingrow(t_cctx* ctx, FILE* f, e_varzelk_form form) { writesetting(ctx, f, form, false); }

}  // namespace

void modenum_display_std(t_cctx* ctx) { writesetting(ctx, g_stdout, VARZELK_FORM_STD, false); }
void modenum_display_tex(t_cctx* ctx, bool standalone) { writesetting(ctx, g_stdout, VARZELK_FORM_TEX, standalone); }
void modenum_display_ml(t_cctx* ctx, bool standalone) { writesetting(ctx, g_stdout, VARZELK_FORM_ML, standalone); }

void modenum_display(t_cctx* ctx) {
  int kind = coef_cctx_getrenderkind(ctx, g_stdout);
  if (kind == 1 || kind == 4)
    modenum_display_ml(ctx, true);
  else if (kind == 2)
    modenum_display_tex(ctx, true);
  else
    modenum_display_std(ctx);
}

void modenum_register() {
  coefcree_register_modenum(modenum_getcoefflag, modenum_getname);
  varzelk_setrow(VARZELK_ROW_MODENUM, listingrow);
}
