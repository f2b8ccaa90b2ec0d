// The global context, the parallel decision and the reset of the settings.
#include <mpfr.h>
#include "parallel/velta.h"
#include "runtime/externlib.h"
#include "runtime/couple.h"
#include "runtime/stnaf.h"
#include "runtime/cctx.h"
#include "runtime/idcommon.h"
#include "runtime/zlk_genarbre.h"
#include "runtime/zlk_state.h"
#include "startup/cctx_init.h"
#include "series/cdiv_simplify.h"

namespace {
t_cctx* s_pglobalctx = nullptr;  // never freed

struct zlk_cctx_init_functor {
  void operator()() { t_cctx::setLocalCctx(s_pglobalctx); }
};
}  // namespace

t_cctx* zlk_cctx_init() {
  t_cctx::setcouldbeparallel();
  s_pglobalctx = new t_cctx;
  s_pglobalctx->initAffVar();
  s_pglobalctx->setUserLibraryPath("");
  zlk_cctx_init_functor f;
  VELTA_executeonallnodes(f);
  t_cctx::setLocalCctx(s_pglobalctx);
  return s_pglobalctx;
}

void zlk_reset_cctx(t_cctx* cctx) { cctx->reset(); }

// The first test that holds decides.
bool t_cctx::couldbeparallel() const {
  if (g_cpu == 1) return false;
  if (m_modenum == NUMQUADINT || m_modenum == NUMDBLINT) return false;
  if (m_modenum == NUMFPMP && !m_mpfr_parallel) return false;
  if (cdiv_simplifyisenabled()) return false;
  return true;
}

void t_cctx::reset() {
  if (t_basicvector<t_cctx_lib*>* v = m_libcctx.get())
    for (uint64_t i = 0; i < v->getsize(); ++i)
      if ((*v)[i]) (*v)[i]->Vreset();
  m_mode = 2;
  setOrder(t_ordre::eordre2);
  setTronc(nullptr);
  m_trmon = nullptr;
  setModenum(NUMDBL);
  setPath("");
  setModenumPrec(64);
  m_homog_compact = 0;
  m_integnum = 0;
  zlk_genarbre_destroy(m_externfuncsession);
  m_externfuncsession = nullptr;
  zlk_genarbre_destroy(m_externlibsession);
  m_externlibsession = nullptr;
  setCanonVar(nullptr);
  if (m_affvar) annuliste(m_affvar);
  m_affhomog = 0;
  m_assignvar = 0;
  m_cleanflag = 0;
  m_cleanrateps = 1e-13;
  m_cleaneps = 1e-15;
  clean_update();
  m_trcoef = 0.1;
  m_endian = zlk_getendian();
  m_time = false;
  m_info = true;
  m_comment = false;
  m_link = false;
  m_echo = 0;
  m_affc = 4;
  m_readoptions = 0;
  setReadOptionsHistory("");
  m_affdist = eaffdist2;
  naf_init(getNAF());
  zlk_genarbre_destroy(m_tete_arbre_id);
  m_tete_arbre_id = nullptr;
}
