// Extraction of the part of a series whose monomials carry given multiples of
// angular variables: X stands for exp(i t) and its registered conjugate for
// exp(-i t), so X^a Xb^b carries a - b; a variable without conjugate carries
// its exponent. The matching monomials keep their coefficients and their own
// powers. The plain walk shifts each request's value in place by the degrees it
// descends through and counts, per request, how many members of its pair the
// path has passed (0, 1, or 2: settled); every level restores what it changed.
#include <cmath>
#include "blocks/extract/extract.h"
#include "blocks/core/cf.h"
#include "blocks/fourier/cfextract.h"
#include "blocks/core/coefextract.h"
#include "blocks/core/coefextract_terms.h"
#include "blocks/cells/hcoef_cherchecoef_ang.h"
#include "blocks/cells/hcoef_walk.h"
#include "blocks/dalembert/hdal_arith.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/fractions/fractions.h"
#include "series/recpoly/recpoly.h"

namespace {

constexpr uint8_t SETTLED = 2;

// A value that is not a number is not 0.
bool all_values_zero(const list_varval* l) {
  for (; l; l = l->next)
    if (!(l->value[0] == 0.0)) return false;
  return true;
}
bool any_open(const list_varval* l) {
  for (; l; l = l->next)
    if (l->inuse != SETTLED) return true;
  return false;
}

// The kinds without an angular rule: 516 naming the command and the kind.
coef refused(int kind) {
  coefvtable_refused("coef_ang", kind);
  return coef_zero();
}

// r + s * x^d in the representation of the polynomial kind (1 or 4); s is
// taken, and goes with r and the term begun when memory is refused (error 436).
void add_term(t_coef_owned& r, coef s, char kind, t_variable* x, int d) {
  t_coef_owned e(s);
  if (zlk_iszero(e.get())) return;
  const coef m = coef_kindrec(kind).crecoef(kind, x, d);
  e.reset(zlk_mulcoef(e.take(), 0, m, 0));
  r.reset(zlk_addcoef(r.take(), 0, e.take(), 0));
}

// g(coefficient, degree) on the non-zero terms.
template <class G>
void each_term(coef& c, G g) {
  polr_each_term(c, [&](coef* a, int d) {
    if (!zlk_iszero(*a)) g(*a, d);
    return true;
  });
}
coef* term_of_degree(coef& c, int n) {
  if (c.flag == BH_POLY) {
    for (terme* t = coef2poly(c).getrootterm(); t && t->deg <= n; t = t->next)
      if (t->deg == n) return &t->c;
    return nullptr;
  }
  polplein& p = coef2type<polplein>(c);
  return p.cells && n >= p.degreemin && n <= p.degreemax ? p.getcoef(n) : nullptr;
}

coef poly_walk(coef* c, list_varval* l, int keep) {
  const char kind = c->flag;
  t_variable* x = kind == BH_POLY ? coef2poly(*c).getvar() : coef2type<polplein>(*c).var;
  t_coef_owned r(coef_zero());
  list_varval* R = varconj_in_listvarval(x, l);
  if (!R) {
    each_term(*c, [&](coef& a, int d) { add_term(r, cherchecoef_ang(&a, l, keep), kind, x, d); });
  } else {
    const uint8_t step = x->getconj() ? 1 : 2;
    R->inuse += step;
    const double v = R->value[0];
    const bool named = R->variable == x;
    if (R->inuse == 1) {
      each_term(*c, [&](coef& a, int d) {
        R->value[0] = named ? v - d : v + d;
        add_term(r, cherchecoef_ang(&a, l, keep), kind, x, d);
        R->value[0] = v;
      });
    } else {
      // the degree of x that settles the request; a value outside the int
      // range or not a number settles on no term
      const double want = std::trunc(named ? v : -v);
      if (want >= -2147483648.0 && want <= 2147483647.0) {
        const int n = (int)want;
        R->value[0] = 0.0;
        if (coef* a = term_of_degree(*c, n); a && !zlk_iszero(*a))
          add_term(r, any_open(l) ? cherchecoef_ang(a, l, keep) : takecoef(a, keep), kind, x, n);
        R->value[0] = v;
      }
    }
    R->inuse -= step;
  }
  dropcoef(c, keep);
  return r.take();
}

// The general or the d'Alembert filter of each block of s, in place. With
// check, nothing is filtered: false after a block whose element kind has no
// filter (516), so that no series is copied in vain.
bool filter_blocks(coef& s, int nvar, int ncopies, list_varval* copies, list_varval** entries, bool dal_fast,
                   bool check) {
  t_variable** vars = coef_hpoly(s).var;
  return homog_each_block(s, INT32_MIN, [&](Hcoef& b, const t_homogtabexp_base* t) {
    const t_coef_vtable& rec = coef_kindrec(b.kind);
    const int w = t_homogtabexp_base::get_size_storage(t);
    if (dal_fast) {
      auto cell = rec.Hcoef_cherchecoef_ang_dal[b.compact][w];
      if (!check) return cell(&b, nvar, entries, vars, t), true;
      if (cell == coefvtable_default_Hcoef_cherchecoef_ang_dal) return refused(b.kind), false;
    } else {
      auto cell = rec.Hcoef_cherchecoef_ang[b.compact][w];
      if (!check) return cell(&b, nvar, ncopies, copies, entries, vars, t), true;
      if (cell == coefvtable_default_Hcoef_cherchecoef_ang) return refused(b.kind), false;
    }
    return true;
  });
}

// The d'Alembert filter serves when every series variable has a request and
// the requests on no series variable ask for multiple 0.
bool dal_fast_path(int nvar, int matched, int ncopies, list_varval* copies, list_varval** entries) {
  if (matched != nvar) return false;
  for (int k = 0; k < ncopies; ++k) {
    bool used = false;
    for (int j = 0; j < nvar && !used; ++j) used = entries[j] == &copies[k];
    if (!used && !(copies[k].value[0] == 0.0)) return false;
  }
  return true;
}

coef block_walk(coef* c, list_varval* l, int keep) {
  const Hpoly& h = coef_hpoly(*c);  // a d'Alembert payload begins the same way
  list_varval* copies = nullptr;
  list_varval** entries = nullptr;
  int ncopies = 0;
  const int matched = hcoef_cherchecoef_ang_prep(h.nvar, h.var, &copies, &entries, l, &ncopies);
  if (ncopies == 0) return takecoef(c, keep);
  // the copy filtered goes with the requests' copies when memory is refused
  // (error 436)
  t_coef_owned r(coef_zero());
  try {
    if (matched == 0) {
      if (all_values_zero(l)) r.reset(takecoef(c, keep));
    } else {
      const bool dal = c->flag == BH_HDAL && dal_fast_path(h.nvar, matched, ncopies, copies, entries);
      const int nvar = h.nvar;
      if (filter_blocks(*c, nvar, ncopies, copies, entries, dal, true)) {
        r.reset(takecoef(c, keep));
        filter_blocks(r.get(), nvar, ncopies, copies, entries, dal, false);
        if (r.get().flag == BH_HOMOG)
          Hzlk_supzero(&r.get());
        else
          HDALzlk_supzero(&r.get());
      }
    }
  } catch (...) {
    free(copies);
    free(entries);
    throw;
  }
  free(copies);
  free(entries);
  return r.take();
}

}  // namespace

