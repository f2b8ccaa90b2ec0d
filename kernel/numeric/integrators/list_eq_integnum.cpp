// Equation records of integrations and iterations, from script values to the
// initial state vector.
#include "numeric/integrators/list_eq_integnum.h"
#include <cstdlib>
#include "coef/coefutil.h"
#include "blocks/eval/eval.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "series/eval/eval.h"

list_eq_integnum* cree_list_eq_integnum(t_variable* variable, const detcoef* rhs, const detcoef* initial,
                                        list_eq_integnum* next) {
  auto* e = static_cast<list_eq_integnum*>(zlk_malloc(sizeof(list_eq_integnum), "SYSCHECKMALLOC"));
  e->next = next;
  e->variable = variable;
  e->bindings = nullptr;
  e->links = nullptr;
  if (rhs) {
    e->rhs = rhs->value;
    e->rhs_owned = rhs->owned;
  } else {
    coef_setzero(e->rhs);
    e->rhs_owned = 0;
  }
  e->initial = initial->value;
  e->initial_owned = initial->owned;
  e->complex = 0;
  return e;
}

namespace {

bool isvalue(const t_idcommon* v) {
  const short f = v->getFlag();
  return f == IDF_SERIE || f == IDF_VARIABLE || f == IDF_CONSTANTE;
}

// The value's coefficient in double: taken over from a temporary, else copied.
detcoef dbl_of(t_idcommon* v, bool temporary) {
  auto* c = static_cast<t_idcoef*>(v->getFlag() == IDF_VARIABLE ? nullptr : v);
  coef r;
  if (!c) {
    r = modenum_convertcopy(NUMDBL, static_cast<t_variable*>(v)->getcoef());
  } else if (temporary) {
    r = c->movecoef();
    modenum_convert(NUMDBL, &r);
  } else {
    r = modenum_convertcopy(NUMDBL, c->getcoef());
  }
  return {r, 1};
}

bool samebounds(const t_tableau* a, const t_tableau* b) {
  bool same = false;
  return tableau_check_size(a, b, same) && same;
}

// The records of element 0 .. n - 1 made from the last to the first, so that
// the list follows the index order; null once an element fails.
template <class F>
list_eq_integnum* from_elements(int n, F make) {
  list_eq_integnum* list = nullptr;
  for (int i = n - 1; i >= 0 && !zlk_errorflag(); --i) list = make(i, list);
  if (zlk_errorflag()) {
    delete_list_eq_integnum(list);
    return nullptr;
  }
  return list;
}

t_variable* variable_at(t_tableau* vars, int i) { return static_cast<t_variable*>(vars->getid(i)); }

}  // namespace

list_eq_integnum* cree_list_eq_integnum(t_cctx* cctx, t_idcommon* var, t_idcommon* rhs, bool rhstemp,
                                        t_idcommon* init, bool inittemp) {
  list_eq_integnum* list = nullptr;
  const short fv = var->getFlag(), fr = rhs->getFlag(), fi = init->getFlag();
  if (fv == IDF_VARIABLE && isvalue(rhs) && fi == IDF_CONSTANTE) {
    const detcoef r = dbl_of(rhs, rhstemp), i = dbl_of(init, inittemp);
    list = cree_list_eq_integnum(static_cast<t_variable*>(var), &r, &i, nullptr);
  } else if (fv == IDF_TABVAR && fr == IDF_TABLEAU && (fi == IDF_TABLEAU || zlk_id_isvecnum(init))) {
    auto* vars = static_cast<t_tableau*>(var);
    auto* rhss = static_cast<t_tableau*>(rhs);
    const bool vector = fi != IDF_TABLEAU;
    const auto* v = vector ? static_cast<const t_vecnum*>(init) : nullptr;
    if (vector ? !samebounds(vars, rhss) || (uint64_t)rhss->getSize() != v->getSize()
               : !samebounds(rhss, static_cast<t_tableau*>(init)) || !samebounds(vars, static_cast<t_tableau*>(init))) {
      zlk_runerror(cctx, 549);
    } else if (rhss->getnbdim() != 1) {
      zlk_runerror(cctx, 257);
    } else {
      list = from_elements(rhss->getSize(), [&](int i, list_eq_integnum* next) -> list_eq_integnum* {
        t_idcommon* r = rhss->getid(i);
        t_idcommon* y = vector ? nullptr : static_cast<t_tableau*>(init)->getid(i);
        if (!r || !isvalue(r) || (!vector && (!y || y->getFlag() != IDF_CONSTANTE))) {
          zlk_runerror(cctx, 575);
          return next;
        }
        const detcoef dr = dbl_of(r, false);
        const detcoef di = vector ? detcoef{modenum_convertcopy(NUMDBL, zlk_vecnum_data2coef(v, i)), 1} : dbl_of(y, false);
        return cree_list_eq_integnum(variable_at(vars, i), &dr, &di, next);
      });
    }
  } else {
    zlk_runerror(cctx, 595, var->getkindword(), rhs->getkindword(), init->getkindword());
  }
  if (rhstemp) rhs->Vdelete();
  if (inittemp) init->Vdelete();
  return list;
}

