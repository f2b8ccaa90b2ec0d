// Script values that hold one coefficient: series and numeric constants.
#pragma once
#include "runtime/records/records.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"

class t_idcoef : public t_idcommon {
 public:
  t_idcoef(const char* name, short flag) : t_idcommon(name, flag), m_coef(coef_zero()) {}
  t_idcoef(const char* name, short flag, coef c) : t_idcommon(name, flag), m_coef(c) {}
  explicit t_idcoef(const t_idcoef* o) : t_idcommon(o), m_coef(copycoef(o->m_coef)) {}
  // The coefficient is released by the derived classes.
  ~t_idcoef() override {}

  coef& getcoef() { return m_coef; }
  const coef& getcoef() const { return m_coef; }
  coef* getpcoef() { return &m_coef; }
  const coef* getpcoef() const { return &m_coef; }
  // Releases the held coefficient and takes c.
  void setcoef(coef& c);
  // The coefficient handed over; the value is left holding zero.
  coef movecoef() {
    coef r = m_coef;
    m_coef.flag = BH_ZERO;
    return r;
  }
  // get: a view the object keeps; otherwise movecoef().
  coef move_or_getcoef(int get) { return get ? m_coef : movecoef(); }

  virtual void Vsetcoef(t_cctx* cctx, coef& c);
  virtual t_idcommon* Vordvar(t_cctx* cctx);
  t_idcommon* Vcoef_modulo_coefnum(t_cctx* cctx, const t_idcommon* m) const override;
  t_idcommon* Vnorm_infinity() const override;
  // The coefficients and the monomials in the listed variables, as two arrays
  // built by the arrays' owner (zlk_idcoef_setcoeftab).
  bool Vcoef_tab(t_cctx* cctx, const couple* vars, t_idcommon*& coefs, t_idcommon*& monos) override;
  // The coefficients and the exponent vectors of the listed variables, as two
  // arrays built by the arrays' owner (zlk_idcoef_setcoeftabexp).
  bool Vcoef_tabexp(t_cctx* cctx, const couple* vars, t_idcommon*& coefs, t_idcommon*& exps) override;

 protected:
  coef m_coef;
};

// Builds the two arrays of a coefficient table; 0 after an error, both null.
typedef int (*t_coeftab_fn)(t_cctx* cctx, coef* c, const couple* vars, t_idcommon*& coefs, t_idcommon*& monos);
void zlk_idcoef_setcoeftab(t_coeftab_fn f);
void zlk_idcoef_setcoeftabexp(t_coeftab_fn f);

// A new anonymous value taking c: a constant for a number, a series otherwise.
// c is given up in every case: freed when memory is refused (error 436).
t_idcoef* zlk_idcoef_createid(coef c);
