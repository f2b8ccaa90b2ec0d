// Accumulation into a series, cleaning, the Fourier form of series and
// constants, and the way of series into the block representation.
#include "coef/clean.h"
#include "runtime/hooks/hooks.h"
#include "coef/coefarithm.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/values/constante.h"
#include "series/values/serie.h"

namespace {
t_serie_fourier s_fourier{};
ZLK_HOOKSLOT("zlk_serie_setfourier", s_fourier.getvardeg);
// False until a provider is registered, and afterwards decided per context. Only getvardeg is
// tested, so a registration that sets it must also fill coef2cf and convcste, which are called on
// the strength of this answer.
bool has_fourier(t_cctx* ctx) { return s_fourier.getvardeg && s_fourier.getvardeg(ctx); }

// Gate for take, which casts whatever is not a variable to t_idcoef: an identifier of another kind
// must not get there.
bool holds_coef(const t_idcommon* a) { return a->getFlag() == IDF_SERIE || a->getFlag() == IDF_VARIABLE || a->getFlag() == IDF_CONSTANTE; }

// A temporary operand gives its value away; any other lends a view.
coef take(t_idcommon* a, int temporary) {
  if (a->getFlag() == IDF_VARIABLE) {
    const coef& v = static_cast<t_variable*>(a)->getcoef();
    // A variable keeps its value even when the operand is temporary, so it hands out a copy and
    // not the value itself.
    return temporary ? copycoef(v) : v;
  }
  return static_cast<t_idcoef*>(a)->move_or_getcoef(!temporary);
}
}  // namespace

// Adds a*b to this series and cleans the sum at once, whatever the context's cleaning flag says.
// Callers go on with the returned identifier.
t_idcommon* t_serie::Vfmacleancoef(t_cctx* cctx, t_idcommon* a, int ta, t_idcommon* b, int tb) {
  // An operand that is the accumulator itself cannot lend its value.
  if (!holds_coef(a) || !holds_coef(b) || a == this || b == this) return t_idcommon::Vfmacleancoef(cctx, a, ta, b, tb);
  coef ca = take(a, ta), cb = take(b, tb);
  checkcctx(cctx);
  coef c = movecoef(1);
  zlk_fmacoef_par(cctx, &c, ca, !ta, cb, !tb, cctx->couldbeparallel());
  // Dropped only after the product: ca and cb may be views into these operands.
  zlk_id_drop(a, ta, b, tb);
  set_fast(cctx, clean_coef(cctx, c));
  return convertid();
}

t_idcommon* t_serie::Vfmacleancoef_finalize(t_cctx* cctx) {
  checkcctx(cctx);
  set(cctx, movecoef(1));
  return convertid();
}

t_idcommon* t_serie::Vcleancoef(t_cctx* cctx) {
  // With cleaning switched off the value is left untouched.
  if (!cctx->getCleanflag()) return this;
  set(cctx, clean_coef(cctx, movecoef(1)));
  return convertid();
}

void zlk_serie_setfourier(const t_serie_fourier& f) { s_fourier = f; }

namespace {
void (*s_homogene)(t_cctx*, t_serie*) = nullptr;
ZLK_HOOKSLOT("zlk_serie_sethomogene", s_homogene);
void (*s_invhomogene)(t_cctx*, t_serie*) = nullptr;
ZLK_HOOKSLOT("zlk_serie_setinvhomogene", s_invhomogene);
void (*s_hdal)(t_cctx*, t_serie*) = nullptr;
void (*s_invhdal)(t_cctx*, t_serie*) = nullptr;
ZLK_HOOKSLOT("zlk_serie_sethdal", s_hdal);
}  // namespace
void zlk_serie_sethomogene(void (*convert)(t_cctx*, t_serie*)) { s_homogene = convert; }
void zlk_serie_setinvhomogene(void (*convert)(t_cctx*, t_serie*)) { s_invhomogene = convert; }
t_idcommon* t_serie::Vhomogene(t_cctx* cctx) {
  zlk_hooked(s_homogene, "zlk_serie_sethomogene")(cctx, this);
  return this;
}
// Both directions are registered in one call, which is why Vinvhdal also names this setter when
// its hook is looked up.
void zlk_serie_sethdal(void (*hdal)(t_cctx*, t_serie*), void (*invhdal)(t_cctx*, t_serie*)) {
  s_hdal = hdal;
  s_invhdal = invhdal;
}
t_idcommon* t_serie::Vhdal(t_cctx* cctx) {
  zlk_hooked(s_hdal, "zlk_serie_sethdal")(cctx, this);
  return this;
}
t_idcommon* t_serie::Vinvhdal(t_cctx* cctx) {
  zlk_hooked(s_invhdal, "zlk_serie_sethdal")(cctx, this);
  return this;
}
t_idcommon* t_serie::Vinvhomogene(t_cctx* cctx) {
  zlk_hooked(s_invhomogene, "zlk_serie_setinvhomogene")(cctx, this);
  return this;
}
const t_serie_fourier& zlk_serie_getfourier() { return s_fourier; }

t_idcommon* t_serie::Vconvcf(t_cctx* cctx) {
  Vupdatevalue(cctx, false);
  if (has_fourier(cctx)) set(cctx, s_fourier.coef2cf(cctx, movecoef(1)));
  return convertid();
}

t_idcommon* t_serie::Vinvconvcf(t_cctx* cctx) {
  // Tests its own hook, not has_fourier, so the way back does not depend on what getvardeg answers
  // for the context.
  if (!s_fourier.cf2coef) return this;
  set(cctx, s_fourier.cf2coef(cctx, movecoef(1)));
  ordonner(cctx);
  return convertid();
}

t_idcommon* t_constante::Vcleancoef(t_cctx* cctx) {
  set(cctx, clean_coef(cctx, movecoef(1)));
  return this;
}

// A constant can turn into a series here, and then this object is destroyed: callers must use the
// returned pointer and drop the old one.
t_idcommon* t_constante::Vconvcf(t_cctx* cctx) {
  if (!has_fourier(cctx)) return this;
  m_coef = s_fourier.convcste(cctx, movecoef(1));
  if (coef_idflag(m_coef) != IDF_SERIE) return this;
  t_serie* s = new t_serie(getName(), movecoef(1), 1, 1);
  // The new series carries the name from here on, so the constant gives it up before it is
  // deleted. No member may be touched after Vdelete.
  setName(nullptr);
  Vdelete();
  return s;
}
