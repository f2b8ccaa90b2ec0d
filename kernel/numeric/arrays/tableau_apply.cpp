// Value operations of arrays that act on each element through the element's
// own operation: mathematical functions, calculus, substitutions, coefficient
// extraction, block conversions, reductions and column copies.
#include "numeric/arrays/tableau_apply.h"
#include <cstdlib>
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/scriptops/scriptops.h"
#include "runtime/errors/errors.h"

// ---- element transforms ----

namespace {
// A function of a compact array in the double mode, number by number through
// the coefficient operation its element would run, without making the
// elements; the result compact, of complex doubles from the first complex
// value on. done false leaves the array to its records: not compact, another
// mode, or a value a compact block cannot hold met before any error.
template <class F>
t_idcommon* compact_unary(t_cctx* cctx, t_tableau* a, int temporary, bool& done) {
  done = false;
  if (!a->iscompact() || a->getFlag() != IDF_TABLEAU || t_cctx::modenumof(cctx) != NUMDBL) return nullptr;
  const int64_t n = a->getSize();
  bool z = a->compactcplx();
  void* out = zlk_requestok(zlk_requestbytes((uint64_t)n, z ? sizeof(complexe) : sizeof(double)))
                  ? zlk_requestmalloc((uint64_t)n, z ? sizeof(complexe) : sizeof(double))
                  : nullptr;
  if (!out) {
    done = true;
    if (temporary) a->Vdelete();
    return nullptr;
  }
  const bool errorbefore = zlk_errorflag();
  bool failed = false;
  for (int64_t k = 0; k < n; ++k) {
    coef c = tableau_compactcoef(a, k);
    coef r = F()(cctx, c, 1);
    // after a failure every index still runs, as on records
    if (zlk_errorflag() != errorbefore) failed = true;
    complexe v;
    const bool fits = !failed && tableau_compactnumber(r, true, v);
    annulcoef(&r);
    if (failed) continue;
    if (!fits) {
      std::free(out);
      return nullptr;
    }
    if (!z && v.im != 0.0) {
      // the first complex value: the block widens
      auto* w = static_cast<complexe*>(zlk_requestmalloc((uint64_t)n, sizeof(complexe)));
      if (!w) {
        failed = true;
        continue;
      }
      const double* x = static_cast<const double*>(out);
      for (int64_t j = 0; j < k; ++j) w[j] = complexe{x[j], 0.0};
      std::free(out);
      out = w;
      z = true;
    }
    if (z)
      static_cast<complexe*>(out)[k] = v;
    else
      static_cast<double*>(out)[k] = v.re;
  }
  done = true;
  if (failed || zlk_errorflag()) {
    std::free(out);
    if (temporary) a->Vdelete();
    return nullptr;
  }
  // a handed-over array takes the results in place, as its records would
  t_tableau* r = a;
  if (temporary) {
    a->releasecompact();
    a->adoptcompact(out, z);
  } else {
    r = tableau_newcompact(nullptr, a->getnbdim(), copy_dim_tab(a->getdims()), z, out);
  }
  if (r) tableau_compactcanonical(r);
  return r;
}
}  // namespace

#define ZLK_TAB_UNARY(NAME)                                                \
  t_idcommon* t_tableau::NAME(t_cctx* cctx, int temporary) {               \
    auto f = [](t_cctx* c, t_idcommon* v, int t) { return v->NAME(c, t); }; \
    return tableau_applyall_elt_id(cctx, this, f, temporary);              \
  }
// The functions of numbers, also on compact arrays.
#define ZLK_TAB_UNARY_NUM(NAME, F)                                         \
  t_idcommon* t_tableau::NAME(t_cctx* cctx, int temporary) {               \
    bool done = false;                                                     \
    t_idcommon* r = compact_unary<F<t_constante>>(cctx, this, temporary, done); \
    if (done) return r;                                                    \
    auto f = [](t_cctx* c, t_idcommon* v, int t) { return v->NAME(c, t); }; \
    return tableau_applyall_elt_id(cctx, this, f, temporary);              \
  }