int hcoef_cherchecoef_ang_prep(int nvar, t_variable** vars, list_varval** copies_out, list_varval*** entries_out,
                               list_varval* requests, int* ncopies_out) {
  int n = 0;
  for (const list_varval* q = requests; q; q = q->next) n += q->inuse != SETTLED;
  *copies_out = nullptr;
  *entries_out = nullptr;
  *ncopies_out = n;
  if (n == 0) return 0;
  auto** entries = static_cast<list_varval**>(zlk_malloc(sizeof(list_varval*) * (size_t)(nvar > 0 ? nvar : 1)));
  list_varval* copies;
  try {
    copies = static_cast<list_varval*>(zlk_malloc(sizeof(list_varval) * (size_t)n));
  } catch (...) {
    free(entries);  // memory refused (error 436)
    throw;
  }
  int k = 0;
  for (const list_varval* q = requests; q; q = q->next)
    if (q->inuse != SETTLED) copies[k++] = *q;
  int matched = 0;
  for (int j = 0; j < nvar; ++j) {
    entries[j] = nullptr;
    for (int i = 0; i < n && !entries[j]; ++i)
      if (copies[i].variable == vars[j] || copies[i].variable->getconj() == vars[j]) entries[j] = &copies[i];
    matched += entries[j] != nullptr;
  }
  *copies_out = copies;
  *entries_out = entries;
  return matched;
}

