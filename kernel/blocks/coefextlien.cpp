// Extraction through a product of coefficients raised to powers, where a
// variable linked to a series that is not requested stands for that series:
// every term of every factor is visited, each requested power is lowered by
// the degree taken on the way down and raised again on the way up, and only a
// number at the end of the product tests that nothing is left to find.
#include <cstdio>
#include "blocks/coefextract.h"
#include "blocks/hcoef_cherchecoef.h"
#include "blocks/hcoef_walk.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/cctx.h"
#include "runtime/listvar.h"
#include "series/serie_power.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_os.h"
#include "series/polplein.h"
#include "series/polynome.h"
#include "series/serie.h"

namespace {

// A part found zero adds nothing, and no power of a linked series is made for it.
bool nothing(const coef& c) { return c.flag == BH_ZERO || (c.flag == BH_DBL && coef2type<double>(c) == 0.0); }

coef refused(int kind) {
  zlk_runerror(516, "coef_ext", coef_kindrec(kind).name);
  return coef_zero();
}

// The terms (coefficient, degree) of a sparse or dense polynomial, in ascending
// degree, the zero cells of a dense one included.
template <class G>
void each_term(const coef& c, G g) {
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (!g(const_cast<coef*>(&t->c), t->deg)) return;
  } else {
    const polplein& p = coef2type<polplein>(c);
    for (int d = p.degreemin; p.cells && d <= p.degreemax; ++d)
      if (!g(const_cast<coef*>(p.getcoef(d)), d)) return;
  }
}

coef poly_walk(t_cctx* ctx, const coef& c, list_pcoefdeg* rest, list_varval* l) {
  t_variable* x = c.flag == BH_POLY ? coef2poly(c).getvar() : coef2type<polplein>(c).var;
  list_varval* R = var_in_listvarval(x, l);
  coef sum = coef_zero();
  list_pcoefdeg A{nullptr, rest, 1};
  // after each part: a run-time error stops the walk with nothing
  auto add = [&](coef part) {
    if (zlk_errorflag()) {
      annulcoef(&part);
      annulcoef(&sum);
      return false;
    }
    sum = zlk_addcoef(ctx, sum, 0, part, 0);
    return true;
  };
  if (x->gettype() == t_variable::ekind_linked && !R) {
    const int lowest = c.flag == BH_POLY ? coef2poly(c).getdegreemin() : coef2type<polplein>(c).degreemin;
    if (lowest < 0) {
      zlk_runerror(397, x->getName());
      return sum;
    }
    coef* S = x->getlinkserie()->getpcoef();
    list_pcoefdeg L{S, &A, 0};
    const bool pending = link_checkdep(x, l) == 1;
    each_term(c, [&](coef* a, int k) {
      A.coefficient = a;
      if (pending) {
        L.degree = k;
        return add(cherchecoeflien_ext(k == 0 ? &A : &L, l));
      }
      coef part = cherchecoeflien_ext(&A, l);
      if (nothing(part)) return !zlk_errorflag() || add(part);
      return add(zlk_mulcoef(ctx, part, 0, exponentiation(copycoef(*S), doublcoef(k)), 0, {.par = 0}));
    });
    return sum;
  }
  auto mono = coef_kindrec(c.flag).crecoef;
  each_term(c, [&](coef* a, int k) {
    A.coefficient = a;
    if (R) {
      R->value[0] -= k;
      coef part = cherchecoeflien_ext(&A, l);
      R->value[0] += k;
      return add(part);
    }
    coef part = cherchecoeflien_ext(&A, l);
    if (!nothing(part)) part = zlk_mulcoef(ctx, part, 0, mono(c.flag, x, k), 0, {.par = 0});
    return add(part);
  });
  return sum;
}

coef block_walk(t_cctx* ctx, const coef& c, list_pcoefdeg* rest, list_varval* l) {
  const Hpoly& h = coef2type<Hpoly>(c);  // a d'Alembert payload begins the same way
  const int n = h.nvar;
  const size_t m = (size_t)(n > 0 ? n : 1);
  list_pcoefdeg head{nullptr, rest, 1};
  auto** links = static_cast<list_pcoefdeg**>(zlk_malloc(sizeof(list_pcoefdeg*) * m));
  auto* dep = static_cast<int*>(zlk_malloc(sizeof(int) * m));
  auto** req = static_cast<list_varval**>(zlk_malloc(sizeof(list_varval*) * m));
  for (int i = 0; i < n; ++i) {
    t_variable* v = h.var[i];
    links[i] = nullptr;
    dep[i] = 0;
    if (v->gettype() == t_variable::ekind_linked) {
      links[i] = listecoef_cree(v->getlinkserie()->getpcoef(), 0, nullptr);
      dep[i] = link_checkdep(v, l);
    }
    req[i] = var_in_listvarval(v, l);
  }
  coef sum = coef_zero();
  homog_each_block(c, INT32_MIN, [&](Hcoef& b, const t_homogtabexp_base* t) {
    auto cell = coef_kindrec(b.kind).Hcoef_cherchecoeflien_ext[b.compact][t->get_size_storage()];
    if (cell == coefvtable_default_Hcoef_cherchecoeflien_ext) {
      annulcoef(&sum);
      sum = refused(b.kind);
      return false;
    }
    sum = zlk_addcoef(ctx, sum, 0, cell(&b, n, h.var, &head, links, dep, req, l, t), 0);
    return true;
  });
  for (int i = 0; i < n; ++i) free(links[i]);
  free(links);
  free(dep);
  free(req);
  return sum;
}

// Fourier blocks do not take part in a linked search.
coef cf_cherchecoeflien_ext() {
  zlk_runerror(473, "cf_cherchecoeflien_ext");
  return coef_zero();
}

}  // namespace

coef cherchecoeflien_ext(list_pcoefdeg* factors, list_varval* l) {
  if (!factors) {
    fputs("cherchecoeflien_ext - entree avec un parametre NULL -erreur\n", stdout);
    return coef_zero();
  }
  if (factors->degree == 0) return cherchecoeflien_ext(factors->next, l);
  t_cctx* ctx = t_cctx::getLocalCctx();
  list_pcoefdeg* rest = factors->next;
  list_pcoefdeg* made = nullptr;
  if (factors->degree > 1) rest = made = listecoef_cree(factors->coefficient, factors->degree - 1, factors->next);
  const coef& c = *factors->coefficient;
  coef r = coef_zero();
  switch (c.flag) {
    case BH_ZERO: break;
    case BH_POLY:
    case BH_POLP: r = poly_walk(ctx, c, rest, l); break;
    case BH_HOMOG:
    case BH_HDAL: r = block_walk(ctx, c, rest, l); break;
    case BH_FOURIER: r = cf_cherchecoeflien_ext(); break;
    default: {
      auto cell = coef_rec(c).cherchecoeflien_ext;
      r = cell == coefvtable_default_cherchecoeflien_ext ? refused(c.flag) : cell(&c, rest, l);
    }
  }
  free(made);
  return r;
}

coef cherchecoeflien_ext_coefnum(coef const* c, list_pcoefdeg* rest, list_varval* l) {
  if (rest) return zlk_mulcoef(*c, 1, cherchecoeflien_ext(rest, l), 0, {.par = 0});
  for (; l; l = l->next)
    if (l->value[0] != 0.0) return coef_zero();
  return copycoef(*c);
}