list_eq_integnum* cree_list_eq_integnum(t_cctx* cctx, t_idcommon* var, t_idcommon* init, bool inittemp) {
  list_eq_integnum* list = nullptr;
  const short fv = var->getFlag(), fi = init->getFlag();
  if (fv == IDF_VARIABLE && fi == IDF_CONSTANTE) {
    const detcoef i = dbl_of(init, inittemp);
    list = cree_list_eq_integnum(static_cast<t_variable*>(var), nullptr, &i, nullptr);
  } else if (fv == IDF_TABVAR && fi == IDF_TABLEAU) {
    auto* vars = static_cast<t_tableau*>(var);
    auto* inits = static_cast<t_tableau*>(init);
    if (!samebounds(vars, inits)) {
      zlk_runerror(cctx, 549);
    } else {
      list = from_elements(vars->getSize(), [&](int i, list_eq_integnum* next) -> list_eq_integnum* {
        t_idcommon* y = inits->getid(i);
        if (!y || y->getFlag() != IDF_CONSTANTE) {
          zlk_runerror(cctx, 575);
          return next;
        }
        const detcoef di = dbl_of(y, false);
        return cree_list_eq_integnum(variable_at(vars, i), nullptr, &di, next);
      });
    }
  } else if (fv == IDF_TABVAR && zlk_id_isvecnum(init)) {
    auto* vars = static_cast<t_tableau*>(var);
    const auto* v = static_cast<const t_vecnum*>(init);
    if ((uint64_t)vars->getSize() != v->getSize()) {
      zlk_runerror(cctx, 549);
    } else if (vars->getnbdim() != 1) {
      zlk_runerror(cctx, 257);
    } else {
      list = from_elements(vars->getSize(), [&](int i, list_eq_integnum* next) {
        const detcoef di{modenum_convertcopy(NUMDBL, zlk_vecnum_data2coef(v, i)), 1};
        return cree_list_eq_integnum(variable_at(vars, i), nullptr, &di, next);
      });
    }
  } else {
    zlk_runerror(cctx, 608, var->getkindword(), init->getkindword());
  }
  if (inittemp) init->Vdelete();
  return list;
}

void delete_list_eq_integnum(list_eq_integnum* list) {
  while (list) {
    list_eq_integnum* next = list->next;
    if (list->rhs_owned) annulcoef(&list->rhs);
    if (list->initial_owned) annulcoef(&list->initial);
    delete_listvarval(list->bindings);
    delete_list_var_lien(list->links);
    free(list);
    list = next;
  }
}

