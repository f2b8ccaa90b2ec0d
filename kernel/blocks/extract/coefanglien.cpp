// Angular extraction through a product of coefficients raised to powers, where
// every variable linked to a series stands for that series: every term of every
// factor is visited, the request on a variable (or on its conjugate) is shifted
// by the degree taken on the way down and shifted back on the way up, and only
// a number at the end of a product tests that every request is used up. The
// source and the linked series are only read.
#include <cstdio>
#include <vector>
#include "blocks/core/coefextract.h"
#include "blocks/core/coefextract_terms.h"
#include "blocks/cells/hcoef_walk.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/fractions/fractions.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

namespace {

// Each unit of a linked variable's degree is one more nested walk: a deep
// power stops with an error instead of overflowing the thread's stack.
thread_local int s_depth = 0;

struct t_depth {
  t_depth() { ++s_depth; }
  ~t_depth() { --s_depth; }
  t_depth(const t_depth&) = delete;
  t_depth& operator=(const t_depth&) = delete;
};

coef refused(int kind) {
  coefvtable_refused("coef_ang", kind);
  return coef_zero();
}

// What hcoef_cherchecoeflien_ang_prep made, as far as it got.
void prep_free(int n, list_pcoefdeg* head, list_pcoefdeg** cells, int* flags, list_varval** bindings) {
  if (cells)
    for (int j = 0; j < n; ++j) free(cells[j]);
  free(cells);
  free(bindings);
  free(head);
  free(flags);
}

// The sums so far and the part begun are owned while they are made: memory
// refused (error 436) between two of them leaves nothing.
coef poly_walk(const coef& c, list_pcoefdeg* rest, list_varval* l) {
  t_variable* x = c.flag == BH_POLY ? coef2poly(c).getvar() : coef2type<polplein>(c).var;
  t_coef_owned sum(coef_zero());
  list_pcoefdeg t{nullptr, rest, 1};
  // a run-time error below stops the level with nothing
  auto stopped = [&](coef& part) {
    if (!zlk_errorflag()) return false;
    annulcoef(&part);
    sum.reset(coef_zero());
    return true;
  };
  if (x->gettype() == t_variable::ekind_linked) {
    const int lowest = c.flag == BH_POLY ? coef2poly(c).getdegreemin() : coef2type<polplein>(c).degreemin;
    if (lowest < 0) {
      zlk_runerror(397, x->getName());
      return sum.take();
    }
    list_pcoefdeg s{x->getlinkserie()->getpcoef(), &t, 0};
    polr_each_term(c, [&](coef* a, int k) {
      t.coefficient = a;
      s.degree = k;
      coef part = cherchecoeflien_ang(k == 0 ? &t : &s, l);
      if (stopped(part)) return false;
      sum.reset(zlk_addcoef(sum.take(), 0, part, 0));
      return true;
    });
    return sum.take();
  }
  list_varval* b = varconj_in_listvarval(x, l);
  const double sign = b && b->variable == x ? -1.0 : 1.0;
  auto mono = coef_kindrec(c.flag).crecoef;
  polr_each_term(c, [&](coef* a, int k) {
    t.coefficient = a;
    if (b) b->value[0] += sign * k;
    coef part = cherchecoeflien_ang(&t, l);
    if (b) b->value[0] -= sign * k;
    if (stopped(part)) return false;
    if (zlk_iszero(part)) return true;
    t_coef_owned term(part);
    const coef m = mono(c.flag, x, k);
    term.reset(zlk_mulcoef(term.take(), 0, m, 0));
    sum.reset(zlk_addcoef(sum.take(), 0, term.take(), 0));
    return true;
  });
  return sum.take();
}

// N/D in a product: 1/D times the part of N with the rest of the product; a D
// holding a requested angle, or the conjugate of one, gives 454 and zero.
coef fraction_rule(const coef& c, list_pcoefdeg* rest, list_varval* l) {
  const divisor& f = coef2div(c);
  if (cdiv_denhasvarval(f, l, true)) {
    zlk_runerror(454);
    return coef_zero();
  }
  list_pcoefdeg n{&cdiv_num(f), rest, 1};
  t_coef_owned part(cherchecoeflien_ang(&n, l));
  if (zlk_iszero(part.get())) return part.take();
  const coef inverse = cdiv_coef(cdiv_creefromden(cdiv_den(f), 1));
  return zlk_mulcoef(inverse, 0, part.take(), 0);
}

coef number_rule(const coef& c, list_pcoefdeg* rest, list_varval* l) {
  if (rest) return zlk_mulcoef(c, 1, cherchecoeflien_ang(rest, l), 0);
  for (; l; l = l->next)
    if (!(l->value[0] == 0.0)) return coef_zero();
  return copycoef(c);
}

// Whether the linked variable's series holds, directly or through further
// links, a requested variable or the registered conjugate of one: then the
// series has to be walked, not raised at once.
int link_dependsonrequest(const t_variable* v, const list_varval* l) {
  if (link_checkdep(v, l)) return 1;
  std::vector<list_varval> conj;
  for (; l; l = l->next)
    if (l->variable->getconj()) conj.push_back(list_varval{l->variable->getconj(), nullptr, {0, 0}, 0, 2});
  for (size_t i = 0; i + 1 < conj.size(); ++i) conj[i].next = &conj[i + 1];
  return conj.empty() ? 0 : link_checkdep(v, conj.data());
}

coef block_walk(const coef& c, list_pcoefdeg* rest, list_varval* l) {
  const Hpoly& h = coef_hpoly(c);  // a d'Alembert payload begins the same way
  list_pcoefdeg** cells = nullptr;
  int* flags = nullptr;
  list_varval** bindings = nullptr;
  list_pcoefdeg* head = hcoef_cherchecoeflien_ang_prep(h.nvar, h.var, rest, &cells, &flags, &bindings, l);
  // the sum so far goes with the tables when memory is refused (error 436)
  t_coef_owned sum(coef_zero());
  try {
    homog_each_block(c, INT32_MIN, [&](Hcoef& b, const t_homogtabexp_base* t) {
      auto cell = coef_kindrec(b.kind).Hcoef_cherchecoeflien_ang[b.compact][t_homogtabexp_base::get_size_storage(t)];
      if (cell == coefvtable_default_Hcoef_cherchecoeflien_ang) {
        sum.reset(refused(b.kind));
        return false;
      }
      const coef e = cell(&b, h.nvar, h.var, head, cells, flags, bindings, l, t);
      sum.reset(zlk_addcoef(sum.take(), 0, e, 0));
      return true;
    });
  } catch (...) {
    prep_free(h.nvar, head, cells, flags, bindings);
    throw;
  }
  prep_free(h.nvar, head, cells, flags, bindings);
  return sum.take();
}

}  // namespace