ZLK_TAB_UNARY_NUM(Vabs, idcoefabs)
ZLK_TAB_UNARY(Vaccum)
ZLK_TAB_UNARY_NUM(Vacos, idcoefacos)
ZLK_TAB_UNARY_NUM(Vasin, idcoefasin)
ZLK_TAB_UNARY_NUM(Vatan, idcoefatan)
ZLK_TAB_UNARY_NUM(Vcos, idcoefcos)
ZLK_TAB_UNARY_NUM(Vsin, idcoefsin)
ZLK_TAB_UNARY_NUM(Vtan, idcoeftan)
ZLK_TAB_UNARY_NUM(Vcosh, idcoefcosh)
ZLK_TAB_UNARY_NUM(Vsinh, idcoefsinh)
ZLK_TAB_UNARY_NUM(Vtanh, idcoeftanh)
ZLK_TAB_UNARY_NUM(Vacosh, idcoefacosh)
ZLK_TAB_UNARY_NUM(Vasinh, idcoefasinh)
ZLK_TAB_UNARY_NUM(Vatanh, idcoefatanh)
ZLK_TAB_UNARY_NUM(Varg, idcoefarg)
ZLK_TAB_UNARY_NUM(Vconj, idcoefconj)
ZLK_TAB_UNARY_NUM(Vexp, idcoefexp)
ZLK_TAB_UNARY(Vfac)
ZLK_TAB_UNARY_NUM(Vimag, idcoefimag)
ZLK_TAB_UNARY_NUM(Vlog, idcoeflog)
ZLK_TAB_UNARY_NUM(Vlog10, idcoeflog10)
ZLK_TAB_UNARY(Vnint)
ZLK_TAB_UNARY(Vpent)
ZLK_TAB_UNARY_NUM(Vreal, idcoefreal)
ZLK_TAB_UNARY_NUM(Vsqrt, idcoefsqrt)
ZLK_TAB_UNARY_NUM(Verf, idcoeferf)
ZLK_TAB_UNARY_NUM(Verfc, idcoeferfc)
ZLK_TAB_UNARY(Vsign)
ZLK_TAB_UNARY_NUM(Vneg, idcoefneg)
ZLK_TAB_UNARY(Vreversevnum)
#undef ZLK_TAB_UNARY_NUM
#undef ZLK_TAB_UNARY

t_idcommon* t_tableau::Vderiv(t_cctx* cctx, t_variable* x, int temporary) {
  auto f = [x](t_cctx* c, t_idcommon* v, int t) { return v->Vderiv(c, x, t); };
  return tableau_applyall_elt_id(cctx, this, f, temporary);
}

t_idcommon* t_tableau::Vinteg(t_cctx* cctx, t_variable* x, int temporary) {
  auto f = [x](t_cctx* c, t_idcommon* v, int t) { return v->Vinteg(c, x, t); };
  return tableau_applyall_elt_id(cctx, this, f, temporary);
}

// Always in place: callers keep the returned pointer instead of the old one.
t_idcommon* t_tableau::Vupdatevalue(t_cctx* cctx, bool force) {
  auto f = [force](t_cctx* c, t_idcommon* v, int taken) {
    try {
      return v->Vupdatevalue(c, force);
    } catch (...) {
      // memory refused (error 436): the element, taken out of its record and
      // left whole by the refusal, goes with the statement
      if (taken && v->getFlag() != IDF_VARIABLE) v->Vdelete();
      throw;
    }
  };
  return tableau_applyall_elt_id(cctx, this, f, 1);
}

// The substitutions leave the operand as it is: always a new array.
t_idcommon* t_tableau::Vsubst(t_cctx* cctx, const t_idcommon* oldv, const t_idcommon* newv) {
  auto f = [oldv, newv](t_cctx* c, t_idcommon* v, int) { return zlk_id_subst(c, v, oldv, newv); };
  return tableau_applyall_elt_id(cctx, this, f, 0);
}

t_idcommon* t_tableau::Vsubstpow(t_cctx* cctx, const t_idcommon* oldv, int n, const t_idcommon* newv, int m) {
  auto f = [=](t_cctx* c, t_idcommon* v, int) { return v->Vsubstpow(c, oldv, n, newv, m); };
  return tableau_applyall_elt_id(cctx, this, f, 0);
}

