// The script operations of POLPFF values: coefficient extraction, degrees,
// derivative, substitution, leading coefficients, factorization and the fused
// multiply-add of loops. Each runs the held series' or constant's own
// operation, in the value's modular scope when residues are computed or read,
// and wraps the results as values of the same width and prime. An empty value
// (never assigned, or left by a failed computation) is error 721.
#include <cstdio>
#include "algebra/polintmod/polintmod.h"
#include "algebra/polintmod/polintmod_bivfactor.h"
#include "numeric/arrays/arrays.h"
#include "polynomials/polr_modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

bool is_plain(const t_idcommon* o) {
  const short f = o->getFlag();
  return f == IDF_SERIE || f == IDF_VARIABLE || f == IDF_CONSTANTE;
}

// A variable operand as its value; a series or constant as it is. The result
// is a temporary exactly when the operand was one or a value was made.
t_idcommon* plain_value(t_cctx* ctx, t_idcommon* o, int& temporary) {
  if (o->getFlag() != IDF_VARIABLE) return o;
  t_idcommon* v = o->Vgetandcopyvalue(ctx);
  if (temporary) o->Vdelete();
  temporary = 1;
  return v;
}

}  // namespace

template <class M>
bool t_idpolintmod<M>::Visinteger() const {
  return m_id && m_id->getFlag() == IDF_CONSTANTE;
}

template <class M>
int t_idpolintmod<M>::Vgetinteger() const {
  if (!Visinteger()) return -1;
  t_idpolintmod_switchcctx<M> scope(m_modp, nullptr);
  return m_id->Vgetinteger();
}