list_pcoefdeg* hcoef_cherchecoeflien_ang_prep(int n, t_variable** vars, list_pcoefdeg* rest, list_pcoefdeg*** cells,
                                              int** flags, list_varval*** bindings, list_varval* l) {
  list_pcoefdeg* head = nullptr;
  *cells = nullptr;
  *flags = nullptr;
  *bindings = nullptr;
  // memory refused (error 436): what was made goes, its cells null till made
  try {
    head = listecoef_cree(nullptr, 1, rest);
    const size_t m = (size_t)(n > 0 ? n : 1);
    *cells = static_cast<list_pcoefdeg**>(zlk_calloc(m, sizeof(list_pcoefdeg*)));
    *flags = static_cast<int*>(zlk_malloc(sizeof(int) * m));
    for (int j = 0; j < n; ++j) {
      (*flags)[j] = 0;
      if (vars[j]->gettype() == t_variable::ekind_linked) {
        (*cells)[j] = listecoef_cree(vars[j]->getlinkserie()->getpcoef(), 0, nullptr);
        (*flags)[j] = link_dependsonrequest(vars[j], l);
      }
    }
    *bindings = static_cast<list_varval**>(zlk_malloc(sizeof(list_varval*) * m));
  } catch (...) {
    prep_free(n, head, *cells, *flags, *bindings);
    throw;
  }
  for (int j = 0; j < n; ++j) (*bindings)[j] = varconj_in_listvarval(vars[j], l);
  return head;
}


coef cherchecoeflien_ang(list_pcoefdeg* factors, list_varval* l) {
  if (!factors) {
    fputs("cherchecoeflien_ang - entree avec un parametre NULL -erreur\n", stdout);
    return coef_zero();
  }
  if (factors->degree == 0) return cherchecoeflien_ang(factors->next, l);
  if (s_depth >= ZLK_LINKWALK_MAXDEPTH || zlk_threadstacklow(16)) {
    zlk_runerror(704);
    return coef_zero();
  }
  t_depth depth;
  list_pcoefdeg* rest = factors->next;
  list_pcoefdeg* made = nullptr;
  if (factors->degree > 1) rest = made = listecoef_cree(factors->coefficient, factors->degree - 1, factors->next);
  const coef& c = *factors->coefficient;
  coef r = coef_zero();
  try {
    switch (c.flag) {
      case BH_ZERO: break;
      case BH_POLY:
      case BH_POLP: r = poly_walk(c, rest, l); break;
      case BH_HOMOG:
      case BH_HDAL: r = block_walk(c, rest, l); break;
      case BH_DIVISOR: r = fraction_rule(c, rest, l); break;
      case BH_FOURIER: zlk_runerror(473, "cf_cherchecoeflien_ang"); break;
      default:
        // the number kinds are those holding the number entry
        if (coef_rec(c).cherchecoef_ang == cherchecoef_ang_coefnum)
          r = number_rule(c, rest, l);
        else
          r = refused(c.flag);
    }
  } catch (...) {
    free(made);  // memory refused (error 436)
    throw;
  }
  free(made);
  return r;
}
