// Script values that hold one coefficient: series and numeric constants.
#pragma once
#include "coef/coef.h"
#include "coef/coefutil.h"
#include "runtime/idcommon.h"

class t_idcoef : public t_idcommon {
 public:
  t_idcoef(const char* name, short flag, coef c) : t_idcommon(name, flag), m_coef(c) {}
  ~t_idcoef() override {
    if (!zlk_iszero(m_coef)) annulcoef(&m_coef);
  }

  const coef& getcoef() const { return m_coef; }
  // The coefficient handed over; the value is left holding zero.
  coef movecoef() {
    coef r;
    move(r, m_coef);
    return r;
  }

 protected:
  coef m_coef;
};

// A new anonymous value taking c: a constant for a number, a series otherwise.
t_idcoef* zlk_idcoef_createid(coef c);