list_eq_integnum* copy_list_eq_integnum(const list_eq_integnum* list) {
  list_eq_integnum* head = nullptr;
  list_eq_integnum** tail = &head;
  for (const list_eq_integnum* e = list; e; e = e->next) {
    const detcoef r{copycoef(e->rhs), 1}, i{copycoef(e->initial), 1};
    list_eq_integnum* c = cree_list_eq_integnum(e->variable, &r, &i, nullptr);
    c->complex = e->complex;
    c->bindings = e->bindings ? e->bindings->copy() : nullptr;
    c->links = e->links ? e->links->copy() : nullptr;
    *tail = c;
    tail = &c->next;
  }
  return head;
}

list_eq_integnum* convert_list_eq_integnum_2_complexe(list_eq_integnum* list) {
  for (list_eq_integnum* e = list; e; e = e->next) e->complex = 1;
  return list;
}

list_eq_integnum* concat_list_eq_integnum(list_eq_integnum* list, list_eq_integnum* tail) {
  if (!list) return tail;
  list_eq_integnum* last = list;
  while (last->next) last = last->next;
  last->next = tail;
  return list;
}

void prepare_evaleq(const list_eq_integnum* list, int* nreal, int* ncomplex) {
  *nreal = *ncomplex = 0;
  for (const list_eq_integnum* e = list; e; e = e->next) ++*(e->complex ? ncomplex : nreal);
}

list_varval* prepare_evaleq(const list_eq_integnum* list) {
  list_varval* head = nullptr;
  list_varval** tail = &head;
  for (const list_eq_integnum* e = list; e; e = e->next) {
    *tail = cree_varval(e->variable, 0.0, e->complex ? 1.0 : 0.0);
    tail = &(*tail)->next;
  }
  return head;
}

namespace {

// The first variable of s that no equation gives a value.
const t_variable* foreign_variable(const t_serie& s, const list_eq_integnum* list) {
  for (const list_variable* lv = s.getdescripteur()->getlistvar_const(); lv; lv = lv->next) {
    bool bound = false;
    for (const list_eq_integnum* e = list; e && !bound; e = e->next) bound = varval_bindkind(lv->variable, e->variable) >= 0;
    if (!bound) return lv->variable;
  }
  return nullptr;
}

}  // namespace

int set_valinit(t_cctx* cctx, HomogFastEval* fast, list_eq_integnum* list, const list_varval* values, double* y) {
  int offset = 0;
  for (list_eq_integnum* e = list; e; e = e->next) {
    if (!e->bindings) {
      t_serieview view(e->rhs);
      t_serie& s = *view;
      list_varval* cells = nullptr;
      list_var_lien* links = nullptr;
      const int others = cree_listvarval_serie(&s, values, &cells, &links);
      const t_variable* foreign = others > 0 ? foreign_variable(s, list) : nullptr;
      if (others > 0 || zlk_errorflag()) {
        delete_listvarval(cells);
        delete_list_var_lien(links);
        if (!zlk_errorflag()) zlk_runerror(cctx, 189, foreign ? foreign->getName() : "", e->variable->getName());
        return 0;
      }
      // each link's place in the state and the form of the value there
      for (list_var_lien* l = links; l; l = l->next) {
        int at = 0;
        for (const list_eq_integnum* o = list; o; o = o->next) {
          if (o->variable == l->variable) {
            l->position = (uint32_t)at;
            l->valuekind = o->complex;
            break;
          }
          at += o->complex ? 2 : 1;
        }
      }
      if (fast) HDALfastevalcreelistvarval(fast, &s, &cells, &links);
      e->bindings = cells;
      e->links = links;
    }
    const coef& c = e->initial;
    complexe z{0, 0};
    if (c.flag == BH_DBL || c.flag == BH_ZDBL)
      z = evaldbl_coefvalue(c);
    else if (c.flag != BH_ZERO) {
      zlk_runerror(cctx, 190, e->variable->getName());
      return 0;
    }
    y[offset] = z.re;
    if (e->complex) y[offset + 1] = z.im;
    offset += e->complex ? 2 : 1;
  }
  return 1;
}