t_idcommon* t_tableau::Vsubstvar(t_cctx* cctx, const couple* pairs, int temporary) {
  auto f = [pairs](t_cctx* c, t_idcommon* v, int t) { return v->Vsubstvar(c, pairs, t); };
  return tableau_applyall_elt_id(cctx, this, f, temporary);
}

// Each element takes over a copy of its own; the list given here is freed
// once, after every element, whatever happened.
t_idcommon* t_tableau::Vcoef_ext(t_cctx* cctx, list_varval* l, int temporary) {
  auto f = [l](t_cctx* c, t_idcommon* v, int t) { return v->Vcoef_ext(c, l ? l->copy() : nullptr, t); };
  t_idcommon* r = tableau_applyall_elt_id(cctx, this, f, temporary);
  delete_listvarval(l);
  return r;
}

t_idcommon* t_tableau::Vcoef_num(t_cctx* cctx, list_varcoef* l, int temporary) {
  auto f = [l](t_cctx* c, t_idcommon* v, int t) { return v->Vcoef_num(c, l ? l->copy() : nullptr, t); };
  t_idcommon* r = tableau_applyall_elt_id(cctx, this, f, temporary);
  delete_listvarcoef(l);
  return r;
}

// In place and in storage order, stopping at the first failure. Doubles
// with no cleaning in the double mode stay as they are.
t_idcommon* t_tableau::Vcleancoef(t_cctx* cctx) {
  if (iscompact() && cctx->getCleanflag() == 0 && t_cctx::modenumof(cctx) == NUMDBL) return this;
  const bool take = getFlag() != IDF_TABVAR;
  for (list_elt_tab* e = getelts(); e && !t_cctx::haveError(); e = e->next) {
    t_idcommon* v = tableau_movedata(e, take);
    t_idcommon* r = v->Vcleancoef(cctx);
    if (take && r && !t_cctx::haveError()) init_elt_tab_idc(this, r, e);
  }
  if (t_cctx::haveError()) {
    Vdelete();
    return nullptr;
  }
  return this;
}

// ---- read-only transforms ----

t_idcommon* t_tableau::Vpuismax(t_cctx* cctx, const t_variable* x) const {
  auto f = [x](t_cctx* c, const t_idcommon* v) { return v->Vpuismax(c, x); };
  return tableau_applyall_elt_constid(cctx, this, f);
}

t_idcommon* t_tableau::Vpuismin(t_cctx* cctx, const t_variable* x) const {
  auto f = [x](t_cctx* c, const t_idcommon* v) { return v->Vpuismin(c, x); };
  return tableau_applyall_elt_constid(cctx, this, f);
}

t_idcommon* t_tableau::Vreverse(t_cctx* cctx, const t_variable* x) const {
  auto f = [x](t_cctx* c, const t_idcommon* v) { return v->Vreverse(c, x); };
  return tableau_applyall_elt_constid(cctx, this, f);
}

// ---- in place: each element changes where it lies; failures stay in the
// error flag for the caller ----

t_idcommon* t_tableau::Vhomogene(t_cctx* cctx) {
  applyall_elt_tab(cctx, [](t_cctx* c, const t_tableau*, list_elt_tab* e) { e->getData()->Vhomogene(c); });
  return this;
}

t_idcommon* t_tableau::Vhdal(t_cctx* cctx) {
  applyall_elt_tab(cctx, [](t_cctx* c, const t_tableau*, list_elt_tab* e) { e->getData()->Vhdal(c); });
  return this;
}

t_idcommon* t_tableau::Vord(t_cctx* cctx) {
  applyall_elt_tab(cctx, [](t_cctx* c, const t_tableau*, list_elt_tab* e) { e->getData()->Vord(c); });
  return this;
}

t_idcommon* t_tableau::Vinvhomogene(t_cctx* cctx) {
  auto f = [](t_cctx* c, list_elt_tab* e) { e->getData()->Vinvhomogene(c); };
  tableau_applyall_elt_tab_par(cctx, this, f);
  return this;
}

t_idcommon* t_tableau::Vinvhdal(t_cctx* cctx) {
  auto f = [](t_cctx* c, list_elt_tab* e) { e->getData()->Vinvhdal(c); };
  tableau_applyall_elt_tab_par(cctx, this, f);
  return this;
}

void t_tableau::Vresize(unsigned long long n) {
  applyall_elt_tab(nullptr, [n](t_cctx*, const t_tableau*, list_elt_tab* e) { e->getData()->Vresize(n); });
}

