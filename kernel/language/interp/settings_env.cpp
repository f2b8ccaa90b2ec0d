// The settings snapshot stack. Snapshots borrow the truncation and the eps
// variable they name; the vetoes below keep those alive while a snapshot exists.
#include "language/interp/settings_env.h"
#include <cstdlib>
#include <cstring>
#include "language/interp/arbreid.h"
#include "language/interp/runpile.h"
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "series/trunc/trunc.h"
#include "series/values/values.h"

namespace {

struct t_envsave {
  // the settings the table of words keeps
#define ZLK_SETTING_ENV(tag, type, get, set) type tag;
#include "words_rows.inc"
  double trcoef;
  troncature* tronc;  // not owned
  t_variable* vareps;  // not owned
  int32_t echo;
  int32_t mode;
  t_eModeNum modenum;
  troncmon* trmon;  // not owned
  char* path;  // owned
  couple* affvar;  // owned copy
  t_eENDIAN endian;
  int32_t integnum;
  stnaf naf;
  int32_t readoptions;
  char* readhistory;  // owned
  void* plotter;  // not owned: the plotters live as long as the process
  t_envsave* next;
};

// Process-wide, used by the kernel thread only.
t_envsave* s_envs = nullptr;

t_env_getplotter_fn s_getplotter = nullptr;
ZLK_HOOKSLOT("env_setplotterhooks (get)", s_getplotter);
t_env_setplotter_fn s_setplotter = nullptr;
ZLK_HOOKSLOT("env_setplotterhooks (set)", s_setplotter);

void freeenv(t_envsave* e) {
  free(e->path);
  free(e->readhistory);
  efface_liste_t_couple(e->affvar);
  delete e;
}

// A monomial truncation is a truncation too: both of its lists can be held.
const troncature* tronc_of(const t_idcommon* id) {
  return id && id->Visderived(IDF_TRONC) ? static_cast<const t_tronc*>(id)->getTroncature() : nullptr;
}

const troncmon* trmon_of(const t_idcommon* id) {
  return id && id->Visderived(IDF_TRMON) ? static_cast<const t_trmon*>(id)->getTrmon() : nullptr;
}

}  // namespace

void keepenv(t_cctx* cctx) {
  t_envsave* e = zlk_new<t_envsave>();
#define ZLK_SETTING_ENV(tag, type, get, set) e->tag = get;
#include "words_rows.inc"
  e->trcoef = cctx->getTrcoef();
  e->tronc = cctx->getTronc();
  e->vareps = cctx->getVareps();
  e->echo = cctx->getEcho();
  e->mode = cctx->getMode();
  e->modenum = cctx->getModenum();
  e->trmon = cctx->getTrmon();
  e->path = zlk_strdup(cctx->getPath());
  e->affvar = cctx->getAffVar() ? copycouple(cctx->getAffVar()->head, nullptr) : nullptr;
  e->endian = cctx->getEndian();
  e->integnum = cctx->getIntegNum();
  e->naf = *cctx->getNAF();
  e->readoptions = cctx->getReadOptions();
  e->readhistory = zlk_strdup(cctx->getReadOptionsHistory());
  e->plotter = s_getplotter ? s_getplotter() : nullptr;
  e->next = s_envs;
  s_envs = e;
}

void restenv(t_cctx* cctx) {
  t_envsave* e = s_envs;
  if (!e) return zlk_runerror(cctx, 8);
  s_envs = e->next;
  cctx->setTrcoef(e->trcoef);
  usetronc(cctx, e->tronc);
  cctx->setVareps(e->vareps);
  cctx->setEcho(e->echo);
  cctx->setMode(e->mode);
  cctx->setTrmon(e->trmon);
  if (cctx->getModenum() != e->modenum) {
    cctx->setModenum(e->modenum);
    // Every frame converts its pending values when control comes back to it.
    for (elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) ++p->modenumchanges;
  }
  cctx->setPath(e->path ? e->path : "");
  if (cctx->getAffVar()) {
    cctx->setAffVar(e->affvar);
    e->affvar = nullptr;
  }
  cctx->setEndian(e->endian);
  cctx->setIntegNum(e->integnum);
  cctx->setReadOptions(e->readoptions);
  cctx->setReadOptionsHistory(e->readhistory ? e->readhistory : "");
  if (s_setplotter && e->plotter) s_setplotter(e->plotter);
  stnaf* naf = cctx->getNAF();
  naf->ICPLX = e->naf.ICPLX;
  naf->IPRNAF = e->naf.IPRNAF;
  naf->ISEC = e->naf.ISEC;
  naf->DTOUR = e->naf.DTOUR;
  naf->IW = e->naf.IW;
  naf->NULIN = e->naf.NULIN;
  naf->TOL = e->naf.TOL;
  naf->TP = e->naf.TP;
  // Last, in the order of the table: a precision set after the numeric mode.
#define ZLK_SETTING_ENV(tag, type, get, set) \
  {                                          \
    const type v = e->tag;                   \
    set;                                     \
  }
#include "words_rows.inc"
  freeenv(e);
}

void env_setplotterhooks(t_env_getplotter_fn get, t_env_setplotter_fn set) {
  s_getplotter = get;
  s_setplotter = set;
}

void cleanenv() {
  while (t_envsave* e = s_envs) {
    s_envs = e->next;
    freeenv(e);
  }
}

int env_checkuse(const t_idcommon* id) {
  // no environment saved, none holds a truncation: the kinds need no asking
  if (!s_envs) return 1;
  const troncature* t = tronc_of(id);
  const troncmon* m = trmon_of(id);
  for (const t_envsave* e = s_envs; e; e = e->next)
    if ((t && e->tronc == t) || (m && e->trmon == m)) return 0;
  return 1;
}

int env_canbedelete_arbre(t_cctx* cctx, t_arbreid* node) {
  if (env_checkuse(node->getData())) return 1;
  zlk_runerror(cctx, 495, node->getName());
  return 0;
}

int env_canaffect(t_cctx* cctx, t_id_elt* ref) {
  const t_idcommon* id = zlk_ids2idc(ref->getSyntax());
  if (!id || env_checkuse(id)) return 1;
  zlk_runerror(cctx, 497, id->getName());
  return 0;
}

void env_delete_arbre(t_cctx*, t_arbreid* node) {
  const t_idcommon* id = node->getData();
  if (!id) return;
  // Only a forced deletion (a frame's private names at its end) reaches a
  // held truncation: the snapshots forget it rather than keep a freed list.
  const troncature* t = tronc_of(id);
  const troncmon* m = trmon_of(id);
  if (t || m) {
    for (t_envsave* e = s_envs; e; e = e->next) {
      if (t && e->tronc == t) e->tronc = nullptr;
      if (m && e->trmon == m) e->trmon = nullptr;
    }
    return;
  }
  if (id->getFlag() != IDF_VARIABLE) return;
  const t_variable* v = static_cast<const t_variable*>(id);
  for (t_envsave* e = s_envs; e; e = e->next) {
    if (var_in_liste(v, static_cast<const couple*>(e->affvar))) {
      efface_liste_t_couple(e->affvar);
      e->affvar = nullptr;
    }
    for (const troncmon* m = e->trmon; m; m = m->next)
      if (m->variable == v) {
        e->trmon = nullptr;
        break;
      }
    if (e->tronc && var_in_tronc(v, e->tronc)) e->tronc = nullptr;
  }
}

void zlk_env_init() {
  add_functions_registered_candelete_arbre(env_canbedelete_arbre);
  add_functions_registered_delete_arbre(env_delete_arbre);
  add_functions_registered_canaffect(env_canaffect);
}