coef cherchecoef_ang_coefnum(coef* c, list_varval* l, int keep) {
  if (all_values_zero(l)) return takecoef(c, keep);
  dropcoef(c, keep);
  return coef_zero();
}

// N/D: 1/D times the part of N. A D holding a requested angle, or the
// conjugate of one, has no part of its own to take (454: zero).
coef fraction_walk(coef* c, list_varval* l, int keep) {
  const divisor& f = coef2div(*c);
  coef r = coef_zero();
  if (cdiv_denhasvarval(f, l, true)) {
    zlk_runerror(454);
  } else {
    // with keep 0 the numerator may go into the part: the rest of the
    // fraction is released below, or by the caller when memory is refused
    // (error 436), the part with s
    t_coef_owned s(cherchecoef_ang(&cdiv_num(f), l, keep));
    if (!zlk_iszero(s.get())) {
      const coef inverse = cdiv_coef(cdiv_creefromden(cdiv_den(f), 1));
      r = zlk_mulcoef(inverse, 0, s.take(), 0);
    }
  }
  dropcoef(c, keep);
  return r;
}

coef cherchecoef_ang(coef* c, list_varval* l, int keep) {
  switch (c->flag) {
    case BH_ZERO: return coef_zero();
    case BH_POLY:
    case BH_POLP: return poly_walk(c, l, keep);
    case BH_HOMOG:
    case BH_HDAL: return block_walk(c, l, keep);
    case BH_DIVISOR: return fraction_walk(c, l, keep);
    case BH_FOURIER: return cf_cherchecoef_ang(coef_cf(*c), l);
    default: return coef_rec(*c).cherchecoef_ang(c, l, keep);
  }
}

coef coef_ang(t_cctx* ctx, coef* c, list_varval* l, int keep) {
  coef r = coef_zero();
  // memory refused (error 436): the list and an operand handed over go too,
  // whatever the walk had taken of it
  try {
    if (l && verif_listvarval_doublon(l, 1)) {
      if (ctx->getLink()) {
        const list_varval* dep = l;
        while (dep && !link_checkdep(dep->variable, l)) dep = dep->next;
        if (dep) {
          zlk_runerror(171, dep->variable->getName());
        } else {
          list_pcoefdeg head{c, nullptr, 1};
          r = cherchecoeflien_ang(&head, l);
        }
      } else {
        r = cherchecoef_ang(c, l, keep);
      }
    }
  } catch (...) {
    delete_listvarval(l);
    dropcoef(c, keep);
    throw;
  }
  delete_listvarval(l);
  dropcoef(c, keep);
  return r;
}

namespace {
void number_cells(int a, t_coefnum_nature) {
  coef_kindrec(a).cherchecoef_ang = cherchecoef_ang_coefnum;
  // residues, not in the table: their blocks are refused
  if (coefkind_isnumber(a)) hcoef_cherchecoef_ang_cells(coef_kindrec(a));
}
}  // namespace

void coefang_register() { coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = number_cells}); }