template <class M>
void t_idpolintmod<M>::applytabmod(t_idcommon* array) const {
  if (!array || (array->getFlag() != IDF_TABLEAU)) return;
  t_tableau* t = static_cast<t_tableau*>(array);
  for (list_elt_tab* e = t->getelts(); e; e = e->next) {
    if (!e->getData() || !is_plain(e->data)) continue;
    t_idcommon* v = tableau_movedata(e, true);
    if (v->getFlag() == IDF_VARIABLE) {
      // a variable element stands for the monomial it is, as a series
      t_idcommon* s = v->Vgetandcopyvalue(t_cctx::getLocalCctx());
      v = s;
    }
    v->setName(nullptr);
    init_elt_tab_idc(t, new t_idpolintmod(static_cast<t_idcoef*>(v), m_modp), e);
  }
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vcoef_tabvar(t_cctx* ctx) const {
  if (!m_id) return new t_constante(nullptr, 0);
  return m_id->Vcoef_tabvar(ctx);
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vderiv(t_cctx* ctx, t_variable* v, int temporary) {
  return inplace(ctx, temporary, [v](t_idcoef* id, t_cctx* c) { return id->Vderiv(c, v, 1); });
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vpuismin(t_cctx* ctx, const t_variable* v) const {
  if (!m_id) return new t_constante(nullptr, 0);
  return m_id->Vpuismin(ctx, v);
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vpuismax(t_cctx* ctx, const t_variable* v) const {
  if (!m_id) return new t_constante(nullptr, 0);
  return m_id->Vpuismax(ctx, v);
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vcoef_ext(t_cctx* ctx, list_varval* l, int temporary) {
  // an empty value consumes the list as the held value's operation would
  if (!m_id) delete_listvarval(l);
  return inplace(ctx, temporary, [l](t_idcoef* id, t_cctx* c) { return id->Vcoef_ext(c, l, 1); });
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vcoef_num(t_cctx* ctx, list_varcoef* l, int temporary) {
  if (!checkheld()) {
    delete_listvarcoef(l);
    if (temporary) this->Vdelete();
    return nullptr;
  }
  t_idpolintmod* r;
  {
    t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
    r = new t_idpolintmod(coef_num(scope.getcctx(), l));
  }
  if (temporary) this->Vdelete();
  if (!r->m_id || zlk_errorflag()) {
    r->Vdelete();
    return nullptr;
  }
  return r;
}

template <class M>
bool t_idpolintmod<M>::Vcoef_tab(t_cctx* ctx, const couple* vars, t_idcommon*& r1, t_idcommon*& r2) {
  r1 = r2 = nullptr;
  if (!checkheld()) return false;
  t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
  const bool ok = m_id->Vcoef_tab(scope.getcctx(), vars, r1, r2);
  applytabmod(r1);
  applytabmod(r2);
  return ok;
}

template <class M>
bool t_idpolintmod<M>::Vcoef_tabexp(t_cctx* ctx, const couple* vars, t_idcommon*& r1, t_idcommon*& r2) {
  r1 = r2 = nullptr;
  if (!checkheld()) return false;
  t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
  const bool ok = m_id->Vcoef_tabexp(scope.getcctx(), vars, r1, r2);
  applytabmod(r1);
  return ok;
}

template <class M>
int t_idpolintmod<M>::Vcoef_leading_totaldegree(t_cctx* ctx) const {
  if (!checkheld()) return -1;
  t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
  return m_id->Vcoef_leading_totaldegree(scope.getcctx());
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vcoef_leading_coefnum(t_cctx* ctx) const {
  if (!checkheld()) return nullptr;
  t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
  t_idcommon* c = m_id->Vcoef_leading_coefnum(scope.getcctx());
  return c ? new t_idpolintmod(static_cast<t_idcoef*>(c), m_modp) : nullptr;
}

template <class M>
void t_idpolintmod<M>::Vfactorize(t_cctx* ctx, t_idcommon*& factors, t_idcommon*& powers) const {
  factors = powers = nullptr;
  if (!checkheld()) return;
  {
    t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
    t_idcommon* vars = Vcoef_tabvar(scope.getcctx());
    if (vars && vars->Vsize(1, 1) == 2) {
      // the dense residue polynomials at the leaves of POLPV have no
      // substitution, by which the factorization moves its point: it runs
      // on the recursive form
      const int32_t mode = scope.getMode();
      if (mode == ZLK_MODE_POLPV || mode == ZLK_MODE_POLYV) {
        scope.setMode((int32_t)ZLK_MODE_POLP);
        t_idpolintmod G(*this);
        if (G.m_id->getFlag() == IDF_SERIE) static_cast<t_serie*>(G.m_id)->ordonner(scope.getcctx());
        if (!zlk_errorflag()) factorize_bivariate(G, factors, powers);
      } else {
        factorize_bivariate(*this, factors, powers);
      }
    } else
      m_id->Vfactorize(scope.getcctx(), factors, powers);
    if (vars) vars->Vdelete();
    applytabmod(factors);
  }
  if (zlk_errorflag()) {
    if (factors) factors->Vdelete();
    if (powers) powers->Vdelete();
    factors = powers = nullptr;
  }
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vfmacleancoef(t_cctx* ctx, t_idcommon* x, int tx, t_idcommon* y, int ty) {
  const bool px = this->issametype(x) && this->cast(x)->issameprime(*this) && x != this;
  const bool py = this->issametype(y) && this->cast(y)->issameprime(*this) && y != this;
  // anything else goes through the type table, whose cells refuse what
  // does not mix
  if (!(px && py) && !(px && is_plain(y)) && !(is_plain(x) && py))
    return t_idcommon::Vfmacleancoef(ctx, x, tx, y, ty);
  if (!checkheld() || (px && !this->cast(x)->checkheld()) || (py && !this->cast(y)->checkheld())) {
    zlk_id_drop(x, tx, y, ty);
    return this;
  }
  t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
  t_cctx* c = scope.getcctx();
  // a plain operand becomes a value of this prime, handed over
  t_idpolintmod* conv = nullptr;
  t_idcoef *ix, *iy;
  int fx = tx, fy = ty;
  if (px && py) {
    ix = this->cast(x)->move_or_getid(!tx);
    iy = this->cast(y)->move_or_getid(!ty);
  } else {
    t_idcommon*& plain = px ? y : x;
    int& tp = px ? fy : fx;
    t_idcommon* v = plain_value(c, plain, tp);
    conv = convertfrom(c, v, tp != 0);
    plain = nullptr;
    // the plain operand went to the conversion, which refused it
    if (!conv) {
      if (px && tx) x->Vdelete();
      if (py && ty) y->Vdelete();
      return this;
    }
    if (px) {
      ix = this->cast(x)->move_or_getid(!tx);
      iy = conv->moveid();
      fy = 1;
    } else {
      ix = conv->moveid();
      iy = this->cast(y)->move_or_getid(!ty);
      fx = 1;
    }
  }
  m_id = static_cast<t_idcoef*>(m_id->Vfmacleancoef(c, ix, fx, iy, fy));
  if (conv) conv->Vdelete();
  if (px && tx) x->Vdelete();
  if (py && ty) y->Vdelete();
  return this;
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vfmacleancoef_finalize(t_cctx* ctx) {
  if (!m_id) return this;
  t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
  m_id = static_cast<t_idcoef*>(m_id->Vfmacleancoef_finalize(scope.getcctx()));
  return this;
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vsubst(t_cctx* ctx, const t_idcommon* what, const t_idcommon* value) {
  if (!zlk_id_polintmod_iscompatible(this, value)) {
    zlk_runerror(ctx, 666, this->getkindword(), what->getkindword(), value->getkindword());
    return nullptr;
  }
  if (!checkheld() || !this->cast_const(value)->checkheld()) return nullptr;
  t_idcommon* r;
  {
    t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
    r = m_id->Vsubst(scope.getcctx(), what, this->cast_const(value)->getid_const());
  }
  if (r && zlk_errorflag()) {
    r->Vdelete();
    r = nullptr;
  }
  return r ? new t_idpolintmod(static_cast<t_idcoef*>(r), m_modp) : nullptr;
}

template class t_idpolintmod<t_modscalar1<unsigned char> >;
template class t_idpolintmod<t_modscalar1<unsigned short> >;
template class t_idpolintmod<t_modscalar1<unsigned int> >;