void t_tableau::Vresizecst(unsigned long long n, const t_idcommon* value) {
  applyall_elt_tab(nullptr,
                   [n, value](t_cctx*, const t_tableau*, list_elt_tab* e) { e->getData()->Vresizecst(n, value); });
}

void t_tableau::Vchgodval(const t_ordre* order) {
  applyall_elt_tab(nullptr, [order](t_cctx*, const t_tableau*, list_elt_tab* e) { e->getData()->Vchgodval(order); });
}

void t_tableau::VclearDataRaceAccess() {
  applyall_elt_tab(nullptr, [](t_cctx*, const t_tableau*, list_elt_tab* e) { e->detector.clearaccess(); });
}

// ---- reductions ----

namespace {
// The element's extreme replaces best only when strictly beyond it, so of
// equal extremes the earlier in storage order stays.
template <bool MAX>
struct t_tabextreme {
  bool operator()(t_idcommon*& best, t_idcommon* v, bool temporary) const {
    t_idcommon* c = MAX ? v->Vmax(temporary) : v->Vmin(temporary);
    if (!best) {
      best = c;
    } else if (c) {
      if (MAX ? zlk_id_cmpgt<bool>(c, best) : zlk_id_cmplt<bool>(c, best)) {
        best->Vdelete();
        best = c;
      } else {
        c->Vdelete();
      }
    }
    return c != nullptr;
  }
};

template <bool MAX>
t_idcommon* tableau_extreme(t_tableau* a, int temporary) {
  t_idcommon* best = nullptr;
  t_tabextreme<MAX> f;
  if (tableau_reduction_opterme_to_bool(a, f, best, temporary != 0)) return best;
  if (best) best->Vdelete();
  return nullptr;
}

// Non-null (the shared empty value, never released) tells the caller to go on.
template <bool MAX>
t_idcommon* tableau_terme(t_tableau* a, t_idcommon*& best, int temporary) {
  auto f = [](t_idcommon*& b, t_idcommon* v, bool t) {
    return (MAX ? v->VMAXTERME(b, t) : v->VMINTERME(b, t)) != nullptr;
  };
  return tableau_reduction_opterme_to_bool(a, f, best, temporary != 0) ? zlk_emptyid_get() : nullptr;
}
}  // namespace

t_idcommon* t_tableau::Vmax(int temporary) { return tableau_extreme<true>(this, temporary); }
t_idcommon* t_tableau::Vmin(int temporary) { return tableau_extreme<false>(this, temporary); }
t_idcommon* t_tableau::VMAXTERME(t_idcommon*& best, int temporary) {
  return tableau_terme<true>(this, best, temporary);
}
t_idcommon* t_tableau::VMINTERME(t_idcommon*& best, int temporary) {
  return tableau_terme<false>(this, best, temporary);
}

// Numbers depend on nothing.
bool t_tableau::Vdependon(const t_idcommon* x) const {
  if (iscompact()) return false;
  auto f = [x](const t_idcommon* v) { return v->Vdependon(x); };
  return tableau_reduction_or_to_bool(this, f);
}

bool t_tableau::Vdependontype(int flag) const {
  if (iscompact()) return false;
  auto f = [flag](const t_idcommon* v) { return v->Vdependontype(flag); };
  return tableau_reduction_or_to_bool(this, f);
}

// ---- column copies: the columns of an array are those of its elements,
// one after the other in storage order ----

#define ZLK_TAB_COLCOPY(SUFFIX, T)                                                        \
  int t_tableau::Vcopytosinglecol_##SUFFIX(T* p, unsigned long long line, int col) const { \
    for (const list_elt_tab* e = getelts(); e; e = e->next) {                                \
      const int n = e->data->Vwritefile_getcolmax();                                      \
      if (n < 0) return 0; /* an element without columns ends them */                    \
      if (col < n) return e->data->Vcopytosinglecol_##SUFFIX(p, line, col);               \
      col -= n;                                                                           \
    }                                                                                     \
    return 0;                                                                             \
  }
ZLK_C_ELEMENT_TYPES(ZLK_TAB_COLCOPY)
#undef ZLK_TAB_COLCOPY
