/*
 * Chooses the leaf kind of a series from the context's numeric mode, and lends an algorithm a
 * POLPV context for the length of a scope. Both mode classes read one table, a column each; dense
 * modular leaves instead ask a function that must have been registered beforehand.
 */
#include "polynomials/polr_modes.h"
#include "coef/coefkind.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"

namespace {
t_polr_intmodflag_fn s_intmodflag = nullptr;
ZLK_HOOKSLOT("polr_register_intmodflag", s_intmodflag);

// Rows by numeric mode 0..7: POLPV, POLYV. 3 (a number kind) and 47 (no kind)
// stand where the representation has no polynomial class.
const int kLeaf[8][2] = {
    {BH_POLRDDBL, BH_POLRSDBL},       // NUMDBL
    {BH_POLRDDBL, BH_POLRSDBL},       // NUMRAT
    {BH_POLRDINTMP, BH_POLRSINTMP},   // NUMRATMP
    {BH_POLRDQUAD, BH_POLRSQUAD},     // NUMQUAD
    {BH_POLRDFPMP, BH_POLRSFPMP},     // NUMFPMP
    {BH_POLRDINTDBL, BH_POLRSINTDBL}, // NUMDBLINT
    {BH_ZDBL, 47},                    // NUMQUADINT
    {-1, BH_ZDBL},                    // modular integers: POLPV by residue width
};

int leaf(const t_cctx* cctx, int column) {
  const int m = (int)cctx->getModenum();
  if (m < 0 || m > 7) zlk_iceerror(1042, "VgetCoefFlag", m);
  // This test has to come before the table lookup, because the dense cell of the modular row holds
  // -1, which is not a kind.
  if (m == NUMINTMOD && column == 0) return zlk_hooked(s_intmodflag, "polr_register_intmodflag")(cctx);
  return kLeaf[m][column];
}
}  // namespace

void polr_register_intmodflag(t_polr_intmodflag_fn f) { s_intmodflag = f; }

t_modepolpv::t_modepolpv() : t_mode(ZLK_MODE_POLPV, BH_POLRDDBL) {}
int t_modepolpv::VgetCoefFlag(const t_cctx* cctx) const { return leaf(cctx, 0); }
t_modepolyv::t_modepolyv() : t_mode(ZLK_MODE_POLYV, BH_POLRSDBL) {}
int t_modepolyv::VgetCoefFlag(const t_cctx* cctx) const { return leaf(cctx, 1); }

t_mode* zlk_modepolpv_get() {
  // Built on the first call and shared from then on; the caller must not delete it.
  static t_modepolpv s_mode;
  return &s_mode;
}
t_mode* zlk_modepolyv_get() {
  static t_modepolyv s_mode;
  return &s_mode;
}

// m_changed is fixed here, and getcctx and the destructor both rely on it. When the caller is
// already in POLPV nothing is pushed, so nested switches are cheap.
t_switchcctx2POLPV::t_switchcctx2POLPV(t_cctx* cctx) : m_caller(cctx), m_changed(cctx->getMode() != ZLK_MODE_POLPV) {
  if (!m_changed) return;
  // The copy comes first, so that setMode alters m_own and the caller's context keeps its mode.
  m_own.pushandcopyLocalCctx(cctx);
  m_own.setMode(ZLK_MODE_POLPV);
}

t_switchcctx2POLPV::~t_switchcctx2POLPV() {
  // Pops only what the constructor pushed; an unconditional pop would have no matching push.
  if (m_changed) m_own.popLocalCctx();
}
